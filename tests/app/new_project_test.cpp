/*
 * Tests the new-project window on its own and through the main window's menu. It covers the
 * window's defaults and how 完成 makes <path><name>/Debug and sets debugDir and sourceFileName. It
 * also covers which names and paths are refused, the default path when the program folder is
 * read-only, an existing project, and the browse and open-folder buttons. Message boxes and folder
 * choices are answered ahead of time through DialogAnswers, whose seen() lists what was shown, in
 * order. NewProject calls tearDown after each test, so the globals are cleared between tests.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

#include "app/globals.h"
#include "app/main_window.h"
#include "app/new_project_window.h"
#include "app/project_rules.h"
#include "app/qt_text.h"
#include "app/start_up.h"
#include "app/widget_geometry.h"
#include "support/dialogs.h"
#include "support/main_window_fixture.h"
#include "support/temp_dir.h"
#include "text/gbk_literal.h"

namespace quillet {
namespace {

namespace fs = std::filesystem;

class NewProject : public ::testing::Test {
  protected:
    void TearDown() override { tearDown(); }

    // Fills the window in and presses "完成".
    static void finish(NewProjectWindow& window, const QString& path, const QString& name) {
        window.controls().编辑框_工程路径->setText(path);
        window.controls().编辑框_名称->setText(name);
        // 按钮2 is the button whose text is checked to be 完成.
        window.controls().按钮2->click();
    }
    QString tmp() const { return QString::fromStdString(dir.str()); }

    testing::TempDir dir;
};

// Building the window creates the global picture group, with 64×64 cells and no pictures. The
// default path is the program's folder plus "/".
TEST_F(NewProject, CreatedWithItsDefaults) {
    NewProjectWindow first;
    const PictureGroup* firstIcons = projectIcons.get();
    ASSERT_NE(firstIcons, nullptr);
    EXPECT_EQ(firstIcons->cellSize, QSize(64, 64));
    EXPECT_TRUE(firstIcons->pictures.empty());
    const auto& ui = first.controls();
    EXPECT_EQ(ui.编辑框_工程路径->text(), QCoreApplication::applicationDirPath() + "/");
    EXPECT_TRUE(ui.编辑框_名称->text().isEmpty());
    ASSERT_EQ(ui.超级列表框1->count(), 1);
    EXPECT_EQ(ui.超级列表框1->item(0)->text(), "PHP工程");
    EXPECT_TRUE(ui.超级列表框1->item(0)->icon().isNull());
    EXPECT_EQ(ui.超级列表框1->iconSize(), QSize(64, 64));
    EXPECT_EQ(ui.按钮2->text(), "完成");
    EXPECT_EQ(ui.按钮3->text(), "打开工程目录");
    EXPECT_EQ(ui.标签1->text(), "工程路径");
    EXPECT_EQ(ui.标签2->text(), "文件名");
    EXPECT_EQ(ui.编辑框_名称->geometry(), QRect(408, 56, 88, 24));

    NewProjectWindow second;  // each opening makes a new picture group
    EXPECT_NE(projectIcons.get(), nullptr);
    EXPECT_EQ(projectIcons->cellSize, QSize(64, 64));
}

// The path and the name are joined as given, with no separator added: "/work" plus "demo" makes
// "workdemo". A Chinese name ends up in the globals as GBK bytes. An existing plain folder is
// reused.
TEST_F(NewProject, FinishCreatesBothFoldersAndSetsTheProject) {
    struct Case {
        QString path, name;
        std::string projectDir;  // relative to the temporary folder
        Text debugDir, source;
    } cases[] = {
        {tmp() + "/", "demo", "demo", dir.str() + "/demo/Debug", "demo.php"},
        {tmp() + "/work", "demo", "workdemo", dir.str() + "/workdemo/Debug", "demo.php"},
        {tmp() + "/", "演示 1", "演示 1", gbk(dir.str() + "/演示 1/Debug"), gbk("演示 1.php")},
        {tmp() + "/", "old", "old", dir.str() + "/old/Debug", "old.php"},  // folder taken over
    };
    fs::create_directory(dir.path() / "old");  // a folder, not yet a project
    for (const auto& c : cases) {
        NewProjectWindow window;
        finish(window, c.path, c.name);
        EXPECT_EQ(window.result(), QDialog::Accepted);
        EXPECT_TRUE(window.problems().isEmpty()) << window.problems().join("\n").toStdString();
        EXPECT_TRUE(fs::is_directory(dir.path() / c.projectDir / "Debug")) << c.projectDir;
        EXPECT_EQ(debugDir, c.debugDir);
        EXPECT_EQ(sourceFileName, c.source);
    }
}

// Two problems are reported, and no folder is made under a parent that does not exist. debugDir
// and sourceFileName are still set to where the project would be.
TEST_F(NewProject, MissingParentIsReportedYetTheProjectIsSet) {
    NewProjectWindow window;
    finish(window, tmp() + "/missing/", "demo");
    EXPECT_EQ(window.problems().size(), 2);
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));
    EXPECT_EQ(debugDir, dir.str() + "/missing/demo/Debug");
    EXPECT_EQ(sourceFileName, "demo.php");
}

// Case: names that are not one path component, names and paths GBK cannot
// hold, an empty path. Outcome: a Chinese message, the window stays open,
// no folder is made and the project is unchanged.
TEST_F(NewProject, NamesAndPathsThatAreNotOneFolderAreRefused) {
    struct Case {
        QString path, name, message;
    } cases[] = {
        {tmp() + "/", "", "请输入工程名称"},
        {tmp() + "/", "  ", "空白"},
        {tmp() + "/", ".", "“.”或“..”"},
        {tmp() + "/", "..", "“.”或“..”"},
        {tmp() + "/sub/", "../../x", "“/”"},
        {tmp() + "/", "a/b", "“/”"},
        {tmp() + "/", "line1\nline2", "换行符"},
        {tmp() + "/", "c.exe", "c.exe"},
        {tmp() + "/", "한국", "字符“한”（U+D55C）"},
        {"", "demo", "请输入工程路径"},
        {tmp() + "/jörg/", "demo", "工程路径中的字符“ö”（U+00F6）无法用 GBK 编码表示"},
    };
    fs::create_directories(dir.path() / "sub");
    // A sentinel value, so that any refused case that still set the project would show up.
    debugDir = "unchanged";
    for (const auto& c : cases) {
        NewProjectWindow window;
        window.show();
        testing::DialogAnswers answers;
        // Each case must show exactly one message, closed with 确定, and leave the window open and
        // unaccepted.
        answers.click("确定");
        finish(window, c.path, c.name);
        ASSERT_EQ(answers.seen().size(), 1) << c.name.toStdString();
        EXPECT_TRUE(answers.seen()[0].contains(c.message)) << answers.seen()[0].toStdString();
        EXPECT_TRUE(window.isVisible()) << c.name.toStdString();
        EXPECT_NE(window.result(), QDialog::Accepted);
        EXPECT_EQ(debugDir, "unchanged");
    }
    // "../../x" from "sub" would reach the temporary folder's parent. Nothing may be made there,
    // nor a Debug folder at either level, and the temporary folder must hold "sub" alone.
    EXPECT_FALSE(fs::exists(dir.path() / ".." / "x"));
    EXPECT_FALSE(fs::exists(dir.path() / "Debug"));
    EXPECT_FALSE(fs::exists(dir.path() / "sub" / "Debug"));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1u);  // "sub" alone
}

// Case: the program's folder is not writable (an installed program).
// Outcome: the default 工程路径 is the home folder and "/".
TEST_F(NewProject, DefaultPathIsHomeWhenTheProgramFolderIsReadOnly) {
    // The folder is made read-only to stand for an installed program's folder. defaultProjectPath
    // falls back to the home folder for it and for a missing folder, and keeps a writable folder
    // with "/" added.
    const fs::path readOnly = dir.path() / "bin";
    fs::create_directories(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    const QString home = QDir::homePath() + "/";
    if (geteuid() != 0) {  // root may write anywhere
        EXPECT_EQ(defaultProjectPath(QString::fromStdString(readOnly)), home);
    }
    EXPECT_EQ(defaultProjectPath(tmp() + "/missing"), home);
    EXPECT_EQ(defaultProjectPath(tmp()), tmp() + "/");
    // Gives write permission back before the temporary folder is removed.
    fs::permissions(readOnly, fs::perms::owner_all);
}

// Case: 新建工程 with the name of an existing project. Outcome: asked to open
// it or cancel; cancel keeps the window open and the script whole, open
// takes the project and its script.
TEST_F(NewProject, AnExistingProjectIsOpenedOrLeftAlone) {
    // A Debug folder with demo.php already there makes "demo" an existing project.
    fs::create_directories(dir.path() / "demo" / "Debug");
    testing::writeFile(dir.path() / "demo" / "Debug" / "demo.php", "<?php echo 1;");
    {
        NewProjectWindow window;
        window.show();
        testing::DialogAnswers answers;
        // Cancelling the question keeps the window open, and the project stays unset.
        answers.click("取消");
        finish(window, tmp() + "/", "demo");
        EXPECT_TRUE(answers.seen().value(0).contains("已经是一个工程"));
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(debugDir.empty());
    }
    NewProjectWindow window;
    testing::DialogAnswers answers;
    // Choosing to open accepts the window and reports the existing script path. The script's
    // contents stay as they were.
    answers.click("打开");
    finish(window, tmp() + "/", "demo");
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_TRUE(window.openedExisting());
    EXPECT_EQ(window.projectScript(), tmp() + "/demo/Debug/demo.php");
    EXPECT_EQ(debugDir, dir.str() + "/demo/Debug");
    EXPECT_EQ(sourceFileName, "demo.php");
    EXPECT_EQ(testing::readFile(dir.path() / "demo" / "Debug" / "demo.php"), "<?php echo 1;");
}

TEST_F(NewProject, BrowseAndOpenProjectFolderButtons) {
    fs::create_directories(dir.path() / "proj" / "Debug");
    fs::create_directories(dir.path() / "plain");
    NewProjectWindow window;
    window.show();
    {
        testing::DialogAnswers answers;
        answers.choose(tmp() + "/plain");
        // 按钮1 browses for a folder, and the chosen folder becomes the path with "/" added.
        window.controls().按钮1->click();
        EXPECT_EQ(window.controls().编辑框_工程路径->text(), tmp() + "/plain/");
    }
    {
        testing::DialogAnswers answers;
        answers.choose(tmp() + "/plain").click("确定");
        window.controls().按钮3->click();
        // seen()[0] is the folder dialog, so the refusal for a folder without Debug is seen()[1].
        EXPECT_TRUE(answers.seen().value(1).contains("不是工程目录"));
        EXPECT_TRUE(window.isVisible());
    }
    // A folder with a Debug subfolder is taken as a project named after the folder. With no script
    // in it, openedExisting stays false.
    testing::DialogAnswers answers;
    answers.choose(tmp() + "/proj");
    window.controls().按钮3->click();
    EXPECT_EQ(answers.seen().value(0), "打开工程目录");
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(debugDir, dir.str() + "/proj/Debug");
    EXPECT_EQ(sourceFileName, "proj.php");
    EXPECT_FALSE(window.openedExisting());  // no script yet
}

class ProjectMenu : public testing::MainWindowFixture {
  protected:
    // std::nullopt closes the window without 完成.
    void newProject(const std::optional<QString>& name) {
        MainWindowFixture::newProject(QString::fromStdString(dir.str() + "/"), name);
    }
    QStringList children() const {
        QStringList names;
        const QTreeWidgetItem* root = window->controls().树型框_代码->topLevelItem(0);
        for (int i = 0; i < root->childCount(); ++i) names << root->child(i)->text(0);
        return names;
    }
    testing::TempDir dir;
};

// Every use of 新建工程 adds a child under the one project item, even when cancelled. The first cancel
// adds an empty name. Later cancels repeat the current source name, so "second.php" appears twice,
// and the project stays the last one finished.
TEST_F(ProjectMenu, EveryUseAddsAChildOfTheProjectItem) {
    const QTreeWidgetItem* root = window->controls().树型框_代码->topLevelItem(0);
    newProject(std::nullopt);  // closed without "完成" before any project
    EXPECT_EQ(children(), QStringList({""}));
    EXPECT_TRUE(root->isExpanded());
    EXPECT_TRUE(debugDir.empty());

    newProject("demo");
    newProject("second");
    newProject(std::nullopt);
    EXPECT_EQ(children(), QStringList({"", "demo.php", "second.php", "second.php"}));
    EXPECT_EQ(root->text(0), "工程文件");
    EXPECT_EQ(window->controls().树型框_代码->topLevelItemCount(), 1);
    EXPECT_EQ(debugDir, dir.str() + "/second/Debug");
}

}  // namespace
}  // namespace quillet

// 打开, 保存, 退出 and the unsaved-changes question on the real main window,
// with real files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QTest>
#include <QWindow>

#include "app/globals.h"
#include "app/main_window.h"
#include "support/dialogs.h"
#include "support/main_window_fixture.h"
#include "support/temp_dir.h"
#include "support/wait.h"
#include "text/gbk_literal.h"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using testing::DialogAnswers;

class DocumentTest : public testing::MainWindowFixture {
  protected:
    const Ui::MainWindow& ui() const { return window->controls(); }
    CodeStyleEdit& box() const { return *ui().代码编辑框1; }
    QString at(const std::string& name) const {
        return QString::fromStdString(dir.str() + "/" + name);
    }

    // Lets the colouring run, as it does after every edit.
    void settle() {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            box().viewport()->repaint();
        }
        QApplication::processEvents();
    }
    // Text as the user types or pastes it, at the caret.
    void typeText(const std::string& utf8) {
        box().SendScintilla(QsciScintillaBase::SCI_REPLACESEL, utf8.c_str());
        settle();
    }
    void openThroughMenu(const QString& path) {
        DialogAnswers answers;
        answers.choose(path);
        ui().菜单项_打开->trigger();
        settle();
        EXPECT_EQ(answers.seen().value(0), "打开");
    }
    // Closes the main window as the window manager does.
    void closeFromWindowManager() {
        QCloseEvent close;
        QApplication::sendEvent(window->windowHandle(), &close);
        QApplication::processEvents();
    }

    testing::TempDir dir;
};

// Case: open a GBK and a UTF-8 file, then save without an edit. Outcome:
// the box shows the text, nothing counts as changed (full-width punctuation
// is left as it was), and the file keeps its bytes.
TEST_F(DocumentTest, OpenThenSaveKeepsTheBytes) {
    const struct {
        std::string name, bytes, shown;
    } files[] = {
        {"gbk.php", gbk("<?php\r\necho \"中文，标点（全角）\";\r\n"),
         "<?php\r\necho \"中文，标点（全角）\";\r\n"},
        {"utf8.php", "<?php\necho \"한국어 😀 ½，中\";\n", "<?php\necho \"한국어 😀 ½，中\";\n"},
        {"bom.php", "\xEF\xBB\xBF<?php echo \"中\";", "<?php echo \"中\";"},
    };
    for (const auto& f : files) {
        testing::writeFile(dir.path() / f.name, f.bytes);
        openThroughMenu(at(f.name));
        EXPECT_EQ(box().wholeText(), f.shown) << f.name;
        EXPECT_FALSE(window->document().isModified()) << f.name;
        testing::writeFile(dir.path() / f.name, "changed on disk");
        ui().菜单项_保存->trigger();
        EXPECT_EQ(testing::readFile(dir.path() / f.name), f.bytes) << f.name;
    }
}

// Case: edit, save, reopen. Outcome: the same text and bytes, in the file's
// own encoding.
TEST_F(DocumentTest, SaveThenReopenGivesTheSameText) {
    testing::writeFile(dir.path() / "a.php", gbk("<?php\n"));
    testing::writeFile(dir.path() / "u.php", "<?php // ü\n");
    for (const char* name : {"a.php", "u.php"}) {
        openThroughMenu(at(name));
        box().SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        typeText("echo \"汉字\";\n");
        EXPECT_TRUE(window->document().isModified());
        const std::string text = box().wholeText();
        ui().菜单项_保存->trigger();
        EXPECT_FALSE(window->document().isModified());
        box().loadText("");
        openThroughMenu(at(name));
        EXPECT_EQ(box().wholeText(), text) << name;
    }
    EXPECT_EQ(testing::readFile(dir.path() / "a.php"), gbk("<?php\necho \"汉字\";\n"));
    EXPECT_EQ(testing::readFile(dir.path() / "u.php"), "<?php // ü\necho \"汉字\";\n");
}

// Case: the modified state and the save point. Outcome: a normalisation is
// a change that undo takes back; restyling is none.
TEST_F(DocumentTest, ModifiedFollowsTheSavePoint) {
    EXPECT_FALSE(window->document().isModified());
    typeText("a，b");
    EXPECT_EQ(box().wholeText(), "a,b");
    EXPECT_TRUE(window->document().isModified());
    while (box().SendScintilla(QsciScintillaBase::SCI_CANUNDO)) {
        box().SendScintilla(QsciScintillaBase::SCI_UNDO);
        settle();
    }
    EXPECT_EQ(box().wholeText(), "");
    EXPECT_FALSE(window->document().isModified());
}

// Case: closing with unsaved text, by 退出, by the window manager and by
// close(), answered 取消, 不保存 and 保存. Outcome: 取消 keeps the program and
// the text, 不保存 ends, 保存 writes the file first; nothing else is lost.
TEST_F(DocumentTest, TheCloseQuestionAndItsThreeAnswers) {
    typeText("<?php echo 1;");
    {
        DialogAnswers answers;
        answers.click("取消").click("取消").click("取消");
        ui().菜单项_退出->trigger();
        closeFromWindowManager();
        window->close();
        EXPECT_EQ(answers.seen(), QStringList({"代码已修改，是否保存？", "代码已修改，是否保存？",
                                               "代码已修改，是否保存？"}));
    }
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(box().wholeText(), "<?php echo 1;");

    {  // 保存 with no file yet asks for a name; cancelling that keeps the window
        DialogAnswers answers;
        answers.click("保存").choose(at("kept.php"));
        closeFromWindowManager();
        EXPECT_EQ(answers.seen().value(1), "保存");
    }
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(testing::readFile(dir.path() / "kept.php"), "<?php echo 1;");

    window->show();
    typeText(" echo 2;");
    {
        DialogAnswers answers;
        answers.click("不保存");
        closeFromWindowManager();
    }
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(testing::readFile(dir.path() / "kept.php"), "<?php echo 1;");

    window->show();
    box().loadText("saved");
    DialogAnswers none;  // no question without unsaved text
    closeFromWindowManager();
    EXPECT_FALSE(window->isVisible());
}

// Case: 打开 and 新建工程 with unsaved text. Outcome: the same question first;
// 取消 leaves the text in the box.
TEST_F(DocumentTest, OpeningAnotherFileAsksFirst) {
    testing::writeFile(dir.path() / "other.php", "other");
    typeText("mine");
    {
        DialogAnswers answers;
        answers.click("取消").click("取消");
        ui().菜单项_打开->trigger();
        ui().菜单项_新建工程->trigger();
        EXPECT_EQ(answers.seen().size(), 2);
    }
    EXPECT_EQ(box().wholeText(), "mine");
    DialogAnswers answers;
    answers.click("不保存").choose(at("other.php"));
    ui().菜单项_打开->trigger();
    EXPECT_EQ(box().wholeText(), "other");
}

// Case: saving into a folder where writing fails. Outcome: a message says
// why, the text stays in the box and still counts as unsaved.
TEST_F(DocumentTest, AFailedSaveKeepsTheText) {
    typeText("<?php echo 1;");
    fs::create_directories(dir.path() / "ro");
    fs::permissions(dir.path() / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    testing::writeFile(dir.path() / "file", "");
    // Root writes into a read-only folder: a path under a file fails for anyone.
    const QString target = geteuid() != 0 ? at("ro/x.php") : at("file/x.php");
    DialogAnswers answers;
    answers.click("确定");
    EXPECT_FALSE(window->document().saveTo(target));
    EXPECT_TRUE(answers.seen().value(0).startsWith("无法保存 " + target));
    EXPECT_EQ(box().wholeText(), "<?php echo 1;");
    EXPECT_TRUE(window->document().isModified());
    fs::permissions(dir.path() / "ro", fs::perms::owner_all);
}

// Case: text GBK cannot hold, saved into a GBK script and built. Outcome: the
// user is told which characters on which lines before anything is written,
// and cancelling writes nothing; going on says so in the build's report.
TEST_F(DocumentTest, CharactersGbkCannotHoldAreToldBeforeWriting) {
    newProject(at(""), "demo");
    const fs::path script = dir.path() / "demo" / "demo.php";
    const fs::path built = dir.path() / "demo" / "Debug" / "demo.php";
    typeText("<?php\necho \"한국어 😀 ½\";\n");
    {
        DialogAnswers answers;
        answers.click("取消").click("取消");
        ui().菜单项_保存->trigger();
        ui().菜单项_生成->trigger();
        ASSERT_EQ(answers.seen().size(), 2);
        for (const QString& said : answers.seen())
            EXPECT_TRUE(said.contains("第 2 行：한 국 어 😀 ½")) << said.toStdString();
    }
    EXPECT_FALSE(fs::exists(script));
    EXPECT_FALSE(fs::exists(built));
    EXPECT_EQ(window->buildLoop().state(), BuildLoop::State::Idle);

    DialogAnswers answers;
    answers.click("仍然生成");
    ui().菜单项_生成->trigger();
    ASSERT_TRUE(waitForBuildLoop());
    EXPECT_EQ(testing::readFile(built), "<?php\necho \"??? ?? ?\";\n");
    EXPECT_FALSE(panelText().contains("已生成可执行文件：")) << panelText().toStdString();
    EXPECT_TRUE(panelText().contains("已变成“?”")) << panelText().toStdString();

    // Built already: 运行 has nothing to ask.
    DialogAnswers none;
    ui().菜单项_运行->trigger();
    ASSERT_TRUE(waitForBuildLoop());
    EXPECT_TRUE(panelText().contains("??? ?? ?")) << panelText().toStdString();
}

// Case: a project's script opened through 打开. Outcome: the project becomes
// the current one, the tree shows it, and 生成 builds it.
TEST_F(DocumentTest, AProjectOpenedThroughOpenBuilds) {
    fs::create_directories(dir.path() / "calc" / "Debug");
    testing::writeFile(dir.path() / "calc" / "calc.php", "<?php echo 6 * 7;\n");
    openThroughMenu(at("calc/calc.php"));
    EXPECT_EQ(debugDir, dir.str() + "/calc/Debug");
    EXPECT_EQ(sourceFileName, "calc.php");
    const QTreeWidgetItem* root = ui().树型框_代码->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(root->child(0)->text(0), "calc.php");
    ui().菜单项_生成->trigger();
    ASSERT_TRUE(waitForBuildLoop());
    EXPECT_TRUE(fs::exists(dir.path() / "calc" / "Debug" / "calc")) << panelText().toStdString();

    // The build's copy in Debug leads to the same project and saves beside Debug.
    openThroughMenu(at("calc/Debug/calc.php"));
    EXPECT_EQ(window->document().path(), at("calc/calc.php"));
    EXPECT_EQ(root->childCount(), 1);
}

// Case: a project under a folder whose name GBK cannot hold, and a file with
// bytes that are not GBK. Outcome: each is loaded, with a message: the first
// names the character and does not become the project, the second says its
// bytes cannot be written back as they are.
TEST_F(DocumentTest, FilesThatCannotBeKeptAsTheyAreAreTold) {
    fs::create_directories(dir.path() / "jörg" / "demo" / "Debug");
    testing::writeFile(dir.path() / "jörg" / "demo" / "demo.php", "<?php echo 1;");
    testing::writeFile(dir.path() / "odd.php", "abc\x81");
    {
        DialogAnswers answers;
        answers.choose(at("jörg/demo/demo.php")).click("确定");
        ui().菜单项_打开->trigger();
        EXPECT_TRUE(answers.seen().value(1).contains("字符“ö”"))
            << answers.seen().value(1).toStdString();
    }
    EXPECT_EQ(box().wholeText(), "<?php echo 1;");
    EXPECT_TRUE(debugDir.empty());
    DialogAnswers answers;
    answers.choose(at("odd.php")).click("确定");
    ui().菜单项_打开->trigger();
    EXPECT_TRUE(answers.seen().value(1).contains("不是有效的 GBK 编码"));
}

// Case: 新建工程 with the name of a project that is there, then 生成 with the
// box as it came. Outcome: its script is loaded, not emptied; an empty box
// over a saved script is asked about.
TEST_F(DocumentTest, AnExistingProjectIsOpenedNotEmptied) {
    fs::create_directories(dir.path() / "demo" / "Debug");
    testing::writeFile(dir.path() / "demo" / "Debug" / "demo.php", "<?php echo 1;");
    {
        DialogAnswers answers;
        answers.click("打开");
        newProject(at(""), "demo");
    }
    EXPECT_EQ(box().wholeText(), "<?php echo 1;");
    box().loadText("");
    DialogAnswers answers;
    answers.click("取消");
    ui().菜单项_生成->trigger();
    EXPECT_TRUE(answers.seen().value(0).contains("清空")) << answers.seen().value(0).toStdString();
    EXPECT_EQ(testing::readFile(dir.path() / "demo" / "Debug" / "demo.php"), "<?php echo 1;");
}

// Case: pasting text that holds a NUL byte. Outcome: the user is told that
// the NUL was left out, and everything after it is pasted, saved and built.
TEST_F(DocumentTest, PastedNulIsToldAndNothingElseIsLost) {
    newProject(at(""), "demo");
    QApplication::clipboard()->setText(QString::fromUtf8("<?php echo \"a\0b\";\necho 2;", 25));
    box().setFocus();
    DialogAnswers answers;
    answers.click("确定");
    QTest::keyClick(&box(), Qt::Key_V, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(testing::waitUntil([&] { return answers.done(); }, 5000));
    EXPECT_TRUE(answers.seen().value(0).contains("1 个 NUL 字符"))
        << answers.seen().value(0).toStdString();
    const std::string expected = "<?php echo \"ab\";\necho 2;";
    EXPECT_EQ(box().wholeText(), expected);
    ui().菜单项_保存->trigger();
    EXPECT_EQ(testing::readFile(dir.path() / "demo" / "demo.php"), expected);
}

}  // namespace
}  // namespace quillet

/*
 * Checks the main window's fixed layout and how it follows resizing, its controls and full menu
 * text with shortcuts, and that the settings and about windows open modal. It also covers opening
 * a file named on the command line, loading Qt's Chinese texts, attaching the editor to the code
 * box, and releasing the globals. Window sizes are set and read through setOuterSize and
 * outerSize. Most tests run on MainWindowFixture's window; the tests for Qt's texts and tearDown
 * do not.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include "app/about_window.h"
#include "app/globals.h"
#include "app/main_window.h"
#include "app/settings_window.h"
#include "app/start_up.h"
#include "app/widget_geometry.h"
#include "support/main_window_fixture.h"
#include "support/temp_dir.h"
#include "text/gbk_literal.h"

namespace quillet {
namespace {

class MainWindowTest : public testing::MainWindowFixture {
  protected:
    // Processing events lets the layout run before any geometry is read.
    void resizeOuter(int w, int h) {
        setOuterSize(*window, {w, h});
        QApplication::processEvents();
    }
};

TEST_F(MainWindowTest, LayoutAtTheDefinedSize) {
    const auto& ui = window->controls();
    EXPECT_EQ(outerSize(*window), QSize(660, 398));
    EXPECT_EQ(window->windowTitle(), "Quillet");
    EXPECT_EQ(ui.代码编辑框1->geometry(), QRect(96, 0, 564, 239));
    EXPECT_EQ(ui.高级选择夹1->geometry(), QRect(0, 0, 96, 239));
    EXPECT_EQ(ui.高级选择夹2->geometry(), QRect(0, 239, 660, 109));
    EXPECT_EQ(ui.树型框_代码->geometry(), QRect(0, 8, 96, 209));
    EXPECT_EQ(ui.编辑框_调试输出->geometry(), QRect(19, 11, 630, 88));
}

// The editor, its tabs and the tree take the height change, while the bottom tabs keep 109 and sit
// right below them. 398 to 600 adds 202 to the editor, turning 239 into 441, and the tree stays 30
// shorter. At 150 the editor's height would be -9, so it clamps to 0, while the bottom tabs move
// to y -9.
TEST_F(MainWindowTest, LayoutFollowsEverySizeAndClamps) {
    const auto& ui = window->controls();
    struct Case {
        int w, h;
        QRect box, codeTabs, bottomTabs;
        int treeHeight;
    } cases[] = {
        {800, 600, {96, 0, 704, 441}, {0, 0, 96, 441}, {0, 441, 800, 109}, 411},
        {660, 180, {96, 0, 564, 21}, {0, 0, 96, 21}, {0, 21, 660, 109}, 0},
        {660, 150, {96, 0, 564, 0}, {0, 0, 96, 0}, {0, -9, 660, 109}, 0},
    };
    for (const auto& c : cases) {
        resizeOuter(c.w, c.h);
        ASSERT_EQ(outerSize(*window), QSize(c.w, c.h));
        EXPECT_EQ(ui.代码编辑框1->geometry(), c.box) << c.h;
        EXPECT_EQ(ui.高级选择夹1->geometry(), c.codeTabs) << c.h;
        EXPECT_EQ(ui.高级选择夹2->geometry(), c.bottomTabs) << c.h;
        EXPECT_EQ(ui.树型框_代码->height(), c.treeHeight) << c.h;
    }
}

TEST_F(MainWindowTest, ControlsAndMenusAsDefined) {
    const auto& ui = window->controls();
    // Every control is found by its name.
    for (const char* name :
         {"高级选择夹1", "树型框_代码", "高级选择夹2", "编辑框_调试输出", "代码编辑框1"})
        EXPECT_NE(window->findChild<QWidget*>(QString::fromUtf8(name)), nullptr) << name;
    ASSERT_EQ(ui.高级选择夹1->count(), 1);
    EXPECT_EQ(ui.高级选择夹1->tabText(0), "代码");
    ASSERT_EQ(ui.高级选择夹2->count(), 2);
    EXPECT_EQ(ui.高级选择夹2->tabText(0), "调试");
    EXPECT_EQ(ui.高级选择夹2->tabText(1), "日志");
    ASSERT_EQ(ui.树型框_代码->topLevelItemCount(), 1);
    EXPECT_EQ(ui.树型框_代码->topLevelItem(0)->text(0), "工程文件");
    EXPECT_FALSE(ui.树型框_代码->topLevelItem(0)->isExpanded());

    // Each menu becomes "title:items", with the shortcut in brackets and separators skipped. The
    // list comparison checks menu order, item order and every shortcut together.
    QStringList menus;
    for (QAction* menu : window->menuBar()->actions()) {
        QStringList items;
        for (QAction* item : menu->menu()->actions()) {
            if (item->isSeparator()) continue;
            const QString key = item->shortcut().toString();
            items << item->text() + (key.isEmpty() ? "" : "(" + key + ")");
        }
        menus << menu->text() + ":" + items.join(",");
    }
    EXPECT_EQ(menus, QStringList({"文件:新建工程(Ctrl+N),打开(Ctrl+O),保存(Ctrl+S),退出(Ctrl+Q)",
                                  "编辑:撤销(Ctrl+Z),重做(Ctrl+Y),剪切(Ctrl+X),复制(Ctrl+C),"
                                  "粘贴(Ctrl+V),全选(Ctrl+A),查找(Ctrl+F),查找下一个(F3),"
                                  "查找上一个(Shift+F3),替换(Ctrl+H),转到行(Ctrl+G)",
                                  "编译:生成(F7),运行(F5)", "工具:配置", "帮助:关于"}));
}

// Opens a menu item's window and reports what was modal while it was open.
template <class Window>
QSize modalWindowOf(QAction* item, bool& wasModal) {
    QSize size;
    // This runs inside the modal loop that trigger() starts. It records the open window's size and
    // closes it, which lets trigger() return. With no modal window of that type, wasModal is false
    // and the size stays empty.
    QTimer::singleShot(0, [&] {
        auto* open = qobject_cast<Window*>(QApplication::activeModalWidget());
        wasModal = open != nullptr && open->isModal();
        if (open) {
            size = outerSize(*open);
            open->close();
        }
    });
    item->trigger();
    return size;
}

TEST_F(MainWindowTest, SettingsAndAboutAreModal) {
    const auto& ui = window->controls();
    bool modal = false;
    EXPECT_EQ(modalWindowOf<SettingsWindow>(ui.菜单项_配置, modal), QSize(512, 311));
    EXPECT_TRUE(modal);
    modal = false;
    EXPECT_EQ(modalWindowOf<AboutWindow>(ui.菜单项_关于, modal), QSize(380, 250));
    EXPECT_TRUE(modal);

    // A separately built about window is checked for its label geometry, a notice that starts with
    // the configured version and a line break, and an empty title.
    AboutWindow about;
    EXPECT_EQ(about.controls().透明标签1->geometry(), QRect(8, 8, 344, 200));
    // The notice names the version the build was configured with.
    EXPECT_TRUE(about.controls().透明标签1->text().startsWith(
        QStringLiteral("Quillet " QUILLET_PROJECT_VERSION "\n")))
        << about.controls().透明标签1->text().toStdString();
    EXPECT_TRUE(about.windowTitle().isEmpty());
}

TEST_F(MainWindowTest, OpensTheFileItIsStartedWith) {
    testing::TempDir dir;
    // The file holds GBK bytes, and the editor must hold exactly those bytes after opening it.
    const std::string script = gbk("<?php echo '中文';\n");
    testing::writeFile(dir.path() / "given.php", script);
    // With only the program name there is nothing to open, and the editor stays empty.
    openFromArguments(*window, {"quillet"});
    EXPECT_EQ(editor->getText(), "");
    openFromArguments(*window, {"quillet", QString::fromStdString(dir.str() + "/given.php")});
    EXPECT_EQ(editor->getText(), script);
}

TEST(ChineseQtTexts, QtsOwnDialogsSpeakChinese) {
    QTranslator translator;
    loadChineseQtTexts(translator);
    // After loading, Qt's own "Cancel" in the QPlatformTheme context translates to Chinese.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "取消");
}

TEST_F(MainWindowTest, CreationAttachesTheEditor) {
    // The global editor must be ready and bound to the code box's id, with the box in UTF-8 mode.
    EXPECT_TRUE(editor->ready);
    EXPECT_EQ(editor->controlId, window->controls().代码编辑框1->boxId());
    EXPECT_TRUE(window->controls().代码编辑框1->isUtf8());
}

// tearDown resets all four globals. Calling it again with nothing left must leave them as they
// are.
TEST(TearDown, ReleasesTheGlobals) {
    editor = std::make_unique<SyntaxEditor>();
    sourceFileName = "demo.php";
    debugDir = "/tmp/demo/Debug";
    projectIcons = std::make_unique<PictureGroup>();
    tearDown();
    EXPECT_EQ(editor, nullptr);
    EXPECT_TRUE(sourceFileName.empty());
    EXPECT_TRUE(debugDir.empty());
    EXPECT_EQ(projectIcons, nullptr);
    // A second time, with nothing left, it changes nothing.
    tearDown();
    EXPECT_EQ(editor, nullptr);
    EXPECT_TRUE(sourceFileName.empty());
    EXPECT_TRUE(debugDir.empty());
    EXPECT_EQ(projectIcons, nullptr);
}

}  // namespace
}  // namespace quillet

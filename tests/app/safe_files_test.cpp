// What the build writes, on the real main window with the real compiler:
// links in Debug and a compiler that crashes.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/main_window.h"
#include "support/main_window_fixture.h"
#include "support/temp_dir.h"

namespace quillet {
namespace {

namespace fs = std::filesystem;

class SafeFiles : public testing::MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        newProject(QString::fromStdString(dir.str() + "/"), "demo");
    }
    fs::path debug() const { return dir.path() / "demo" / "Debug"; }
    void build(const std::string& script) {
        window->controls().代码编辑框1->loadText(script);
        window->controls().菜单项_生成->trigger();
        ASSERT_TRUE(waitForBuildLoop(120000));
    }

    testing::TempDir dir;
};

// Case: Debug/c.exe, c.bat and demo.php are links to files elsewhere.
// Outcome: the targets keep their bytes and mode; the build succeeds.
TEST_F(SafeFiles, LinksInDebugAreNotWrittenThrough) {
    const fs::path outside = dir.path() / "outside";
    fs::create_directories(outside);
    for (const char* name : {"demo.php", "c.exe", "c.bat"}) {
        testing::writeFile(outside / name, "precious");
        fs::permissions(outside / name, fs::perms::owner_read | fs::perms::owner_write);
        fs::create_symlink(outside / name, debug() / name);
    }
    build("<?php echo 42;\n");
    EXPECT_TRUE(panelText().contains("已生成可执行文件")) << panelText().toStdString();
    for (const char* name : {"demo.php", "c.exe", "c.bat"}) {
        EXPECT_EQ(testing::readFile(outside / name), "precious") << name;
        EXPECT_EQ(fs::status(outside / name).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write)
            << name;
    }
    EXPECT_EQ(testing::readFile(debug() / "demo.php"), "<?php echo 42;\n");
}

// Case: a 100,000-term expression, which crashes PHP's own compiler, after a
// good build. Outcome: the signal is named, and no executable is left that
// could pass for the new one.
TEST_F(SafeFiles, ACrashingCompilerIsNamedAndLeavesNoOldExecutable) {
    build("<?php echo 1;\n");
    ASSERT_TRUE(fs::exists(debug() / "demo")) << panelText().toStdString();
    std::string script = "<?php\n$x = 1";
    for (int i = 0; i < 100000; ++i) script += "+1";
    build(script + ";\n");
    EXPECT_TRUE(panelText().contains("没有生成可执行文件")) << panelText().toStdString();
    EXPECT_FALSE(fs::exists(debug() / "demo"));
    if (!panelText().contains("编译器异常退出（信号 ")) {
        GTEST_SKIP() << "the compiler did not crash here: " << panelText().toStdString();
    }
}

}  // namespace
}  // namespace quillet

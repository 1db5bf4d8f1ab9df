// The build and run loop on the real main window, with the real compiler and
// the executables it makes.
#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include "app/globals.h"
#include "app/main_window.h"
#include "app/output_panel.h"
#include "support/main_window_fixture.h"
#include "support/temp_dir.h"
#include "support/wait.h"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using testing::waitUntil;

// Each test gets a fresh project named demo under a temporary folder, so the built executable and
// its script land in debug().
class BuildLoopTest : public testing::MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        newProject(QString::fromStdString(dir.str() + "/"), "demo");
    }

    const Ui::MainWindow& ui() const { return window->controls(); }
    CodeStyleEdit& box() const { return *ui().代码编辑框1; }
    OutputPanel& panel() const { return *ui().编辑框_调试输出; }
    fs::path debug() const { return dir.path() / "demo" / "Debug"; }
    std::string shown() const { return panelText().toStdString(); }

    void setScript(const char* utf8) {
        box().SendScintilla(QsciScintillaBase::SCI_SETTEXT, utf8);
        QApplication::processEvents();
    }
    int caretLine() const {
        const auto pos = box().SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        return static_cast<int>(box().SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                                    static_cast<unsigned long>(pos)));
    }
    void putCaretAtStart() { box().SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0ul); }
    // The panel's line that holds `text`, or -1.
    QTextBlock panelLine(const QString& text) const {
        for (QTextBlock b = panel().document()->begin(); b.isValid(); b = b.next())
            if (b.text().contains(text)) return b;
        return {};
    }
    // Only the first fragment's colour is read, so a line is judged by the format of its first run
    // of text.
    QColor colourOf(const QTextBlock& block) const {
        return block.begin().fragment().charFormat().foreground().color();
    }
    // Fails the test, showing the panel's text, when waitForBuildLoop reports false.
    void runAndWait() {
        ui().菜单项_运行->trigger();
        ASSERT_TRUE(waitForBuildLoop()) << shown();
    }

    testing::TempDir dir;
};

TEST_F(BuildLoopTest, AnErrorTakesTheCaretToItsLineAndMarksIt) {
    // Chinese text before the error: byte, character and GBK columns differ.
    setScript("<?php\n// 第一行注释，中文\n$s = \"汉字汉字\";\n$t = \"好\" . ;\necho $s;\n");
    putCaretAtStart();
    ui().菜单项_生成->trigger();
    ASSERT_TRUE(waitForBuildLoop());

    const QTextBlock error = panelLine("on line 4");
    ASSERT_TRUE(error.isValid()) << shown();
    EXPECT_EQ(colourOf(error), QColor(0xC0, 0x00, 0x00));
    EXPECT_EQ(caretLine(), 3);
    EXPECT_EQ(window->focusWidget(), &box());
    EXPECT_TRUE(window->errorLines().isMarked(4));
    EXPECT_FALSE(window->errorLines().isMarked(3));
    EXPECT_TRUE(panelText().contains("没有生成可执行文件")) << shown();
    EXPECT_FALSE(fs::exists(debug() / "demo"));

    // Double-click and Enter on the message both lead back to the line.
    putCaretAtStart();
    panel().setFocus();
    const QPoint at = panel().cursorRect(QTextCursor(error)).center();
    QTest::mouseDClick(panel().viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(caretLine(), 3);
    EXPECT_EQ(window->focusWidget(), &box());
    putCaretAtStart();
    QTextCursor onError(error);
    panel().setTextCursor(onError);
    QTest::keyClick(&panel(), Qt::Key_Return);
    EXPECT_EQ(caretLine(), 3);
    // A line that names no place leads nowhere.
    putCaretAtStart();
    panel().setTextCursor(QTextCursor(panelLine("没有生成可执行文件")));
    QTest::keyClick(&panel(), Qt::Key_Return);
    EXPECT_EQ(caretLine(), 0);

    // The mark stays through edits elsewhere and goes with an edit of its line.
    box().SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0ul, "// x\n");
    // Inserting a line at the top moves the mark from 4 to 5.
    EXPECT_TRUE(window->errorLines().isMarked(5));
    const auto lineStart = box().SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 4ul);
    box().SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(lineStart),
                        " ");
    // POSITIONFROMLINE 4 is the marked line (1-based 5), so a space typed there clears its mark.
    EXPECT_FALSE(window->errorLines().isMarked(5));
}

TEST_F(BuildLoopTest, RunShowsOutputAndExitStatusAndBuildsOnlyWhenChanged) {
    setScript(
        "<?php\necho \"中文输出\\n\";\nfwrite(STDERR, \"错误输出\\n\");\n"
        "var_dump(fgets(STDIN));\necho \"没有换行\";\nexit(3);\n");
    runAndWait();
    EXPECT_TRUE(panelText().startsWith("生成 demo.php")) << shown();
    EXPECT_TRUE(panelText().contains("中文输出\n")) << shown();
    // The program is given no input, so fgets at once returns false.
    EXPECT_TRUE(panelText().contains("bool(false)\n")) << shown();  // stdin is at its end
    // Output without a final newline is finished with one before the exit line.
    EXPECT_TRUE(panelText().endsWith("没有换行\n进程已结束，退出代码 3")) << shown();
    const QTextBlock stderrLine = panelLine("错误输出");
    ASSERT_TRUE(stderrLine.isValid());
    // stderr text is drawn in its own red, while stdout keeps the palette's text colour.
    EXPECT_EQ(colourOf(stderrLine).red(), 0xD0);
    EXPECT_EQ(colourOf(panelLine("中文输出")), panel().palette().text().color());

    // Unchanged: runs what was built.
    runAndWait();
    EXPECT_TRUE(panelText().startsWith("运行 ")) << shown();
    EXPECT_TRUE(panelText().contains("中文输出")) << shown();

    // Changed: builds first, then runs the new script.
    setScript("<?php\necho \"第二版\\n\";\n");
    runAndWait();
    EXPECT_TRUE(panelText().startsWith("生成 demo.php")) << shown();
    EXPECT_TRUE(panelText().endsWith("第二版\n进程已结束，退出代码 0")) << shown();
    EXPECT_EQ(ui().菜单项_运行->text(), "运行");
}

TEST_F(BuildLoopTest, AMessageMixingGbkTextAndAChinesePathLeadsToItsLine) {
    newProject(QString::fromStdString(dir.str() + "/"), "演示");
    setScript("<?php\n$a = 1;\nthrow new Exception(\"出错了\");\n");
    putCaretAtStart();
    runAndWait();
    const QTextBlock uncaught = panelLine("出错了");
    ASSERT_TRUE(uncaught.isValid()) << shown();
    EXPECT_TRUE(uncaught.text().contains("/演示/Debug/演示.php:3")) << shown();
    EXPECT_EQ(panel().scriptLineAt(uncaught.blockNumber()), 3);
    panel().setTextCursor(QTextCursor(uncaught));
    QTest::keyClick(&panel(), Qt::Key_Enter);
    EXPECT_EQ(caretLine(), 2);
}

TEST_F(BuildLoopTest, AFailedBuildRunsNothing) {
    setScript("<?php\necho 1 +;\n");
    runAndWait();
    EXPECT_TRUE(panelText().contains("没有生成可执行文件")) << shown();
    EXPECT_FALSE(panelText().contains("进程已结束")) << shown();
    EXPECT_EQ(caretLine(), 1);
}

TEST_F(BuildLoopTest, StopEndsAnEndlessScriptAndTheWindowKeepsWorking) {
    setScript("<?php\nwhile (true) { echo \"还在运行\\n\"; }\n");
    ui().菜单项_运行->trigger();
    // 运行 returns at once, so the test polls for the Running state, for up to 30 seconds.
    ASSERT_TRUE(
        waitUntil([&] { return window->buildLoop().state() == BuildLoop::State::Running; }, 30000))
        << shown();
    EXPECT_EQ(ui().菜单项_运行->text(), "停止");
    EXPECT_FALSE(ui().菜单项_生成->isEnabled());

    // Events keep coming while it floods the panel.
    int ticks = 0;
    QTimer ticker;
    // A 10 ms timer counts ticks, so a flooded panel that blocked the event loop would show too
    // few.
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    ASSERT_TRUE(waitUntil([&] { return panel().limitReached(); }, 20000));
    QTest::qWait(500);
    // About 50 ticks fit in 500 ms; at least 10 shows the window still handles events.
    EXPECT_GE(ticks, 10);

    QElapsedTimer stopping;
    stopping.start();
    ui().菜单项_运行->trigger();  // now "停止"
    ASSERT_TRUE(waitForBuildLoop(3000));
    EXPECT_LT(stopping.elapsed(), 3000);
    EXPECT_TRUE(panelText().contains("已停止")) << shown().substr(shown().size() - 300);
    // Stop sends signal 15 first, and this script does not resist it, so it ends well inside the
    // 3000 ms.
    EXPECT_TRUE(panelText().contains("信号 15")) << shown().substr(shown().size() - 300);
    // Even after the flood, the panel keeps no more than kShownLimit characters plus room for
    // notices.
    EXPECT_LE(panel().document()->characterCount(), OutputPanel::kShownLimit + 2000);
    EXPECT_EQ(ui().菜单项_运行->text(), "运行");
    EXPECT_TRUE(ui().菜单项_生成->isEnabled());
}

TEST_F(BuildLoopTest, AnUnfinishedLineShowsWhileTheProgramWaits) {
    setScript("<?php\necho \"请稍候\";\nsleep(20);\n");
    ui().菜单项_运行->trigger();
    ASSERT_TRUE(waitUntil([&] { return panelText().contains("请稍候"); }, 30000)) << shown();
    EXPECT_EQ(window->buildLoop().state(), BuildLoop::State::Running);
    ui().菜单项_运行->trigger();
    ASSERT_TRUE(waitForBuildLoop(3000));
    // The partial line "请稍候" is ended with a newline before the stop notice, so it is kept rather
    // than lost.
    EXPECT_TRUE(panelText().contains("请稍候\n已停止。")) << shown();
}

TEST_F(BuildLoopTest, AProgramThatIgnoresTheRequestIsKilled) {
    setScript("<?php\n");
    runAndWait();
    // Same script, so 运行 starts what is in Debug now: one that ignores SIGTERM.
    testing::writeFile(debug() / "demo",
                       "#!/bin/sh\ntrap '' TERM\necho ready\nwhile :; do sleep 0.05; done\n", true);
    ui().菜单项_运行->trigger();
    ASSERT_TRUE(waitUntil([&] { return panelText().contains("ready"); }, 5000)) << shown();
    QElapsedTimer stopping;
    stopping.start();
    ui().菜单项_运行->trigger();
    ASSERT_TRUE(waitForBuildLoop(4000));
    // Signal 9 can only come after the grace period; 100 ms allows for timer slack.
    EXPECT_GE(stopping.elapsed(), BuildLoop::kStopGraceMs - 100);
    EXPECT_TRUE(panelText().contains("信号 9")) << shown();
}

TEST_F(BuildLoopTest, AMegabyteOfOutputIsCappedAndTheEndStillShown) {
    // 10000 lines of 51 characters each, 510000 in all, pass the panel's limit, and the stderr
    // text "完" is written last.
    setScript(
        "<?php\nfor ($i = 0; $i < 10000; $i++) echo str_repeat(\"汉\", 50), \"\\n\";\n"
        "fwrite(STDERR, \"完\");\n");
    runAndWait();
    EXPECT_TRUE(panel().limitReached());
    EXPECT_LE(panel().document()->characterCount(), OutputPanel::kShownLimit + 2000);
    EXPECT_TRUE(panelText().contains(QString(50, QChar(u'汉'))));
    EXPECT_TRUE(panelText().contains("输出太多")) << shown().substr(0, 200);
    EXPECT_TRUE(panelText().contains("字节输出没有显示")) << shown().substr(0, 200);
    EXPECT_TRUE(panelText().endsWith("进程已结束，退出代码 0"));
    const QScrollBar& bar = *panel().verticalScrollBar();
    // The scroll bar is at its maximum, so the newest line stays in view.
    EXPECT_EQ(bar.value(), bar.maximum());  // the newest line is in view
}

TEST_F(BuildLoopTest, AProgramThatCannotStartSaysWhy) {
    setScript("<?php\necho 1;\n");
    runAndWait();
    // With only read permission left the file cannot be run, and the unchanged script means the
    // next 运行 tries it without rebuilding.
    fs::permissions(debug() / "demo", fs::perms::owner_read);
    runAndWait();
    EXPECT_TRUE(panelText().contains("无法运行程序")) << shown();
    EXPECT_FALSE(panelText().contains("进程已结束")) << shown();
    EXPECT_EQ(ui().菜单项_运行->text(), "运行");
}

TEST_F(BuildLoopTest, ClosingTheWindowEndsTheProgram) {
    // It runs in Debug, so its file lands there.
    setScript("<?php\nfile_put_contents('pid', getmypid());\nwhile (true) usleep(10000);\n");
    ui().菜单项_运行->trigger();
    ASSERT_TRUE(waitUntil([&] { return !testing::readFile(debug() / "pid").empty(); }, 30000))
        << shown();
    const pid_t pid = std::stoi(testing::readFile(debug() / "pid"));
    window.reset();
    // A nonzero result from kill with signal 0 shows that no process with that pid remains.
    EXPECT_NE(::kill(pid, 0), 0);
}

TEST_F(BuildLoopTest, NoProjectSaysSoAndStartsNothing) {
    // Clearing both globals leaves no current project.
    debugDir.clear();
    sourceFileName.clear();
    setScript("<?php\n");
    runAndWait();
    EXPECT_TRUE(panelText().contains("新建工程")) << shown();
    EXPECT_FALSE(panelText().contains("运行 ")) << shown();
}

}  // namespace
}  // namespace quillet

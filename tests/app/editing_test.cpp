// Find, replace, go to line, indentation, braces, the margin and the status
// bar, on the real main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "app/globals.h"
#include "app/main_window.h"
#include "support/main_window_fixture.h"
#include "support/temp_dir.h"
#include "support/wait.h"

namespace quillet {
namespace {

using Sci = QsciScintillaBase;

class EditingTest : public testing::MainWindowFixture {
  protected:
    const Ui::MainWindow& ui() const { return window->controls(); }
    CodeStyleEdit& box() const { return *ui().代码编辑框1; }
    long send(unsigned int m, unsigned long w = 0, long l = 0) const {
        return box().SendScintilla(m, w, l);
    }

    // Empties the undo buffer after loading so that loading the text is not itself an undo step.
    // The undo checks in later tests count on this. processEvents lets the window react to the new
    // text before anything is asserted.
    void setText(const std::string& utf8) {
        box().SendScintilla(Sci::SCI_SETTEXT, utf8.c_str());
        send(Sci::SCI_EMPTYUNDOBUFFER);
        QApplication::processEvents();
    }
    // Reads the raw buffer through the character pointer, with the length from SCI_GETLENGTH. The
    // result is therefore the exact UTF-8 bytes. The pointer is used at once and not kept.
    std::string text() const {
        const long n = send(Sci::SCI_GETLENGTH);
        return std::string(reinterpret_cast<const char*>(send(Sci::SCI_GETCHARACTERPOINTER)),
                           static_cast<std::size_t>(n));
    }
    // Start and end are byte positions, so the substring is taken from the byte string. Equal ends
    // give an empty string.
    std::string selected() const {
        const long a = send(Sci::SCI_GETSELECTIONSTART), b = send(Sci::SCI_GETSELECTIONEND);
        return text().substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a));
    }
    long caret() const { return send(Sci::SCI_GETCURRENTPOS); }
    long caretLine() const {
        return send(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret()));
    }
    // Sends only a KeyPress, with no release, straight to the box after focusing it. Processing
    // events afterwards lets the key's handlers, such as indentation and brace handling, finish
    // before the text is read.
    void typeKey(Qt::Key key, const QString& text = {}) {
        box().setFocus();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&box(), &press);
        QApplication::processEvents();
    }
    // Find and replace report their outcome in this label of the find window, not in the editor.
    QString note() const { return window->findWindow().controls().标签_提示->text(); }
};

// Expected starts are byte offsets from std::string::find, each search restarting one byte past
// the last hit. The first hit is at byte 18: 6 for "<?php\n", 3 for "// ", and 9 for the three
// 3-byte characters before it. Its character index is only 12. So a selection start that counted
// characters would fail here.
TEST_F(EditingTest, FindWalksEveryMatchInUtf8BytesAndWraps) {
    // Chinese before each match, so characters and bytes differ.
    setText("<?php\n// 说明：中文\n$a = '中文';\necho '汉字中文';\n");
    const std::string all = text();
    std::vector<long> starts;
    for (std::size_t at = all.find("中文"); at != std::string::npos; at = all.find("中文", at + 1))
        starts.push_back(static_cast<long>(at));
    ASSERT_EQ(starts.size(), 3u);

    ui().菜单项_查找->trigger();
    FindWindow& find = window->findWindow();
    EXPECT_TRUE(find.isVisible());
    EXPECT_EQ(find.windowTitle(), "查找");
    find.controls().编辑框_查找->setText("中文");
    // Each Find Next must land on the next byte offset in turn. The note stays empty while no wrap
    // happens.
    for (long start : starts) {
        ui().菜单项_查找下一个->trigger();
        EXPECT_EQ(send(Sci::SCI_GETSELECTIONSTART), start);
        EXPECT_EQ(selected(), "中文");
        EXPECT_EQ(note(), "");
    }
    ui().菜单项_查找下一个->trigger();  // past the last: back to the first
    EXPECT_EQ(send(Sci::SCI_GETSELECTIONSTART), starts.front());
    // Wrapping past the last match is reported in the note, and the selection returns to the first
    // match.
    EXPECT_TRUE(note().contains("从头")) << note().toStdString();
    ui().菜单项_查找上一个->trigger();  // and backwards round the start
    EXPECT_EQ(send(Sci::SCI_GETSELECTIONSTART), starts.back());

    // A term that is not in the text reports its own note. It leaves the earlier selection where
    // it was.
    find.controls().编辑框_查找->setText("英文");
    ui().菜单项_查找下一个->trigger();
    EXPECT_EQ(note(), "未找到");
    EXPECT_EQ(send(Sci::SCI_GETSELECTIONSTART), starts.back());  // the selection stays
}

// In "$Name = $name . $names;" the lowercase whole word "name" starts at byte 9. Case-sensitive
// whole-word search finds only that one, so a second Find Next wraps back to 9. With case ignored,
// the next search from there passes over "names" and wraps to "Name" at byte 1.
TEST_F(EditingTest, FindOptionsCaseAndWholeWord) {
    setText("$Name = $name . $names;\n");
    ui().菜单项_查找->trigger();
    auto& c = window->findWindow().controls();
    c.编辑框_查找->setText("name");
    c.选择框_区分大小写->setChecked(true);
    c.选择框_全字匹配->setChecked(true);
    // Starts the search from the document start, not from wherever the caret was left.
    send(Sci::SCI_GOTOPOS, 0);
    c.按钮_查找下一个->click();
    EXPECT_EQ(send(Sci::SCI_GETSELECTIONSTART), 9);
    c.按钮_查找下一个->click();  // "names" is not the whole word: wraps to the same one
    EXPECT_EQ(send(Sci::SCI_GETSELECTIONSTART), 9);
    c.选择框_区分大小写->setChecked(false);
    c.按钮_查找下一个->click();
    EXPECT_EQ(send(Sci::SCI_GETSELECTIONSTART), 1);
}

// Each of the 500 lines holds "count" twice, giving the expected 1000 replacements. A single undo
// restores the whole script, and undo is then disabled, so the replace-all was exactly one undo
// step.
TEST_F(EditingTest, ReplaceAllIsOneUndoStepAndReplaceGoesOneByOne) {
    std::string script = "<?php\n";
    for (int i = 0; i < 500; ++i) script += "$count = $count + 1; // 计数\n";
    setText(script);
    ui().菜单项_替换->trigger();
    FindWindow& find = window->findWindow();
    EXPECT_EQ(find.windowTitle(), "替换");
    EXPECT_TRUE(find.controls().编辑框_替换->isVisible());
    find.controls().编辑框_查找->setText("count");
    find.controls().编辑框_替换->setText("总数");
    find.controls().按钮_全部替换->click();
    EXPECT_EQ(note(), "已替换 1000 处");
    EXPECT_EQ(text().find("count"), std::string::npos);
    EXPECT_NE(text().find("$总数 = $总数 + 1;"), std::string::npos);

    EXPECT_TRUE(ui().菜单项_撤销->isEnabled());
    ui().菜单项_撤销->trigger();
    EXPECT_EQ(text(), script);
    EXPECT_FALSE(ui().菜单项_撤销->isEnabled());
    EXPECT_TRUE(ui().菜单项_重做->isEnabled());

    // 替换 replaces the match that is selected and moves on to the next.
    send(Sci::SCI_GOTOPOS, 0);
    find.controls().按钮_查找下一个->click();
    find.controls().按钮_替换->click();
    const std::string firstLine = "$总数 = $count + 1;";
    EXPECT_EQ(text().substr(6, firstLine.size()), firstLine);
    EXPECT_EQ(selected(), "count");
}

// The replacement is a full-width comma. The editor normalises it after the replace, so the test
// polls for up to 5000 ms until it is gone. The " . " is then expected to read "," with no spaces.
TEST_F(EditingTest, ReplacedFullWidthPunctuationIsNormalisedLikeTypedText) {
    setText("<?php\necho strlen(\"ab\") . PHP_EOL;\n");
    ui().菜单项_替换->trigger();
    auto& c = window->findWindow().controls();
    c.编辑框_查找->setText(" . ");
    c.编辑框_替换->setText("，");
    c.按钮_全部替换->click();
    ASSERT_TRUE(testing::waitUntil([&] { return text().find("，") == std::string::npos; }, 5000))
        << text();
    EXPECT_EQ(text(), "<?php\necho strlen(\"ab\"),PHP_EOL;\n");
}

TEST_F(EditingTest, GoToLineCentresTheLineAndClampsToTheDocument) {
    std::string script;
    for (int i = 1; i <= 2000; ++i) script += "    line(" + std::to_string(i) + ");\n";
    setText(script);
    // The zero-delay timer fires inside the modal loop that trigger() opens, and answers the
    // dialog from there. Both the text and the int value are set, so the answer works whichever
    // input mode the dialog uses. A failed ASSERT_NE only leaves the lambda.
    const auto answer = [](const QString& value) {
        QTimer::singleShot(0, [value] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "转到行");
            dialog->setTextValue(value);
            dialog->setIntValue(value.toInt());
            dialog->accept();
        });
    };
    answer("1500");
    ui().菜单项_转到行->trigger();
    EXPECT_EQ(caretLine(), 1499);
    // The caret is on the first non-blank character, the line mid-screen.
    EXPECT_EQ(caret() - send(Sci::SCI_POSITIONFROMLINE, 1499), 4);
    const long first = send(Sci::SCI_GETFIRSTVISIBLELINE);
    const long onScreen = send(Sci::SCI_LINESONSCREEN);
    EXPECT_LE(first, 1499);
    EXPECT_GE(first + onScreen, 1499);
    // Centred means the line sits within one line of half the visible lines below the first
    // visible line.
    EXPECT_NEAR(1499 - first, onScreen / 2, 1);

    // 2000 lines, each ending in "\n", make 2001 lines. So an over-large answer clamps to index
    // 2000, and a negative one clamps to 0.
    answer("99999");
    ui().菜单项_转到行->trigger();
    EXPECT_EQ(caretLine(), 2000);  // the empty last line
    answer("-5");
    ui().菜单项_转到行->trigger();
    EXPECT_EQ(caretLine(), 0);
}

// After "{", Return adds one level of four spaces, and a second Return keeps that level. Typing
// "}" on a line holding only indentation replaces the indentation, putting the brace back at the
// outer level.
TEST_F(EditingTest, EnterKeepsIndentationAndAddsALevelAfterABrace) {
    setText("<?php\nfunction f() {");
    send(Sci::SCI_DOCUMENTEND);
    typeKey(Qt::Key_Return);
    typeKey(Qt::Key_Return);
    EXPECT_EQ(text(), "<?php\nfunction f() {\n    \n    ");
    typeKey(Qt::Key_BraceRight, "}");
    EXPECT_EQ(text(), "<?php\nfunction f() {\n    \n}");

    // Each is one undo step with its key.
    send(Sci::SCI_UNDO);
    EXPECT_EQ(text(), "<?php\nfunction f() {\n    \n    ");
    send(Sci::SCI_UNDO);
    EXPECT_EQ(text(), "<?php\nfunction f() {\n    ");
    send(Sci::SCI_UNDO);
    EXPECT_EQ(text(), "<?php\nfunction f() {");

    // A tab-indented line indents with a tab; a "}" after text is just a "}".
    setText("\tif ($a) {");
    send(Sci::SCI_DOCUMENTEND);
    typeKey(Qt::Key_Return);
    EXPECT_EQ(text(), "\tif ($a) {\n\t\t");
    typeKey(Qt::Key_X, "x");
    typeKey(Qt::Key_BraceRight, "}");
    EXPECT_EQ(text(), "\tif ($a) {\n\t\tx}");
}

// Highlighting is checked in pixels while the style byte of every position is compared before and
// after. Lighting braces must not change those style bytes.
TEST_F(EditingTest, BracesAreLitWithoutTouchingTheColouringStyles) {
    setText("<?php\nif (f($a[1])) { echo 1; }\n$b = (2;\n");
    editor->colourAllLines();
    const auto styles = [&] {
        std::string all;
        for (long i = 0; i < send(Sci::SCI_GETLENGTH); ++i)
            all += static_cast<char>(send(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(i)));
        return all;
    };
    const std::string before = styles();
    // What is drawn at a character's top left corner: its background.
    const auto backgroundAt = [&](std::size_t position) {
        const QImage shot = box().viewport()->grab().toImage();
        const long x = send(Sci::SCI_POINTXFROMPOSITION, 0, static_cast<long>(position));
        const long y = send(Sci::SCI_POINTYFROMPOSITION, 0, static_cast<long>(position));
        // Samples one pixel inside the character's top left corner of a fresh viewport grab. The
        // colour there is the background drawn for that character.
        return shot.pixelColor(static_cast<int>(x) + 1, static_cast<int>(y) + 1);
    };
    const QColor lit(0xFF, 0xE6, 0x99), bad(0xD0, 0x20, 0x20);
    const std::string t = text();
    // open is the "(" of "if (". In ")) {" the first ")" closes f( and the second closes if (, so
    // +1 picks the partner of open.
    const std::size_t open = t.find('('), close = t.find(")) {") + 1;

    send(Sci::SCI_GOTOPOS, static_cast<unsigned long>(open));
    QApplication::processEvents();
    EXPECT_EQ(backgroundAt(open), lit);
    EXPECT_EQ(backgroundAt(close), lit);
    // A character outside the pair keeps its normal background.
    EXPECT_NE(backgroundAt(t.find("f(")), lit);

    // "(2" has no partner. With the caret just after it, it takes the unmatched colour, and the
    // earlier pair is no longer lit.
    const std::size_t lonely = t.find("(2");
    send(Sci::SCI_GOTOPOS, static_cast<unsigned long>(lonely + 1));  // just after it
    QApplication::processEvents();
    EXPECT_EQ(backgroundAt(lonely), bad);
    EXPECT_NE(backgroundAt(open), lit);

    EXPECT_EQ(styles(), before);
}

// The line-number margin starts at 24. With 99999 "x;\n" lines, giving 100000 lines, it must be at
// least as wide as "100000" in the line-number style. It must stay that wide after two zoom steps,
// and go back to 24 for a one-line text.
TEST_F(EditingTest, MarginFitsTheWidestLineNumber) {
    const long least = send(Sci::SCI_GETMARGINWIDTHN, 1);
    EXPECT_EQ(least, 24);
    std::string script;
    script.reserve(100000 * 3);
    for (int i = 1; i < 100000; ++i) script += "x;\n";
    setText(script);
    ASSERT_EQ(send(Sci::SCI_GETLINECOUNT), 100000);
    const long needed =
        send(Sci::SCI_TEXTWIDTH, Sci::STYLE_LINENUMBER, reinterpret_cast<long>("100000"));
    EXPECT_GE(send(Sci::SCI_GETMARGINWIDTHN, 1), needed);
    send(Sci::SCI_ZOOMIN);
    send(Sci::SCI_ZOOMIN);
    QApplication::processEvents();
    EXPECT_GE(send(Sci::SCI_GETMARGINWIDTHN, 1),
              send(Sci::SCI_TEXTWIDTH, Sci::STYLE_LINENUMBER, reinterpret_cast<long>("100000")));
    setText("x");
    EXPECT_EQ(send(Sci::SCI_GETMARGINWIDTHN, 1), least);
}

// On "中文ab = 2;" the caret before "b" is 7 bytes into the line but after 3 characters. The status
// bar shows column 4, so it counts characters, one-based. A new document shows GBK as its
// encoding.
TEST_F(EditingTest, StatusBarCountsColumnsInCharacters) {
    setText("<?php\n$a = 1;\n中文ab = 2;\n");
    send(Sci::SCI_GOTOPOS, static_cast<unsigned long>(text().find("b =")));  // after 中文a
    QApplication::processEvents();
    EXPECT_TRUE(window->caretStatus().text().startsWith("行 3，列 4"))
        << window->caretStatus().text().toStdString();
    send(Sci::SCI_CHARRIGHT);
    QApplication::processEvents();
    EXPECT_EQ(window->caretStatus().text(), "行 3，列 5  GBK");
    send(Sci::SCI_HOMEEXTEND);
    QApplication::processEvents();
    // Shift+Home back to the line start selects 中文ab, which the status counts as 4 characters.
    EXPECT_EQ(window->caretStatus().text(), "行 3，列 1  已选 4 个字符  GBK");
}

// The file is written as UTF-8 bytes. After it is opened, the status is polled for up to 5000 ms,
// because its encoding label is expected to follow the file and may update only after a repaint.
TEST_F(EditingTest, StatusBarNamesTheFilesEncoding) {
    testing::TempDir dir;
    const std::string path = dir.str() + "/utf8.php";
    std::ofstream(path, std::ios::binary) << "<?php echo '中文';\n";
    ASSERT_TRUE(window->document().open(QString::fromStdString(path)));
    box().update();
    ASSERT_TRUE(testing::waitUntil(
        [&] { return window->caretStatus().text().endsWith("UTF-8"); }, 5000))
        << window->caretStatus().text().toStdString();
}

// The key clicks go to the window while the box has focus. Ctrl+Plus gives zoom 1, two Ctrl+Minus
// from there give -1, and Ctrl+0 resets to 0.
TEST_F(EditingTest, ZoomKeysChangeTheTextSize) {
    box().setFocus();
    QTest::keyClick(window.get(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(send(Sci::SCI_GETZOOM), 1);
    QTest::keyClick(window.get(), Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(send(Sci::SCI_GETZOOM), -1);
    QTest::keyClick(window.get(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(send(Sci::SCI_GETZOOM), 0);
}

}  // namespace
}  // namespace quillet

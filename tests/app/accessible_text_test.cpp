// The box's accessible text, as a screen reader reads it, at the end of a
// long document whose character offsets come from the line character index.
#include <QAccessible>
#include <string>
#include <vector>

#include "app/char_offsets.h"
#include "support/box_fixture.h"

namespace quillet {
namespace {

// Characters of well-formed UTF-8 before byte `end`.
int charsBefore(const std::string& utf8, int end) {
    int count = 0;
    for (int i = 0; i < end; ++i)
        if ((static_cast<unsigned char>(utf8[static_cast<std::size_t>(i)]) & 0xC0) != 0x80) ++count;
    return count;
}

class AccessibleText : public testing::BoxFixture {
  protected:
    QAccessibleTextInterface* text() {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box.get());
        return accessible ? accessible->textInterface() : nullptr;
    }
    void backspace() {
        box->SendScintilla(QsciScintillaBase::SCI_DELETEBACK);
        settle();
    }
    // Count, caret and the character before the caret, as the text says.
    void expectCaretText(const char* at) {
        const std::string whole = boxText();
        const int caret = ops().getCaretPosition();
        int lead = caret - 1;
        while (lead > 0 &&
               (static_cast<unsigned char>(whole[static_cast<std::size_t>(lead)]) & 0xC0) == 0x80)
            --lead;
        const std::string lastChar =
            whole.substr(static_cast<std::size_t>(lead), static_cast<std::size_t>(caret - lead));
        const int caretChar = charsBefore(whole, caret);
        QAccessibleTextInterface* t = text();
        EXPECT_EQ(t->characterCount(), charsBefore(whole, static_cast<int>(whole.size()))) << at;
        EXPECT_EQ(t->cursorPosition(), caretChar) << at;
        int start = -1, end = -1;
        EXPECT_EQ(
            t->textAtOffset(caretChar - 1, QAccessible::CharBoundary, &start, &end).toStdString(),
            lastChar)
            << at;
        EXPECT_EQ(start, caretChar - 1) << at;
        EXPECT_EQ(end, caretChar) << at;
    }
};

TEST_F(AccessibleText, OffsetsComeFromTheLineIndex) {
    ASSERT_TRUE(charOffsetsFromIndex());
    setText("a中\r\nb");
    ASSERT_NE(text(), nullptr);
    const unsigned long before = charOffsetsAnswered();
    EXPECT_EQ(text()->characterCount(), 5);
    EXPECT_EQ(text()->text(1, 4).toStdString(), "中\r\n");
    EXPECT_GT(charOffsetsAnswered(), before);
}

// The answers from the index equal the engine's own count from 0 on text
// with every kind of character and line end, malformed bytes included.
TEST_F(AccessibleText, IndexAnswersAsTheCountFromStart) {
    const std::string mixed =
        "a\xE4\xB8\xAD\r\n\xF0\x9F\x98\x80x\rz\n\xC3\xA9\xE4\xB8\r\n\xB8\xAD"
        "\xFF"
        "end\r\n\r\n\xE4\xB8\xAD";
    setText(mixed);
    const int length = static_cast<int>(mixed.size());
    auto answers = [&] {
        std::vector<long> out;
        for (int p = -2; p <= length + 2; ++p)
            out.push_back(box->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, 0UL, p));
        for (int c = -2; c <= length + 2; ++c)
            out.push_back(box->SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE, 0UL, c));
        return out;
    };
    const unsigned long before = charOffsetsAnswered();
    const std::vector<long> fromIndex = answers();
    ASSERT_GT(charOffsetsAnswered(), before);
    box->SendScintilla(QsciScintillaBase::SCI_RELEASELINECHARACTERINDEX,
                       QsciScintillaBase::SC_LINECHARACTERINDEX_UTF32);
    const unsigned long released = charOffsetsAnswered();
    EXPECT_EQ(answers(), fromIndex);
    EXPECT_EQ(charOffsetsAnswered(), released);  // the engine counted by itself
}

TEST_F(AccessibleText, RightAtTheEndOfALargeDocumentAfterCjkEdits) {
    std::string document;
    for (int i = 0; i < 20000; ++i) document += i % 3 ? "$a = 1; // 注释\r\n" : "echo \"说\";\r\n";
    setText(document);
    ASSERT_NE(text(), nullptr);
    const CodeBox b = ops();
    b.gotoPosition(b.textLength());
    settle();
    expectCaretText("at the end");

    type("中文，好");
    expectCaretText("after typing");
    EXPECT_EQ(boxText().substr(boxText().size() - 10), "中文,好");

    backspace();
    backspace();
    expectCaretText("after two deletions");
    EXPECT_EQ(boxText().substr(boxText().size() - 8), "\r\n中文");

    // In the middle, over a selection of CJK text.
    const int middle = b.positionFromLine(10000) + 14;  // after "$a = 1; // 注"
    b.setSelection(middle - 3, middle + 3);
    box->SendScintilla(QsciScintillaBase::SCI_CLEAR);
    settle();
    expectCaretText("after deleting a selection in the middle");
    type("，字");
    expectCaretText("after typing in the middle");
    EXPECT_EQ(lineText(10000), "$a = 1; // ,字");
}

}  // namespace
}  // namespace quillet

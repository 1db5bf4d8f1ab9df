/*
 * Tests CodeBox, the editing interface that BoxFixture's ops() returns over its QScintilla box.
 * The tests cover the defaults of an unbound CodeBox, how negative or out-of-range arguments are
 * handled, and line text that keeps its CRLF end. They also check how addText clips lengths, how
 * byte positions and character indexes convert in UTF-8 text, and that only edits of the text
 * raise SCN_MODIFIED.
 */
#include "editor/code_box.h"

#include "support/box_fixture.h"

namespace quillet {
namespace {

using Box = testing::BoxFixture;

// With no box behind it, every read answers 0 or "" and every edit is dropped.
TEST(UnboundCodeBox, AnswersDefaultsAndTakesNoEdit) {
    const CodeBox unbound;
    EXPECT_EQ(unbound.getLineCount(), 0);
    EXPECT_EQ(unbound.getLineText(0), "");
    unbound.insertTextAt(0, "x");
    unbound.setLineState(0, 5);
    EXPECT_EQ(unbound.getLineCount(), 0);
    EXPECT_EQ(unbound.getLineText(0), "");
    EXPECT_EQ(unbound.lineLength(0), 0);
    EXPECT_EQ(unbound.getLineState(0), 0);
}

TEST_F(Box, NegativeArgumentsAreHarmless) {
    setText("ab\r\ncd");
    const CodeBox b = ops();
    EXPECT_EQ(b.lineLength(-1), 0);
    EXPECT_EQ(b.lineFromPosition(-5), 0);
    EXPECT_EQ(b.positionFromLine(-1), 0);
    EXPECT_EQ(b.lineEndPosition(-1), 0);
    EXPECT_EQ(b.getLineText(-1), "");

    b.setSelection(1, 5);
    // A negative anchor makes the whole call a no-op, so anchor 1 and caret 5 stay.
    b.setSelection(-1, 2);
    EXPECT_EQ(b.getAnchor(), 1);
    EXPECT_EQ(b.getCaretPosition(), 5);
    // A negative target is ignored, while a valid one moves the caret and collapses the anchor
    // onto it.
    b.gotoPosition(-3);
    EXPECT_EQ(b.getCaretPosition(), 5);
    b.gotoPosition(2);
    EXPECT_EQ(b.getCaretPosition(), 2);
    EXPECT_EQ(b.getAnchor(), 2);
}

TEST_F(Box, LineTextKeepsItsEnd) {
    // The trailing "\r\n" opens an empty third line. lineEndPosition stops before the line end, at
    // 2, while lineLength counts it, giving 4.
    setText("ab\r\ncd\r\n");
    const CodeBox b = ops();
    EXPECT_EQ(b.getLineCount(), 3);
    EXPECT_EQ(b.getLineText(0), "ab\r\n");
    EXPECT_EQ(b.getLineText(1), "cd\r\n");
    EXPECT_EQ(b.getLineText(2), "");  // the empty last line
    EXPECT_EQ(b.lineLength(0), 4);
    EXPECT_EQ(b.lineEndPosition(0), 2);
    EXPECT_EQ(b.positionFromLine(1), 4);
}

TEST_F(Box, AddTextLengths) {
    const CodeBox b = ops();
    // A negative length adds nothing, and 2 takes "ab". A length of 10 is capped at the 3 bytes of
    // "xyz", leaving the caret at 5.
    b.addText("abc", -2);
    EXPECT_EQ(boxText(), "");
    b.addText("abc", 2);
    EXPECT_EQ(boxText(), "ab");
    b.addText("xyz", 10);
    EXPECT_EQ(boxText(), "abxyz");
    EXPECT_EQ(b.getCaretPosition(), 5);
}

TEST_F(Box, CharacterIndexWalk) {
    setText(
        "a\xE4\xB8\xAD"
        "b");  // a 中 b
    const CodeBox b = ops();
    // 中 takes 3 bytes in UTF-8, so 'b' (index 2) starts at byte 4. Bytes 1 to 3 all count as index
    // 1, and byte 5, the end, is index 3.
    const int positionOf[] = {0, 1, 4};
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(b.charIndexToPosition(index), positionOf[index]);
    const int indexAt[] = {0, 1, 1, 1, 2, 3};
    for (int position = 0; position <= 5; ++position)
        EXPECT_EQ(b.positionToCharIndex(position), indexAt[position]) << position;
    EXPECT_EQ(b.charIndexToPosition(6), 0);  // beyond the text's length in bytes
    EXPECT_EQ(b.positionToCharIndex(6), 0);
}

TEST_F(Box, OnlyEditsOfTheTextAreReported) {
    std::vector<int> types;
    // Records the modification type of every SCN_MODIFIED the box sends.
    QObject::connect(box.get(), &QsciScintillaBase::SCN_MODIFIED, box.get(),
                     [&](int, int type, const char*, int, int, int, int, int, int, int) {
                         types.push_back(type);
                     });
    setText("ab\r\ncd");
    // Drops the notifications that setText itself raised.
    types.clear();
    const CodeBox b = ops();
    b.startStyling(0, 31);
    b.setStyling(2, 5);
    b.setLineState(1, 7);
    EXPECT_TRUE(types.empty());

    // The insert and its undo must give exactly two notifications: the insert by the user, then
    // the delete by undo.
    b.insertTextAt(1, "x");
    box->SendScintilla(QsciScintillaBase::SCI_UNDO);
    ASSERT_EQ(types.size(), 2u);
    EXPECT_TRUE(types[0] & QsciScintillaBase::SC_MOD_INSERTTEXT);
    EXPECT_TRUE(types[0] & QsciScintillaBase::SC_PERFORMED_USER);
    EXPECT_TRUE(types[1] & QsciScintillaBase::SC_MOD_DELETETEXT);
    EXPECT_TRUE(types[1] & QsciScintillaBase::SC_PERFORMED_UNDO);
}

}  // namespace
}  // namespace quillet

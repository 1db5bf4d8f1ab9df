// Random editing against the colouring: after every update each line carries
// the classifier's styles, user edits are normalised, colouring never changes
// the number of lines, and the caret stays on a character boundary.
#include <QString>
#include <random>

#include "support/box_fixture.h"
#include "support/utf8_chars.h"
#include "text/encoding.h"
#include "text/gbk_literal.h"

namespace quillet {
namespace {

using testing::utf8Chars;

// Each full-width punctuation mark at an index here has its ASCII counterpart at the same index of
// kAscii, so both curly quotes map to a plain double quote.
const std::vector<std::string> kFullWidth = {"“", "”", "，", "；", "（", "）"};
const std::vector<std::string> kAscii = {"\"", "\"", ",", ";", "(", ")"};

// Gives the ASCII counterpart of one whole character, found by a linear search of kFullWidth, or
// the character itself when it is not in that table.
std::string normalisedChar(const std::string& c) {
    for (std::size_t k = 0; k < kFullWidth.size(); ++k)
        if (c == kFullWidth[k]) return kAscii[k];
    return c;
}

// Drives an editor box through random edits and checks each result against oracle, a second
// SyntaxEditor that only tokenizes and classifies and has no box.
class ColouringProperty : public testing::BoxFixture {
  protected:
    // The styles a line must carry: its characters, normalised, through the
    // tokenizer and classifier of a separate editor, one style per character.
    std::string expectedStyles(const std::string& utf8Line) {
        // For example, "a中" gives chars {"a", "中"}, and gbkStart becomes {0, 1}, the offset in the
        // GBK text where each character begins.
        const auto chars = utf8Chars(utf8Line);
        Text normalised;
        std::vector<std::size_t> gbkStart;
        for (const auto& c : chars) {
            gbkStart.push_back(normalised.size());
            normalised += gbk(normalisedChar(c));
        }
        Text line = normalised;
        TokenList tokens;
        std::vector<StyleRun> runs;
        oracle.tokenizeLine(line, tokens);
        oracle.classifyTokens(tokens, runs);
        // One digit per GBK byte, taken from the run that covers that byte; the runs are laid end
        // to end in line order.
        std::string byteStyles;
        for (const auto& r : runs)
            byteStyles.append(r.text.size(), static_cast<char>('0' + r.style));
        // Each character takes the style of its first GBK byte, repeated once per UTF-8 byte, so
        // "a中" gives one digit for "a" and three for "中".
        std::string styles;
        for (std::size_t k = 0; k < chars.size(); ++k)
            styles.append(chars[k].size(), byteStyles.at(gbkStart[k]));
        return styles;
    }

    // userEditsOnly turns on the check that no full-width mark survives; run passes it as true
    // only when undo and redo are not in the mix.
    void checkInvariants(bool userEditsOnly, const std::string& step) {
        const CodeBox b = ops();
        const int lines = b.getLineCount();
        for (int line = 0; line < lines; ++line) {
            const std::string text = lineText(line);
            for (const auto& fw : kFullWidth) {
                if (userEditsOnly) {
                    ASSERT_EQ(text.find(fw), std::string::npos) << step << " line " << line;
                }
            }
            // The box's style string for the line must equal what the oracle gives for the same
            // text, byte for byte in UTF-8.
            ASSERT_EQ(lineStyles(line), expectedStyles(text)) << step << " line " << line;
        }
        // The caret may sit at the very end, one past the last byte, but never outside the text.
        const int caret = b.getCaretPosition();
        ASSERT_GE(caret, 0);
        ASSERT_LE(caret, b.textLength());
        if (caret < b.textLength()) {
            // A byte of the form 10xxxxxx continues a UTF-8 character, so the caret would be in
            // the middle of one; for a three-byte character the second and third bytes fail this
            // check.
            ASSERT_NE(b.textRange(caret, caret + 1)[0] & 0xC0, 0x80) << step;
        }
    }

    // A fixed seed makes a failing sequence repeat exactly; each step edits, settles, and then
    // checks every invariant.
    void run(unsigned seed, int steps, bool withUndo) {
        std::mt19937 random(seed);
        // Modulo gives a value from 0 to n - 1.
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        const QStringList pieces = {"a",  "x1", " ",  "(",  ")",  "foo(",  "\"",  "12.5", "//",
                                    "中", "文", "，", "；", "（", "）",    "“",   "”",    "≠",
                                    "=",  "*",  "/",  "$v", "\t", "echo ", "说。"};
        const std::vector<std::string> pastes = {"a，b\r\nfoo（1）；\r\n", "x\r\n\r\n“s”",
                                                 "/* c\r\n * d\r\n */\r\n"};
        for (int step = 0; step < steps; ++step) {
            const CodeBox b = ops();
            // Without undo, ops 0 to 6 are drawn: 0 to 2 type (three in seven), 3 backspace, 4
            // clear a range, and 5 to 6 paste. With undo, 7 is undo and 8 is redo.
            const int op = pick(withUndo ? 9 : 7);
            std::string what;
            if (op <= 2) {
                // Type at a random character boundary.
                const int chars = b.positionToCharIndex(b.textLength());
                b.gotoPosition(b.charIndexToPosition(pick(chars + 1)));
                const QString text = pieces[pick(static_cast<int>(pieces.size()))];
                what = "type " + text.toStdString();
                type(text);
            } else if (op == 3) {
                what = "backspace";
                box->SendScintilla(QsciScintillaBase::SCI_DELETEBACK);
            } else if (op == 4) {
                const int length = b.textLength();
                // Both ends are drawn on character boundaries. When they are equal the selection
                // is empty.
                const int from = b.charIndexToPosition(pick(b.positionToCharIndex(length) + 1));
                const int to = b.charIndexToPosition(pick(b.positionToCharIndex(length) + 1));
                b.setSelection(std::min(from, to), std::max(from, to));
                what = "clear selection";
                box->SendScintilla(QsciScintillaBase::SCI_CLEAR);
            } else if (op <= 6) {
                what = "paste";
                // Pasted text goes in with CR LF line ends and full-width marks, and replaces any
                // selection a previous step left.
                b.replaceSelection(pastes[static_cast<std::size_t>(pick(3))]);
            } else if (op == 7) {
                what = "undo";
                box->SendScintilla(QsciScintillaBase::SCI_UNDO);
            } else {
                what = "redo";
                box->SendScintilla(QsciScintillaBase::SCI_REDO);
            }
            // The line count is taken after the edit but before settle, so any line added or
            // removed by colouring or normalising fails here.
            const int linesBefore = b.getLineCount();
            settle();
            ASSERT_EQ(b.getLineCount(), linesBefore) << "step " << step << ": " << what;
            checkInvariants(!withUndo, "step " + std::to_string(step) + ": " + what);
        }
    }

    void SetUp() override {
        BoxFixture::SetUp();
        // Window 0 and an empty box id give the oracle its patterns without tying it to a box.
        oracle.attach(0, BoxId{});
    }

    SyntaxEditor oracle;
};

TEST_F(ColouringProperty, RandomUserEdits) {
    for (unsigned seed : {1u, 2u, 3u}) run(seed, 120, false);
}

TEST_F(ColouringProperty, RandomEditsWithUndoAndRedo) {
    for (unsigned seed : {11u, 12u, 13u}) run(seed, 120, true);
}

}  // namespace
}  // namespace quillet

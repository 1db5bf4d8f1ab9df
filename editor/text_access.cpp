/*
 * Moves text between the editor's GBK texts and the code box's UTF-8. Reading goes line by line
 * through utf8ToAnsi. Writing goes through ansiToUtf8 and then the box's selection, insert or
 * append calls.
 */
#include <algorithm>

#include "editor/syntax_editor.h"
#include "text/byte_search.h"
#include "text/encoding.h"

namespace quillet {

Text SyntaxEditor::getText() const {
    const CodeBox b = box();
    Text whole;
    const int lines = b.getLineCount();
    for (int i = 0; i < lines; ++i) {
        // Line by line, so a conversion never reaches into the next line.
        ByteSet line = textToBytes(b.getLineText(i));
        // The zero closes the line the same way ansiToUtf8's own output is closed.
        line.push_back(0);
        whole += utf8ToAnsi(line);
    }
    return whole;
}

void SyntaxEditor::replaceRange(const Text& text, int start, int end) {
    const Text utf8 = bytesToText(ansiToUtf8(text));
    const CodeBox b = box();
    b.setSelection(start, end);
    b.replaceSelection(utf8);
}

void SyntaxEditor::insertText(const Text& text, int position, bool atPosition) {
    if (text.empty()) return;
    ByteSet utf8 = ansiToUtf8(text);
    // A text that ends in CR LF loses exactly that one line end.
    const ByteSet crLfEnd{'\r', '\n', 0};
    // The UTF-8 form ends in a zero byte, so the last three bytes are checked against CR, LF,
    // zero. Cutting all three removes the terminator along with the line end.
    if (utf8.size() >= 3 && std::equal(crLfEnd.begin(), crLfEnd.end(), utf8.end() - 3)) {
        utf8.resize(utf8.size() - 3);
    }
    const Text piece = bytesToText(utf8);
    if (atPosition) {
        box().insertTextAt(position, piece);
    } else {
        box().addText(piece, -1);
    }
}

int SyntaxEditor::findInBytes(const ByteSet& haystack, const Text& text, int& start,
                              int& end) const {
    ByteSet needle = ansiToUtf8(text);
    needle.pop_back();  // the closing zero byte
    const auto bytes = [](const ByteSet& b) {
        return std::string_view(reinterpret_cast<const char*>(b.data()), b.size());
    };
    const std::optional<ByteRange> at = findForward(bytes(haystack), bytes(needle), 0, {});
    // The start is one-based: a match at byte 0 with a two-byte needle gives start 1 and end 3,
    // and no match gives start -1.
    start = at ? static_cast<int>(at->start) + 1 : -1;
    end = start + static_cast<int>(needle.size());
    return start;
}

}  // namespace quillet

/*
 * Watches key presses on one code box through a Qt event filter, and turns Enter and "}" into
 * engine messages. eventFilter lets through keys with modifiers other than Shift or keypad,
 * presses in read-only boxes and presses with several selections. It sends Enter to newLine and
 * "}" to closeBrace. Both read the caret's line back through CodeBox and wrap their edits in one
 * undo action.
 */
#include "app/auto_indent.h"

#include <QKeyEvent>
#include <string>

#include "app/box_send.h"
#include "app/code_style_edit.h"
#include "editor/code_box.h"

namespace quillet {

namespace {

using Sci = QsciScintillaBase;

constexpr std::string_view kLevel = "    ";

std::string range(const CodeStyleEdit& box, long start, long end) {
    return CodeBox(box.boxId()).textRange(static_cast<int>(start), static_cast<int>(end));
}

std::string leadingBlanks(std::string_view line) {
    const std::size_t n = line.find_first_not_of(" \t");
    // A line of blanks only gives npos, and then the whole line counts as indentation: "  \tx"
    // gives "  \t", and "   " gives "   ".
    return std::string(line.substr(0, n == std::string_view::npos ? line.size() : n));
}

bool isPlainKey(const QKeyEvent& key) {
    // Shift and keypad bits are masked off, so any Ctrl, Alt or Meta makes the key not plain and
    // sends it on to the engine untouched.
    return (key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier;
}

}  // namespace

AutoIndent::AutoIndent(CodeStyleEdit& box) : box_(box) {
    // The filter answers only for this box: eventFilter returns false for events of any other
    // object.
    box.installEventFilter(this);
}

bool AutoIndent::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &box_ || event->type() != QEvent::KeyPress) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // Returning false lets the event go on to the box, which handles the key itself.
    if (!isPlainKey(key) || boxSend(box_, Sci::SCI_GETREADONLY)) return false;
    // Several selections or a rectangle: leave the keys to the engine.
    if (boxSend(box_, Sci::SCI_GETSELECTIONS) != 1) return false;
    // Shift+Enter passes isPlainKey but is left to the engine here.
    if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
        !(key.modifiers() & Qt::ShiftModifier)) {
        newLine();
        return true;
    }
    // The typed text is compared, not the key code, so any layout that yields "}" counts;
    // closeBrace's false lets the engine insert the brace itself.
    if (key.text() == QStringLiteral("}")) return closeBrace();
    return false;
}

void AutoIndent::newLine() {
    const long caret = boxSend(box_, Sci::SCI_GETCURRENTPOS);
    const long line = boxSend(box_, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    const long lineStart =
        boxSend(box_, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long lineEnd =
        boxSend(box_, Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    const std::string before = range(box_, lineStart, caret);
    std::string indent = leadingBlanks(range(box_, lineStart, lineEnd));
    // With the caret inside the leading blanks, only those before it are carried: on "        x"
    // with the caret at column 4, indent is cut from 8 to 4.
    if (indent.size() > before.size()) indent.resize(before.size());
    const std::size_t last = before.find_last_not_of(" \t");
    // The last non-blank before the caret decides: on "if (x) {  " it is "{", so one level is
    // added, a tab if the indentation holds any tab, else four spaces.
    if (last != std::string::npos && before[last] == '{')
        indent += indent.find('\t') != std::string::npos ? std::string_view("\t") : kLevel;

    // Newline and indentation form one undo step, so a single undo removes both.
    boxSend(box_, Sci::SCI_BEGINUNDOACTION);
    boxSend(box_, Sci::SCI_NEWLINE);
    if (!indent.empty())
        boxSend(box_, Sci::SCI_REPLACESEL, 0, reinterpret_cast<long>(indent.c_str()));
    boxSend(box_, Sci::SCI_ENDUNDOACTION);
}

bool AutoIndent::closeBrace() {
    const long anchor = boxSend(box_, Sci::SCI_GETANCHOR);
    const long caret = boxSend(box_, Sci::SCI_GETCURRENTPOS);
    // With a selection, false lets the engine replace it with the brace as usual.
    if (anchor != caret) return false;
    const long line = boxSend(box_, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    const long lineStart =
        boxSend(box_, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const std::string before = range(box_, lineStart, caret);
    // Only when the caret has nothing but blanks before it; at column 0 there is no level to take
    // back.
    if (before.empty() || before.find_first_not_of(" \t") != std::string::npos) return false;

    // One level back: a tab, or up to four spaces.
    std::size_t drop = 1;
    // Trailing spaces drop up to four: "      " gives other npos, spaces 6, drop 4; "\t  " gives
    // other 0, spaces 2, drop 2. A tab at the end drops just that tab.
    if (before.back() == ' ') {
        const std::size_t other = before.find_last_not_of(' ');
        const std::size_t spaces =
            other == std::string::npos ? before.size() : before.size() - other - 1;
        drop = std::min(spaces, kLevel.size());
    }
    boxSend(box_, Sci::SCI_BEGINUNDOACTION);
    // Selecting the dropped blanks makes REPLACESEL swap them for the brace in one edit.
    boxSend(box_, Sci::SCI_SETSEL, static_cast<unsigned long>(caret - static_cast<long>(drop)),
            caret);
    boxSend(box_, Sci::SCI_REPLACESEL, 0, reinterpret_cast<long>("}"));
    boxSend(box_, Sci::SCI_ENDUNDOACTION);
    // True consumes the key, so the engine inserts no second brace.
    return true;
}

}  // namespace quillet

/*
 * Marks the build's error lines with a red marker in the line-number margin, and drops a line's
 * marker once text on it is inserted or deleted. Callers count lines from 1 and the engine from 0,
 * so every method subtracts one.
 */
#include "app/error_lines.h"

#include <algorithm>

#include "app/code_style_edit.h"
#include "editor/code_box.h"

namespace quillet {

ErrorLines::ErrorLines(CodeStyleEdit& box) : box_(box) {
    send(QsciScintillaBase::SCI_MARKERDEFINE, kMarker, QsciScintillaBase::SC_MARK_LEFTRECT);
    send(QsciScintillaBase::SCI_MARKERSETBACK, kMarker, 0x0000D0);  // red, as the engine spells it
    // The line-number margin shows it.
    const long mask = send(QsciScintillaBase::SCI_GETMARGINMASKN, 1);
    send(QsciScintillaBase::SCI_SETMARGINMASKN, 1, mask | (1L << kMarker));
    connect(&box, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int, int, int, int, int, int, int) {
                onEdit(position, type);
            });
}

long ErrorLines::send(unsigned int message, unsigned long wParam, long lParam) const {
    return box_.SendScintilla(message, wParam, lParam);
}

void ErrorLines::goTo(int line) {
    const CodeBox box(box_.boxId());
    const int last = std::max(box.getLineCount() - 1, 0);
    // Clamps a line given out of range: 0 or less goes to the first line, and goTo(10) in a
    // three-line text goes to the third.
    const int target = std::clamp(line - 1, 0, last);
    box.gotoPosition(box.positionFromLine(target));
    box.chooseCaretX();
    box_.setFocus(Qt::OtherFocusReason);
}

void ErrorLines::mark(const QList<int>& lines) {
    for (int line : lines)
        if (line >= 1)
            send(QsciScintillaBase::SCI_MARKERADD, static_cast<unsigned long>(line - 1), kMarker);
}

void ErrorLines::clearMarks() {
    send(QsciScintillaBase::SCI_MARKERDELETEALL, kMarker);
}

bool ErrorLines::isMarked(int line) const {
    if (line < 1) return false;
    const long markers =
        send(QsciScintillaBase::SCI_MARKERGET, static_cast<unsigned long>(line - 1));
    return (markers & (1L << kMarker)) != 0;
}

void ErrorLines::onEdit(int position, int type) {
    if ((type & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT)) == 0)
        return;
    const CodeBox box(box_.boxId());
    // Only the line holding the edit's start position loses its mark.
    const int line = box.lineFromPosition(position);
    send(QsciScintillaBase::SCI_MARKERDELETE, static_cast<unsigned long>(line), kMarker);
}

}  // namespace quillet

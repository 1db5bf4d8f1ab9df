/*
 * Moves the caret of a Scintilla-based box to a line by sending raw Scintilla messages, and asks
 * the user for that line through an integer input dialog. askAndGoToLine offers the caret's
 * current line as the default and hands the answer to goToLine.
 */
#include "app/go_to_line.h"

#include <QInputDialog>
#include <algorithm>
#include <climits>

#include "app/box_send.h"
#include "app/code_style_edit.h"

namespace quillet {

namespace {

using Sci = QsciScintillaBase;

}  // namespace

void goToLine(CodeStyleEdit& box, int line) {
    const long last = std::max(boxSend(box, Sci::SCI_GETLINECOUNT) - 1, 0L);
    const auto target = static_cast<unsigned long>(std::clamp<long>(line - 1, 0, last));
    boxSend(box, Sci::SCI_GOTOPOS,
            static_cast<unsigned long>(boxSend(box, Sci::SCI_GETLINEINDENTPOSITION, target)));
    boxSend(box, Sci::SCI_CHOOSECARETX);
    // Scrolling counts display lines, not document lines, so folded or wrapped text still centres.
    // With 40 lines on screen, the first visible line is 20 above the target, and never below 0.
    const long visible = boxSend(box, Sci::SCI_VISIBLEFROMDOCLINE, target);
    const long onScreen = boxSend(box, Sci::SCI_LINESONSCREEN);
    boxSend(box, Sci::SCI_SETFIRSTVISIBLELINE,
            static_cast<unsigned long>(std::max(visible - onScreen / 2, 0L)));
    box.setFocus(Qt::OtherFocusReason);
}

void askAndGoToLine(QWidget* parent, CodeStyleEdit& box) {
    const long caret = boxSend(box, Sci::SCI_GETCURRENTPOS);
    const long current =
        boxSend(box, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret)) + 1;
    const long count = boxSend(box, Sci::SCI_GETLINECOUNT);
    bool ok = false;
    const int line = QInputDialog::getInt(parent, QStringLiteral("转到行"),
                                          QStringLiteral("行号（1 - %1）：").arg(count),
                                          static_cast<int>(current), INT_MIN, INT_MAX, 1, &ok);
    if (ok) goToLine(box, line);
}

}  // namespace quillet

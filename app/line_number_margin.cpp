/*
 * Sizes a Scintilla line-number margin to fit the digits of the line count at the current zoom. It
 * refits when a change adds or removes lines or when the zoom changes. The width the margin had at
 * construction is the lower bound.
 */
#include "app/line_number_margin.h"

#include <algorithm>
#include <string>

#include "app/box_send.h"
#include "app/code_style_edit.h"

namespace quillet {

namespace {

using Sci = QsciScintillaBase;

// Counts decimal digits, giving 1 for 0 through 9: 1234 gives 4.
int digitsOf(long n) {
    int digits = 1;
    for (; n >= 10; n /= 10) ++digits;
    return digits;
}

}  // namespace

LineNumberMargin::LineNumberMargin(CodeStyleEdit& box, int margin)
    : box_(box),
      margin_(margin),
      least_(static_cast<int>(
          boxSend(box, Sci::SCI_GETMARGINWIDTHN, static_cast<unsigned long>(margin)))) {
    connect(&box, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int, int, const char*, int, int linesAdded, int, int, int, int, int) {
                if (linesAdded != 0) fit();
            });
    connect(&box, &QsciScintillaBase::SCN_ZOOM, this, [this] { fit(); });
    fit();
}

void LineNumberMargin::fit() {
    const int digits = digitsOf(boxSend(box_, Sci::SCI_GETLINECOUNT));
    const int zoom = static_cast<int>(boxSend(box_, Sci::SCI_GETZOOM));
    // Only a change in digit count or zoom needs a new width, so most edits return here. digitsOf
    // is at least 1, so the zero start value of digits_ makes the first call measure.
    if (digits == digits_ && zoom == zoom_) return;
    digits_ = digits;
    zoom_ = zoom;
    // Room for the number and a little on each side of it.
    const std::string widest = "_" + std::string(static_cast<std::size_t>(digits), '9');
    const long text = boxSend(box_, Sci::SCI_TEXTWIDTH, Sci::STYLE_LINENUMBER,
                              reinterpret_cast<long>(widest.c_str()));
    boxSend(box_, Sci::SCI_SETMARGINWIDTHN, static_cast<unsigned long>(margin_),
            std::max<long>(least_, text));
}

}  // namespace quillet

#include "app/brace_highlight.h"

#include "app/box_send.h"
#include "app/code_style_edit.h"

namespace quillet {

namespace {

using Sci = QsciScintillaBase;

bool isBrace(long c) {
    switch (c) {
        case '(':
        case ')':
        case '[':
        case ']':
        case '{':
        case '}':
            return true;
        default:
            return false;
    }
}

// The lit brace is drawn in the brace style's font: give it the font of the
// brace's own style, so the text keeps its widths.
// Answers the style taken, so a caller can skip setting the same again: a
// style change makes the engine measure the text anew.
long takeFontOf(const CodeStyleEdit& box, long style, int braceStyle) {
    char font[256] = {};
    if (boxSend(box, Sci::SCI_STYLEGETFONT, static_cast<unsigned long>(style)) >=
        static_cast<long>(sizeof font))
        return -1;
    boxSend(box, Sci::SCI_STYLEGETFONT, static_cast<unsigned long>(style),
            reinterpret_cast<long>(font));
    boxSend(box, Sci::SCI_STYLESETFONT, static_cast<unsigned long>(braceStyle),
            reinterpret_cast<long>(font));
    boxSend(box, Sci::SCI_STYLESETSIZE, static_cast<unsigned long>(braceStyle),
            boxSend(box, Sci::SCI_STYLEGETSIZE, static_cast<unsigned long>(style)));
    return style;
}

}  // namespace

BraceHighlight::BraceHighlight(CodeStyleEdit& box) : box_(box) {
    boxSend(box, Sci::SCI_STYLESETFORE, Sci::STYLE_BRACELIGHT, 0x000000);
    boxSend(box, Sci::SCI_STYLESETBACK, Sci::STYLE_BRACELIGHT, 0x99E6FF);  // light yellow
    boxSend(box, Sci::SCI_STYLESETFORE, Sci::STYLE_BRACEBAD, 0xFFFFFF);
    boxSend(box, Sci::SCI_STYLESETBACK, Sci::STYLE_BRACEBAD, 0x2020D0);  // red
    connect(&box, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { update(); });
}

void BraceHighlight::update() {
    const long caret = boxSend(box_, Sci::SCI_GETCURRENTPOS);
    // The brace after the caret first, then the one before it.
    long at = -1;
    if (isBrace(boxSend(box_, Sci::SCI_GETCHARAT, static_cast<unsigned long>(caret)))) {
        at = caret;
    } else if (caret > 0 &&
               isBrace(boxSend(box_, Sci::SCI_GETCHARAT, static_cast<unsigned long>(caret - 1)))) {
        at = caret - 1;
    }
    if (at < 0) {
        boxSend(box_, Sci::SCI_BRACEHIGHLIGHT, static_cast<unsigned long>(-1), -1);
        return;
    }
    const long partner = boxSend(box_, Sci::SCI_BRACEMATCH, static_cast<unsigned long>(at), 0);
    const long style = boxSend(box_, Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(at));
    if (style != fontFrom_) {
        fontFrom_ = takeFontOf(box_, style, Sci::STYLE_BRACELIGHT);
        takeFontOf(box_, style, Sci::STYLE_BRACEBAD);
    }
    if (partner < 0) {
        boxSend(box_, Sci::SCI_BRACEBADLIGHT, static_cast<unsigned long>(at));
    } else {
        boxSend(box_, Sci::SCI_BRACEHIGHLIGHT, static_cast<unsigned long>(at), partner);
    }
}

}  // namespace quillet

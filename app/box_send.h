#pragma once

#include <Qsci/qsciscintillabase.h>

namespace quillet {

// One engine message to a box. SendScintilla's overloads are ambiguous for
// plain integers; this one entry takes fixed types.
inline long boxSend(const QsciScintillaBase& box, unsigned int message, unsigned long wParam = 0,
                    long lParam = 0) {
    return box.SendScintilla(message, wParam, lParam);
}

}  // namespace quillet

#pragma once

class QWidget;

namespace quillet {

class CodeStyleEdit;

// Puts the caret on a line (from 1, as the margin counts; out of range means
// the nearest line), at its first non-blank character, with the line in the
// middle of the box.
void goToLine(CodeStyleEdit& box, int line);

// "转到行": asks for the line number and goes there; a cancelled question
// changes nothing.
void askAndGoToLine(QWidget* parent, CodeStyleEdit& box);

}  // namespace quillet

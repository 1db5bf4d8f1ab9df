#pragma once

class QsciScintillaBase;

namespace quillet {

// The box library turns byte positions into character offsets for its
// accessible text (on every edit and every screen update) by counting the
// characters from the start of the document, which makes typing at the end
// of a long document slow. This program answers those two conversions, when
// they start at 0, from the engine's UTF-32 line character index instead:
// O(log lines + line length), the same answers.

// Whether the library's own conversions reach that answer. Checked once, on
// the first call, with a box of its own; a box allocates the index only
// when this holds.
bool charOffsetsFromIndex();

// Gives the box the line character index that the answers come from.
void allocateCharIndex(QsciScintillaBase& box);

// How many conversions the index has answered so far.
unsigned long charOffsetsAnswered();

}  // namespace quillet

#pragma once

#include <string_view>

namespace quillet {

// What the comment, string and number patterns that attach creates answer,
// read straight off the bytes. They hold for well-formed GBK text alone,
// where no byte of a double-byte character can be mistaken for ASCII; a
// test proves them equal to the patterns on real code and on random lines.

// Every byte from 0x80 up starts a character of two bytes with a proper
// second byte, and there is no line end that '.' would stop at.
bool isPlainGbk(std::string_view text);

// "//" or "*/" anywhere.
bool commentRule(std::string_view text);
// Two double quotes anywhere.
bool stringRule(std::string_view text);
// Decimal digits, at most one '.', and a digit at the end.
bool numberRule(std::string_view text);

}  // namespace quillet

#pragma once

#include <string>
#include <string_view>

namespace quillet {

enum class Severity { None, Error, Warning };

// What one line of PHP's or the compiler's output says about a place in a
// script. Recognised: "[PHP ]KIND:  TEXT in FILE on line N", "... in FILE:N"
// (an uncaught exception), stack frames "#K FILE(N): CALL", "thrown in FILE
// on line N", and the compiler's "Errors parsing FILE".
struct PhpMessage {
    Severity severity = Severity::None;  // from the line's own "KIND:" prefix
    // A line that belongs to the message before it: "Stack trace:", a stack
    // frame, "thrown in ...", "Next ...".
    bool continuation = false;
    std::string file;  // as the line spells it; empty when it names none
    int line = 0;      // from 1; 0 when the line names none
};

PhpMessage readPhpMessage(std::string_view text);

}  // namespace quillet

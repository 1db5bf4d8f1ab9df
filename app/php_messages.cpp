/*
 * Reads one line of PHP's command-line output and tells whether it starts a message, and with
 * which severity, or continues one, and which file and line it names. readPhpMessage trims the
 * line, drops a "PHP " prefix and matches it against the level names in kKinds, then against the
 * compiler's and the stack trace's forms. readPlace and readFrame take the file and line from the
 * end of the text.
 */
#include "app/php_messages.h"

#include <array>
#include <charconv>

namespace quillet {
namespace {

struct Kind {
    std::string_view name;
    Severity severity;
};

// PHP's names for its error levels, as its messages begin.
constexpr std::array<Kind, 8> kKinds = {{
    {"Parse error", Severity::Error},
    {"Fatal error", Severity::Error},
    {"Recoverable fatal error", Severity::Error},
    {"Unknown error", Severity::Error},
    {"Warning", Severity::Warning},
    {"Notice", Severity::Warning},
    {"Deprecated", Severity::Warning},
    {"Strict Standards", Severity::Warning},
}};

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The number that ends `text`, and where its digits begin; 0 when none.
int trailingNumber(std::string_view text, std::size_t& digitsAt) {
    std::size_t at = text.size();
    while (at > 0 && text[at - 1] >= '0' && text[at - 1] <= '9') --at;
    // Nine digits at most, so the value always fits an int: 999999999 is below 2^31.
    if (at == text.size() || text.size() - at > 9) return 0;
    int value = 0;
    std::from_chars(text.data() + at, text.data() + text.size(), value);
    digitsAt = at;
    return value;
}

// "... in FILE on line N" or "... in FILE:N", the file after the last " in ".
void readPlace(std::string_view text, PhpMessage& message) {
    std::size_t digitsAt = 0;
    const int number = trailingNumber(text, digitsAt);
    if (number <= 0) return;
    std::string_view head = text.substr(0, digitsAt);
    constexpr std::string_view kOnLine = " on line ";
    if (endsWith(head, kOnLine)) {
        head.remove_suffix(kOnLine.size());
    } else if (endsWith(head, ":")) {
        head.remove_suffix(1);
    } else {
        return;
    }
    constexpr std::string_view kIn = " in ";
    std::size_t in = head.rfind(kIn);
    std::size_t fileAt = in == std::string_view::npos ? 0 : in + kIn.size();
    if (in == std::string_view::npos) {
        if (!startsWith(head, "in ")) return;  // "thrown" trimmed to "in FILE ..."
        fileAt = 3;
    }
    // A head ending in " in " leaves an empty file part, which names no place.
    if (fileAt >= head.size()) return;
    message.file = std::string(head.substr(fileAt));
    message.line = number;
}

// "#K FILE(N): CALL"; "#K {main}" names no place.
void readFrame(std::string_view text, PhpMessage& message) {
    const std::size_t space = text.find(' ');
    const std::size_t close = text.find("): ");
    // The place lies between the first space and the first "): "; a "): " before that space means
    // the line is no frame.
    if (space == std::string_view::npos || close == std::string_view::npos || close < space) return;
    const std::string_view place = text.substr(space + 1, close - space - 1);
    const std::size_t open = place.rfind('(');
    // The last "(" splits the file from the line, so parentheses inside a file name stay in the
    // file; "#0 /a/b.php(12): f()" gives "/a/b.php" and 12.
    if (open == std::string_view::npos || open == 0) return;
    const std::string_view digits = place.substr(open + 1);
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // All of the text after "(" must be digits and the number must be above 0, or the frame names
    // no place.
    if (error != std::errc() || end != digits.data() + digits.size() || number <= 0) return;
    message.file = std::string(place.substr(0, open));
    message.line = number;
}

}  // namespace

PhpMessage readPhpMessage(std::string_view text) {
    PhpMessage message;
    text = trimmed(text);
    std::string_view body = startsWith(text, "PHP ") ? text.substr(4) : text;
    for (const Kind& kind : kKinds) {
        // The level name must be followed at once by ":", so a line that only begins with a
        // level's word is not taken as a message.
        if (startsWith(body, kind.name) && startsWith(body.substr(kind.name.size()), ":")) {
            message.severity = kind.severity;
            readPlace(body, message);
            return message;
        }
    }
    constexpr std::string_view kErrorsParsing = "Errors parsing ";
    // Matched on the text with any "PHP " prefix kept; everything after the prefix is the file,
    // and no line is set.
    if (startsWith(text, kErrorsParsing)) {
        message.severity = Severity::Error;
        message.file = std::string(text.substr(kErrorsParsing.size()));
        return message;
    }
    // Names no file, so only the severity is set.
    if (startsWith(text, "Could not open input file: ")) {
        message.severity = Severity::Error;
        return message;
    }
    if (text == "Stack trace:") {
        message.continuation = true;
    } else if (startsWith(text, "#") && text.size() > 1 && text[1] >= '0' && text[1] <= '9') {
        message.continuation = true;
        readFrame(text, message);
    } else if (startsWith(text, "thrown in ") || startsWith(text, "Next ")) {
        message.continuation = true;
        // "thrown in FILE ..." loses "thrown ", so readPlace sees "in FILE ..." with no space
        // before "in"; a "Next ..." line is read whole.
        readPlace(startsWith(text, "thrown ") ? text.substr(7) : text, message);
    }
    return message;
}

}  // namespace quillet

/*
 * Answers the comment, string and number tests by scanning bytes, and checks the GBK shape those
 * answers rely on.
 */
#include "editor/token_rules.h"

#include <algorithm>

namespace quillet {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool isPlainGbk(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == '\r' || b == '\n') return false;
        if (b < 0x80) continue;
        // A lead byte of 0x80 or 0xFF, or one with no byte after it, cannot start a two-byte
        // character.
        if (b == 0x80 || b == 0xFF || i + 1 == text.size()) return false;
        const auto trail = static_cast<unsigned char>(text[++i]);
        if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
    }
    return true;
}

bool commentRule(std::string_view text) {
    for (std::size_t at = text.find('/', 1); at != std::string_view::npos;
         at = text.find('/', at + 1)) {
        if (text[at - 1] == '/' || text[at - 1] == '*') return true;
    }
    return false;
}

bool stringRule(std::string_view text) {
    const std::size_t first = text.find('"');
    return first != std::string_view::npos && text.find('"', first + 1) != std::string_view::npos;
}

bool numberRule(std::string_view text) {
    if (text.empty() || !isDigit(text.back())) return false;
    const std::string_view head = text.substr(0, text.size() - 1);
    const std::size_t point = head.find('.');
    const auto digits = [](std::string_view s) { return std::all_of(s.begin(), s.end(), isDigit); };
    if (point == std::string_view::npos) return digits(head);
    // The '.' must sit just before the final digit. "12.5" has head "12." and passes, while "1.25"
    // has its point inside the head and fails.
    return point + 1 == head.size() && digits(head.substr(0, point));
}

}  // namespace quillet

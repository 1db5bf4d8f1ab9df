#pragma once

#include <string>
#include <vector>

#include "text/utf8_codec.h"

namespace quillet::testing {

// A UTF-8 text cut into its characters, as keys type them one by one.
inline std::vector<std::string> utf8Chars(const std::string& s) {
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<std::uint8_t>(s[i]);
        const std::size_t n = lead < 0x80 ? 1 : 1 + utf8::continuationCount(lead);
        chars.push_back(s.substr(i, n));
        i += n;
    }
    return chars;
}

}  // namespace quillet::testing

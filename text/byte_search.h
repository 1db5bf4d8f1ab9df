#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace quillet {

// How a needle matches: letters A-Z fold to a-z unless matchCase (GBK and
// UTF-8 text has no case); wholeWord wants no name byte on either side, name
// bytes being what a PHP name is made of (ASCII letters, digits, "_", and
// every byte of a non-ASCII character).
struct SearchOptions {
    bool matchCase = true;
    bool wholeWord = false;
};

struct ByteRange {
    std::size_t start = 0;
    std::size_t end = 0;

    bool operator==(const ByteRange&) const = default;
};

// The first match that starts at or after from.
std::optional<ByteRange> findForward(std::string_view haystack, std::string_view needle,
                                     std::size_t from, SearchOptions options);

// The last match that ends at or before before.
std::optional<ByteRange> findBackward(std::string_view haystack, std::string_view needle,
                                      std::size_t before, SearchOptions options);

}  // namespace quillet

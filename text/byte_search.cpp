/*
 * Finds a byte string in a byte text, either forward from an offset or backward before one, and
 * returns a half-open byte range. Matching can fold ASCII letters and can require a whole word.
 * Bytes 0x80 and above count as name bytes, so multibyte characters join words. Both directions
 * step past any candidate that fails the whole-word test and try the next one.
 */
#include "text/byte_search.h"

#include <algorithm>
#include <functional>

namespace quillet {

namespace {

char foldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isNameByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') ||
           (u >= 'a' && u <= 'z') || u == '_';
}

bool standsAlone(std::string_view haystack, ByteRange r) {
    const bool openBefore = r.start == 0 || !isNameByte(haystack[r.start - 1]);
    const bool openAfter = r.end == haystack.size() || !isNameByte(haystack[r.end]);
    return openBefore && openAfter;
}

bool sameByte(char a, char b) {
    return a == b;
}

bool sameFolded(char a, char b) {
    return foldAscii(a) == foldAscii(b);
}

}  // namespace

std::optional<ByteRange> findForward(std::string_view haystack, std::string_view needle,
                                     std::size_t from, SearchOptions options) {
    // An empty needle matches nothing, and from may equal the size, in which case nothing is
    // found.
    if (needle.empty() || from > haystack.size()) return std::nullopt;
    const std::boyer_moore_horspool_searcher exact(needle.begin(), needle.end());
    auto at = haystack.begin() + static_cast<std::ptrdiff_t>(from);
    while (true) {
        at = options.matchCase
                 ? std::search(at, haystack.end(), exact)
                 : std::search(at, haystack.end(), needle.begin(), needle.end(), sameFolded);
        if (at == haystack.end()) return std::nullopt;
        const auto start = static_cast<std::size_t>(at - haystack.begin());
        const ByteRange r{start, start + needle.size()};
        if (!options.wholeWord || standsAlone(haystack, r)) return r;
        // Step one byte past a candidate that fails the whole-word test, so later and overlapping
        // occurrences are still tried.
        ++at;
    }
}

std::optional<ByteRange> findBackward(std::string_view haystack, std::string_view needle,
                                      std::size_t before, SearchOptions options) {
    if (needle.empty()) return std::nullopt;
    // Clamping makes any bound past the end search the whole text, so 99 acts like the text's
    // size.
    before = std::min(before, haystack.size());
    const auto equal = options.matchCase ? sameByte : sameFolded;
    // Tries each end from the bound down to the needle's length, so start never wraps; for "abab"
    // with "ab" before 3, end 3 fails on "ba" and end 2 gives {0, 2}.
    for (std::size_t end = before; end >= needle.size(); --end) {
        const std::size_t start = end - needle.size();
        const auto at = haystack.begin() + static_cast<std::ptrdiff_t>(start);
        if (!std::equal(needle.begin(), needle.end(), at, equal)) continue;
        const ByteRange r{start, end};
        if (!options.wholeWord || standsAlone(haystack, r)) return r;
    }
    return std::nullopt;
}

}  // namespace quillet

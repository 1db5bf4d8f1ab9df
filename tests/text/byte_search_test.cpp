#include <gtest/gtest.h>

#include "text/byte_search.h"

namespace quillet {
namespace {

TEST(ByteSearch, ForwardAndBackwardWithEachOption) {
    const std::string_view text = "Foo foo_bar FOO 中文foo foo";
    struct Case {
        std::string_view needle;
        SearchOptions options;
        std::size_t from;
        std::optional<std::size_t> forward;   // start of the first match at or after from
        std::optional<std::size_t> backward;  // start of the last match ending before from
    } cases[] = {
        {"foo", {true, false}, 0, 4, std::nullopt},
        {"foo", {true, false}, 8, 22, 4},
        {"foo", {false, false}, 0, 0, std::nullopt},
        {"foo", {false, false}, 15, 22, 12},
        // A whole word has no name byte beside it; Chinese characters count as name bytes.
        {"foo", {true, true}, 0, 26, std::nullopt},
        {"foo", {false, true}, 3, 12, 0},
        {"中文", {true, true}, 0, std::nullopt, std::nullopt},
        {"中文", {true, false}, 0, 16, std::nullopt},
        {"", {true, false}, 0, std::nullopt, std::nullopt},
        {"x", {true, false}, 99, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto f = findForward(text, c.needle, c.from, c.options);
        EXPECT_EQ(f ? std::optional(f->start) : std::nullopt, c.forward)
            << c.needle << " " << c.from;
        if (f) {
            EXPECT_EQ(f->end, f->start + c.needle.size());
        }
        const auto b = findBackward(text, c.needle, c.from, c.options);
        EXPECT_EQ(b ? std::optional(b->start) : std::nullopt, c.backward)
            << c.needle << " " << c.from;
    }
}

TEST(ByteSearch, CaseFoldingTouchesAsciiLettersOnly) {
    // "Ä" and "ä" differ in UTF-8 and stay different; "[" is not a folded "{".
    EXPECT_FALSE(findForward("\xC3\x84", "\xC3\xA4", 0, {false, false}));
    EXPECT_FALSE(findForward("[", "{", 0, {false, false}));
    EXPECT_TRUE(findForward("ABC", "abc", 0, {false, false}));
}

TEST(ByteSearch, MatchesAtTheVeryEnds) {
    EXPECT_EQ(findForward("ab", "ab", 0, {true, true}), (ByteRange{0, 2}));
    EXPECT_EQ(findBackward("ab", "ab", 2, {true, true}), (ByteRange{0, 2}));
    EXPECT_EQ(findBackward("abab", "ab", 3, {}), (ByteRange{0, 2}));
}

}  // namespace
}  // namespace quillet

// ECMAScript corners beyond the recorded answers, each checked against an
// ECMAScript engine: the whole match list of a global search.
#include "text/regex_engine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quillet {
namespace {

struct Corner {
    std::u16string pattern;
    std::u16string subject;
    bool ignoreCase;
    std::vector<MatchSpan> matches;
};

TEST(RegexEngine, EcmaScriptCorners) {
    const Corner corners[] = {
        // A repeated reference to a group that is unset matches empty.
        {u"(b)|^\\1+$", u"", false, {{0, 0}}},
        {u"(b)|^\\1{2,}?$", u"", false, {{0, 0}}},
        // Case-blind references compare canonical forms: σ and Σ agree, ſ
        // and s do not (no non-ASCII unit folds onto ASCII), nor ß and ẞ.
        {u"(.)\\1", u"x\u03a3\u03c3", true, {{1, 3}}},
        {u"(.)\\1", u"\u017fs", true, {}},
        {u"(.)\\1", u"s\u017f", true, {}},
        {u"(.)\\1", u"\u00df\u1e9e", true, {}},
        {u"(..)\\1", u"aBAb", true, {{0, 4}}},
        {u"(a)\\1", u"aA", false, {}},
        {u"\\u212a", u"k", true, {}},
        {u"k", u"\u212a", true, {}},
        {u"[a-z]", u"\u017f", true, {}},
        {u"\u00b5", u"\u03bc\u039c", true, {{0, 1}, {1, 2}}},
        // A repeated lookahead: skipped with a minimum of 0, run once otherwise.
        {u"(?=(a))*\\1b", u"ab", false, {{1, 2}}},
        {u"(?=(a)){2}\\1", u"a", false, {{0, 1}}},
        // An iteration that matches nothing is refused, so the loop tries
        // the alternative that advances.
        {u"(?:|a)*", u"a", false, {{0, 1}, {1, 1}}},
        {u"(?:a|\\b)*?c", u"ac", false, {{0, 2}}},
        {u"(?:a?)*?b", u"aab", false, {{0, 3}}},
        // Annex B escapes.
        {u"\\c1", u"\\c1", false, {{0, 3}}},
        {u"[\\c1]", u"\u0011", false, {{0, 1}}},
        {u"\\12", u"\n", false, {{0, 1}}},
        {u"\\400", u" 0", false, {{0, 2}}},
        {u"[\\d-z]+", u"5-z", false, {{0, 3}}},
        {u"\\u{2}", u"uu", false, {{0, 2}}},
        {u"a{,2}", u"a{,2}", false, {{0, 5}}},
        {u"\\k", u"k", false, {{0, 1}}},
        {u"(?<n>a)\\k<n>", u"aa", false, {{0, 2}}},
        // Code units, not code points: the dot takes half a surrogate pair.
        {u".", u"\U0001F600", false, {{0, 1}, {1, 2}}},
        {u"^\\s+$", u"\u3000\u00a0\ufeff", false, {{0, 3}}},
        // \w and \b are ASCII, ignoring case or not; $ is the very end.
        {u"\\w", u"\u00e9", true, {}},
        {u"\\b\u00e9", u" \u00e9", false, {}},
        {u"a$", u"a\n", false, {}},
    };
    for (const Corner& c : corners) {
        RegexEngine engine(c.pattern, c.ignoreCase, true);
        ASSERT_TRUE(engine.compiled());
        std::optional<MatchList> list = engine.execute(c.subject);
        ASSERT_TRUE(list);
        std::vector<MatchSpan> got;
        for (int i = 0; i < list->count(); ++i) got.push_back(list->at(i)->spans[0]);
        EXPECT_EQ(got, c.matches) << std::string(c.pattern.begin(), c.pattern.end());
    }
}

TEST(RegexEngine, PatternsEcmaScriptRejects) {
    for (const std::u16string pattern : {
             u"a{2,1}",
             u"a**",
             u"+a",
             u"{1}",
             u"a|{2,}",
             u"a{1}{2}",
             u"(?<=a)*",
             u"^*",
             u"(",
             u")",
             u"[b-a]",
             u"\\",
             u"(?x)",
             u"(?<n>a)(?<n>b)",
             u"(?<n>a)\\k<m>",
             u"(?<n>a)\\k",
             u"[",
         }) {
        EXPECT_FALSE(RegexEngine(pattern, false, true).compiled())
            << std::string(pattern.begin(), pattern.end());
    }
    // ECMAScript takes counts above 65535; the engine cannot, so the
    // pattern is refused rather than changed in meaning.
    EXPECT_FALSE(RegexEngine(u"a{65536}", false, true).compiled());
    EXPECT_TRUE(RegexEngine(u"a{65535}", false, true).compiled());
}

std::u16string as(int count, std::u16string_view tail) {
    return std::u16string(static_cast<std::size_t>(count), u'a') + std::u16string(tail);
}

// Backtracking over (a*)* takes time exponential in the run of a's. Where it
// runs out of steps, an automaton finds where the first match starts (when
// the pattern has no back-reference), so the answer is still ECMAScript's.
TEST(RegexEngine, ExponentialBacktrackingStillAnswers) {
    RegexEngine engine(u"(a*)*b|c", false, true);
    for (const int count : {20, 40}) {
        EXPECT_EQ(engine.test(as(count, u"c")), true) << count;
        std::optional<MatchList> list = engine.execute(as(count, u"c"));
        ASSERT_TRUE(list) << count;
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->at(0)->spans[0], (MatchSpan{count, count + 1}));
        EXPECT_EQ(list->at(0)->spans[1], MatchSpan{});
    }
    EXPECT_EQ(engine.test(as(40, u"")), false);
    std::optional<MatchList> none = engine.execute(as(40, u""));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->count(), 0);
}

// With a back-reference only backtracking can answer: within its limit of
// steps (here beyond the engine's default one) it does, and beyond it the
// search fails rather than answering "no match".
TEST(RegexEngine, BacktrackingLimitFailsTheSearch) {
    RegexEngine engine(u"(a*)*\\1b|c", false, true);
    EXPECT_EQ(engine.test(as(22, u"c")), true);
    std::optional<MatchList> within = engine.execute(as(22, u"c"));
    ASSERT_TRUE(within);
    ASSERT_EQ(within->count(), 1);
    EXPECT_EQ(within->at(0)->spans[0], (MatchSpan{22, 23}));

    EXPECT_EQ(engine.test(as(30, u"c")), std::nullopt);
    EXPECT_EQ(engine.execute(as(30, u"c")), std::nullopt);
    // The next search is unharmed.
    EXPECT_EQ(engine.test(u"xc"), true);
}

std::u16string nested(int depth, std::u16string_view open, std::u16string_view inner,
                      std::u16string_view close) {
    std::u16string out;
    for (int i = 0; i < depth; ++i) out += open;
    out += inner;
    for (int i = 0; i < depth; ++i) out += close;
    return out;
}

// The parser recurses once per group: fifty levels are taken (each
// repeated group may become two levels in the engine), deeper nesting is
// refused as malformed instead of running out of stack.
TEST(RegexEngine, NestingDepthIsBounded) {
    RegexEngine deepest(nested(50, u"(", u"a", u")*"), false, true);
    ASSERT_TRUE(deepest.compiled());
    EXPECT_EQ(deepest.groupCount(), 50);
    EXPECT_EQ(deepest.test(u"baa"), true);
    EXPECT_TRUE(RegexEngine(nested(49, u"(?:", u"(?=a)", u")?"), true, true).compiled());

    EXPECT_FALSE(RegexEngine(nested(51, u"(", u"a", u")"), false, true).compiled());
    EXPECT_FALSE(RegexEngine(nested(51, u"(?:", u"", u")"), false, true).compiled());
    // What once overflowed the stack: open groups that never close.
    EXPECT_FALSE(RegexEngine(std::u16string(150, u'('), false, true).compiled());
    EXPECT_FALSE(RegexEngine(std::u16string(100000, u'('), false, true).compiled());
}

}  // namespace
}  // namespace quillet

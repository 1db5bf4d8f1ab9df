// The six token tests, the line tokenizer and the classifier, on an editor
// whose patterns are in place (no box needed for these).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <set>

#include "editor/syntax_editor.h"
#include "editor/token_patterns.h"
#include "editor/token_rules.h"
#include "text/gbk_literal.h"

namespace quillet {
namespace {

class TokenRules : public ::testing::Test {
  protected:
    // Attaching with no box puts the patterns in place, which is all the token tests need.
    void SetUp() override { e.attach(0, BoxId{}); }

    TokenList tokens(const std::string& utf8Line) {
        Text line = gbk(utf8Line);
        // The list starts with a token already in it, so a match shows that tokenizeLine drops old
        // content. The line is taken by reference and comes back normalised.
        TokenList list{"left over"};
        e.tokenizeLine(line, list);
        return list;
    }
    std::vector<int> styles(const TokenList& list) {
        std::vector<StyleRun> runs;
        e.classifyTokens(list, runs);
        std::vector<int> out;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            // The runs come one per token, in token order, with the token's text.
            EXPECT_EQ(runs[i].text, list[i]);
            out.push_back(runs[i].style);
        }
        return out;
    }

    SyntaxEditor e;
};

TEST_F(TokenRules, PatternTests) {
    struct Case {
        const char* text;
        bool delimiter, comment, string, number;
    } cases[] = {
        {" ", true, false, false, false},        {"\t", true, false, false, false},
        {"(", true, false, false, false},        {"≠", true, false, false, false},
        {"＝", true, false, false, false},       {"－", true, false, false, false},
        {"　", true, false, false, false},       {"a b", true, false, false, false},
        {"a", false, false, false, false},       {";", false, false, false, false},
        {".", false, false, false, false},       {"\"", false, false, false, false},
        {"；", false, false, false, false},      {"，", false, false, false, false},
        {"// note", true, true, false, false},   {"x = 1; // y", true, true, false, false},
        {"a */", true, true, false, false},      {"\"a//b\"", true, true, true, false},
        {"/* a", true, false, false, false},     {"/", true, false, false, false},
        {"a / b", true, false, false, false},    {"\"a\"", false, false, true, false},
        {"x\"a b\";", true, false, true, false}, {"0", false, false, false, true},
        {"42", false, false, false, true},       {"12.5", false, false, false, true},
        {".5", false, false, false, true},       {"3.14", false, false, false, false},
        {"5.", false, false, false, false},      {"1;", false, false, false, false},
        {"-1", true, false, false, false},       {"", false, false, false, false},
        {"１", false, false, false, false},      {"1.2.3", false, false, false, false},
    };
    for (const auto& c : cases) {
        const Text t = gbk(c.text);
        EXPECT_EQ(e.isDelimiter(t), c.delimiter) << c.text;
        EXPECT_EQ(e.isComment(t), c.comment) << c.text;
        EXPECT_EQ(e.isString(t), c.string) << c.text;
        EXPECT_EQ(e.isNumber(t), c.number) << c.text;
        // Every text counts as blank, even "a" and the empty text, since \s* matches nothing at
        // all and the test searches anywhere.
        EXPECT_TRUE(e.isBlank(t)) << c.text;
    }
}

TEST_F(TokenRules, FollowedByParen) {
    // A blank token in between gives false, an index at or past the end gives false, and a
    // negative index scans from token 0.
    EXPECT_TRUE(e.isFollowedByParen(1, {"foo", "(", ")"}));
    EXPECT_FALSE(e.isFollowedByParen(1, {"foo", " ", "("}));
    EXPECT_TRUE(e.isFollowedByParen(1, {"a", "b", "("}));
    EXPECT_FALSE(e.isFollowedByParen(3, {"a", "b", "("}));
    EXPECT_FALSE(e.isFollowedByParen(1, {"a"}));
    EXPECT_TRUE(e.isFollowedByParen(-4, {"("}));  // the scan starts at the first token
}

TEST_F(TokenRules, Tokenizer) {
    struct Case {
        const char* line;
        TokenList expected;
        const char* normalised;
    } cases[] = {
        {"", {}, ""},
        {"\r\n", {}, ""},
        {"foo(1, 2);\r\n", {"foo", "(", "1", ",", " ", "2", ")", ";"}, "foo(1, 2);"},
        {"echo “hi”；", {"echo", " ", "\"hi\";"}, "echo \"hi\";"},
        {"name=\"a b\";", {"name", "=", "\"a b\";"}, nullptr},
        {"$a = 1; // note", {"$a = 1; // note"}, nullptr},
        {"x = \"a//b\" + 1", {"x = \"a//b\" + 1"}, nullptr},
        {"a */ b", {"a */ b"}, nullptr},
        {"/* start", {"/", "*", " ", "start"}, nullptr},
        {"a\"b c", {"a\"b c"}, nullptr},
        {"x≠1", {"x", "≠", "1"}, nullptr},
        {"a－b＝c", {"a", "－", "b", "＝", "c"}, nullptr},
        {"说。：好", {"说。：好"}, nullptr},
        {"f（a，b）", {"f", "(", "a", ",", "b", ")"}, "f(a,b)"},
        {"  x", {" ", " ", "x"}, nullptr},
        {"a\tb", {"a", "\t", "b"}, nullptr},
        {"'a b'", {"'a", " ", "b'"}, nullptr},
        {"a\r\nb\r\n", {"ab"}, "ab"},
    };
    for (const auto& c : cases) {
        Text line = gbk(c.line);
        TokenList list{"left over"};
        e.tokenizeLine(line, list);
        TokenList expected;
        for (const auto& t : c.expected) expected.push_back(gbk(t));
        EXPECT_EQ(list, expected) << c.line;
        // A null normalised means the line is left as it was; CR LF is dropped even in mid-line,
        // so "a\r\nb\r\n" becomes "ab".
        EXPECT_EQ(line, gbk(c.normalised ? c.normalised : c.line)) << c.line;
        Text joined;
        for (const auto& t : list) joined += t;
        // Joining the tokens rebuilds the normalised line, so tokenizing drops no byte and adds
        // none.
        EXPECT_EQ(joined, line) << c.line;
    }
}

TEST_F(TokenRules, Classifier) {
    struct Case {
        TokenList tokens;
        std::vector<int> styles;
    } cases[] = {
        {{"foo", "(", ")", ";"}, {5, 7, 7, 6}},
        {{"if", " ", "("}, {6, 7, 7}},
        {{"$a", " ", "=", " ", "1;"}, {6, 7, 7, 7, 6}},
        {{"$a", "=", "1"}, {6, 7, 8}},
        {{"3", "("}, {5, 7}},
        {{"\"a b\";"}, {3}},
        {{"echo"}, {6}},
        {{"function", "("}, {5, 7}},
        {{"x", "=", "\"a b"}, {6, 7, 7}},
        {{"x", "=", "\"ab"}, {6, 7, 6}},
        {{}, {}},
        {{"$a = \"x\"; // c"}, {4}},
    };
    for (const auto& c : cases) EXPECT_EQ(styles(c.tokens), c.styles);

    std::vector<StyleRun> runs{{"kept", 1}};
    // The existing run stays, so callers must clear runs themselves.
    e.classifyTokens({"a"}, runs);  // appends, does not empty the list first
    EXPECT_EQ(runs.size(), 2u);
}

// A pattern that is destroyed or re-created answers afresh: nothing that was
// remembered or ruled from the old one outlives it.
TEST_F(TokenRules, AnswersFollowTheirPatterns) {
    EXPECT_TRUE(e.isDelimiter(" "));
    EXPECT_TRUE(e.isDelimiter("a b"));
    EXPECT_TRUE(e.isNumber("42"));
    EXPECT_TRUE(e.isString("\"a\""));
    EXPECT_TRUE(e.isComment("// c"));

    // With no delimiter expression nothing splits the line, so it stays one token.
    e.delimiterRegex.destroy();
    EXPECT_FALSE(e.isDelimiter(" "));
    EXPECT_FALSE(e.isDelimiter("a b"));
    EXPECT_EQ(tokens("a b(c)"), TokenList{"a b(c)"});

    // Not one character class: a text can match where none of its characters does.
    e.delimiterRegex.create("ab");
    EXPECT_FALSE(e.isDelimiter("a"));
    EXPECT_TRUE(e.isDelimiter("xab"));
    // The line now splits only at q, so spaces stay inside tokens.
    e.delimiterRegex.create("[q]");
    EXPECT_EQ(tokens("aqb c"), (TokenList{"a", "q", "b c"}));
    EXPECT_TRUE(e.isDelimiter("Q"));  // the engine's own case folding

    e.numberRegex.create("^x$");
    EXPECT_FALSE(e.isNumber("42"));
    EXPECT_TRUE(e.isNumber("X"));
    e.stringRegex.destroy();
    EXPECT_FALSE(e.isString("\"a\""));
    e.commentRegex.create("#");
    EXPECT_FALSE(e.isComment("// c"));
    EXPECT_TRUE(e.isComment("# c"));
    // The classifier takes its comment decision from the same expression, so a "#" line takes
    // style 4.
    EXPECT_EQ(styles({"# c"}), std::vector<int>{4});

    // A second attach rebuilds every expression from its pattern, undoing each change above.
    e.attach(0, BoxId{});
    EXPECT_TRUE(e.isDelimiter(" "));
    EXPECT_FALSE(e.isDelimiter("q"));
    EXPECT_TRUE(e.isComment("// c"));
    EXPECT_TRUE(e.isNumber("42"));
}

// The rules that stand for attach's patterns answer as the patterns do, on
// every line and token of real code and on random lines.
class RuleEquivalence : public TokenRules {
  protected:
    // The four pattern constants compiled on their own are what the editor's tests and the rule
    // functions must agree with.
    void SetUp() override {
        TokenRules::SetUp();
        comment.create(gbk(kCommentPattern));
        string.create(gbk(kStringPattern));
        delimiter.create(gbk(kDelimiterPattern));
        number.create(gbk(kNumberPattern));
    }

    // The line, each of its tokens and each of its characters.
    void collect(const Text& line) {
        // The set drops duplicates, so a repeated line or token is checked once.
        texts.insert(line);
        Text normalised = line;
        TokenList list;
        e.tokenizeLine(normalised, list);
        texts.insert(normalised);
        texts.insert(list.begin(), list.end());
        for (std::size_t i = 0; i < line.size(); ++i) {
            // A byte of 0x80 or more with a byte after it starts a two-byte pair; such a byte at
            // the very end stands alone.
            const bool pair = static_cast<unsigned char>(line[i]) >= 0x80 && i + 1 < line.size();
            texts.insert(line.substr(i, pair ? 2 : 1));
        }
    }

    void check() {
        int plain = 0;
        for (const Text& t : texts) {
            // Only plain-GBK texts are checked against the rule functions, but every text is
            // checked against the editor's tests.
            if (isPlainGbk(t)) {
                ++plain;
                ASSERT_EQ(commentRule(t), comment.test(t)) << t;
                ASSERT_EQ(stringRule(t), string.test(t)) << t;
                ASSERT_EQ(numberRule(t), number.test(t)) << t;
            }
            ASSERT_EQ(e.isComment(t), comment.test(t)) << t;
            ASSERT_EQ(e.isString(t), string.test(t)) << t;
            ASSERT_EQ(e.isNumber(t), number.test(t)) << t;
            ASSERT_EQ(e.isDelimiter(t), delimiter.test(t)) << t;
        }
        // More than half of the texts must be plain, so the rule functions are tried on most of
        // what was collected.
        EXPECT_GT(plain, static_cast<int>(texts.size()) / 2);
    }

    RegexObject comment, string, delimiter, number;
    std::set<Text> texts;
};

TEST_F(RuleEquivalence, OnTheCorpus) {
    for (const char* name :
         {"tcpdf.php", "qrcode.php", "module.tag.id3v2.php", "module.audio-video.quicktime.php"}) {
        std::ifstream in(std::string(QUILLET_SHARED_DIR) + "/corpus/php/" + name);
        ASSERT_TRUE(in) << name;
        for (std::string line; std::getline(in, line);) collect(gbk(line));
    }
    // The corpus must give more than 20000 distinct texts.
    EXPECT_GT(texts.size(), 20000u);
    check();
}

TEST_F(RuleEquivalence, OnRandomLines) {
    std::mt19937 random(7);
    auto pick = [&](unsigned n) { return random() % n; };
    const std::vector<std::string> pieces = {"\"", "/",  "*",  ".",  "0",  "7",  " ",   "\t",
                                             "(",  ")",  "=",  ",",  ";",  "a",  "Z",   "$",
                                             "“",  "”",  "，", "；", "（", "）", "≠",   "－",
                                             "＝", "　", "中", "１", "\r", "\n", "\r\n"};
    for (int n = 0; n < 20000; ++n) {
        Text line;
        // Lines are 0 to 23 pieces long. In ten, 7 are listed pieces, 2 are a lead byte 0x81 to
        // 0xFE with a trail byte 0x40 to 0xFE, and 1 is any byte.
        const unsigned length = pick(24);
        for (unsigned k = 0; k < length; ++k) {
            const unsigned kind = pick(10);
            if (kind < 7) {
                line += gbk(pieces[pick(static_cast<unsigned>(pieces.size()))]);
            } else if (kind < 9) {  // any double-byte character
                line += static_cast<char>(0x81 + pick(0x7E));
                line += static_cast<char>(0x40 + pick(0xBF));
            } else {  // any byte at all
                line += static_cast<char>(pick(256));
            }
        }
        collect(line);
    }
    check();
}

// With no patterns the line is still normalised, which turns the comma to ASCII and drops CR LF,
// but nothing splits it, and the whole line takes style 6.
TEST(TokenRulesWithoutPatterns, EverythingIsOneOtherToken) {
    SyntaxEditor bare;
    Text line = gbk("foo(1，2);\r\n");
    TokenList list;
    bare.tokenizeLine(line, list);
    ASSERT_EQ(list, TokenList{"foo(1,2);"});
    std::vector<StyleRun> runs;
    bare.classifyTokens(list, runs);
    EXPECT_EQ(runs, (std::vector<StyleRun>{{"foo(1,2);", 6}}));
}

}  // namespace
}  // namespace quillet

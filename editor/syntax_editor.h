#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "editor/code_box.h"
#include "editor/line_changes.h"
#include "editor/test_memo.h"
#include "editor/token_rules.h"
#include "text/regex_object.h"
#include "text/text_types.h"

namespace quillet {

// Colours are 0x00BBGGRR, as the code box takes them.
using Colour = std::int32_t;

struct EditorEntry {
    Text word;      // the word's UTF-8 bytes
    Text initials;  // its pinyin initials
    std::int32_t reserved1 = 0;
    std::int32_t reserved2 = 0;

    bool operator==(const EditorEntry&) const = default;
};

using TokenList = std::vector<Text>;

struct StyleRun {
    Text text;
    int style = 0;

    bool operator==(const StyleRun&) const = default;
};

// Drives one code edit box: colours its lines as they change, turning
// full-width punctuation into ASCII, and moves text across the GBK / UTF-8
// border. Fields and operations follow the object's fixed table order.
class SyntaxEditor {
  public:
    SyntaxEditor() = default;
    // copy() is the one way to copy: it leaves the answer memo and the change
    // tracker behind, which a member-wise copy would share out.
    SyntaxEditor(const SyntaxEditor&) = delete;
    SyntaxEditor& operator=(const SyntaxEditor&) = delete;
    SyntaxEditor(SyntaxEditor&&) = default;
    SyntaxEditor& operator=(SyntaxEditor&&) = default;

    void destroy();
    SyntaxEditor copy() const;
    void attach(std::intptr_t windowId, BoxId controlId, std::optional<int> style1SizeIncrease = {},
                std::optional<Text> fontName = {}, std::optional<int> fontSize = {},
                std::optional<Colour> style2Fore = {}, std::optional<Colour> style2Back = {},
                std::optional<Colour> commentColour = {}, std::optional<Colour> stringColour = {},
                std::optional<Colour> delimiterColour = {});
    Text pinyinInitials(const Text& text);
    bool addEntry(const Text& word, std::int32_t = 0, std::int32_t = 0);
    bool alwaysTrue(std::int32_t = 0, std::int32_t = 0) const { return true; }
    void replaceRange(const Text& text, int start, int end);
    void insertText(const Text& text, int position, bool atPosition);
    void colourLine(int line);
    void classifyTokens(const TokenList& tokens, std::vector<StyleRun>& runs);
    void tokenizeLine(Text& line, TokenList& tokens);
    bool isNumber(const Text& text);
    bool isBlank(const Text& text);
    bool isDelimiter(const Text& text);
    bool isFollowedByParen(int index, const TokenList& tokens);
    bool isComment(const Text& text);
    bool isString(const Text& text);
    int findInBytes(const ByteSet& haystack, const Text& text, int& start, int& end) const;
    Text getText() const;
    void colourAllLines();
    void tokenizeBeforeCaret(std::int32_t) const {}
    void colourCaretLine();

    // What the box reports between colourings: edits of its text, and whether
    // an input method is composing (the document must not be touched then).
    void noteModification(int position, int modificationType, int linesAdded);
    void setComposing(bool composing) { composing_ = composing; }

    std::intptr_t windowId = 0;
    BoxId controlId;
    std::vector<EditorEntry> entries;
    RegexObject delimiterRegex;
    Text delimiterPattern;
    RegexObject blankRegex;
    Text blankPattern;
    RegexObject commentRegex;
    Text commentPattern;
    RegexObject quoteRegex;
    Text quotePattern;
    RegexObject stringRegex;
    RegexObject numberRegex;
    RegexObject lettersRegex;
    bool ready = false;
    bool busy = false;
    Text completionText;

  private:
    // The tokenizer and classifier work on views into the line; the public
    // operations above hand out copies of what these find. `plain` says the
    // text is well-formed GBK (isPlainGbk), which the rules need.
    using TokenViews = std::vector<std::string_view>;
    void normaliseLine(Text& line);
    void cutLine(std::string_view line, bool plain, TokenViews& tokens);
    int styleOf(int index, const TokenViews& tokens, bool plain);
    void styleBytes(std::string_view normalised, bool plain, std::string& styles);
    void styleByRules(std::string_view line, std::string& styles);
    bool followedByParen(int index, const TokenViews& tokens, bool plain);

    CodeBox box() const { return CodeBox(controlId); }
    void recolourLine(int line, bool normalise);
    // Styles wait here and go to the box in one call for a run of lines.
    std::string& stylesFrom(const CodeBox& b, int position);
    void flushStyles(const CodeBox& b);
    RegexObject& regexFor(TokenTest test);

    // Every answer is the pattern's own: remembered from asking it, or, while
    // a test's regular expression is still the one attach made, read off the
    // text by a rule that stands for that pattern.
    void followPatterns();
    bool ask(TokenTest test, std::string_view text, bool plain);
    bool askPattern(TokenTest test, std::string_view text);
    bool askPattern(TokenTest test, std::string_view text, std::uint8_t& answers);
    bool anyDelimiter(std::string_view text);
    void learn(TokenTest test, std::string_view text, std::uint8_t& answers);

    static constexpr std::size_t kTests = 4;
    TestMemo memo_;  // answers of the engines in asked_
    using Engine = ComObject<RegexEngine>::Witness;
    std::array<Engine, kTests> asked_;     // whose answers memo_ holds
    std::array<Engine, kTests> attached_;  // what attach made: the rules stand for these
    std::array<bool, kTests> rules_{};
    std::array<bool, 128> asciiDelimiters_{};  // the delimiter pattern's answers, while ruled
    TokenViews lineTokens_;                    // reused from line to line
    std::string pendingStyles_;
    int pendingStart_ = -1;
    LineChanges changes_;
    bool composing_ = false;
};

inline bool SyntaxEditor::askPattern(TokenTest test, std::string_view text, std::uint8_t& answers) {
    const unsigned known = 1u << (2 * static_cast<unsigned>(test));
    if (!(answers & known)) learn(test, text, answers);
    return answers & (known << 1);
}

inline bool SyntaxEditor::askPattern(TokenTest test, std::string_view text) {
    if (!TestMemo::remembers(text)) return regexFor(test).test(Text(text));
    return askPattern(test, text, memo_.answers(text));
}

// The delimiter pattern is one character class: a text matches when one of
// its characters does, and each character's answer is remembered.
inline bool SyntaxEditor::anyDelimiter(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t n = static_cast<unsigned char>(text[at]) >= 0x80 ? 2 : 1;
        const std::string_view ch = text.substr(at, n);
        if (askPattern(TokenTest::Delimiter, ch, memo_.answers(ch))) return true;
        at += n;
    }
    return false;
}

// Inline: the tokenizer asks once per character.
inline bool SyntaxEditor::ask(TokenTest test, std::string_view text, bool plain) {
    if (!plain || !rules_[static_cast<std::size_t>(test)]) return askPattern(test, text);
    switch (test) {
        case TokenTest::Comment:
            return commentRule(text);
        case TokenTest::String:
            return stringRule(text);
        case TokenTest::Delimiter:
            return anyDelimiter(text);
        case TokenTest::Number:
            break;
    }
    return numberRule(text);
}

}  // namespace quillet

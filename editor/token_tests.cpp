#include <algorithm>

#include "editor/syntax_editor.h"

namespace quillet {

bool SyntaxEditor::isNumber(const Text& text) {
    followPatterns();
    return ask(TokenTest::Number, text, isPlainGbk(text));
}

bool SyntaxEditor::isBlank(const Text& text) {
    return blankRegex.test(text);
}

bool SyntaxEditor::isDelimiter(const Text& text) {
    followPatterns();
    return ask(TokenTest::Delimiter, text, isPlainGbk(text));
}

bool SyntaxEditor::isComment(const Text& text) {
    followPatterns();
    return ask(TokenTest::Comment, text, isPlainGbk(text));
}

bool SyntaxEditor::isString(const Text& text) {
    followPatterns();
    return ask(TokenTest::String, text, isPlainGbk(text));
}

bool SyntaxEditor::isFollowedByParen(int index, const TokenList& tokens) {
    followPatterns();
    const bool plain =
        std::all_of(tokens.begin(), tokens.end(), [](const Text& t) { return isPlainGbk(t); });
    return followedByParen(index, TokenViews(tokens.begin(), tokens.end()), plain);
}

bool SyntaxEditor::followedByParen(int index, const TokenViews& tokens, bool plain) {
    // The first later token that is a delimiter decides; others are passed over.
    const int count = static_cast<int>(tokens.size());
    for (int j = std::max(index + 1, 1); j <= count; ++j) {
        const std::string_view token = tokens[static_cast<std::size_t>(j - 1)];
        if (ask(TokenTest::Delimiter, token, plain)) return token == "(";
    }
    return false;
}

RegexObject& SyntaxEditor::regexFor(TokenTest test) {
    switch (test) {
        case TokenTest::Comment:
            return commentRegex;
        case TokenTest::String:
            return stringRegex;
        case TokenTest::Delimiter:
            return delimiterRegex;
        case TokenTest::Number:
            break;
    }
    return numberRegex;
}

// Answers kept from an engine that is no longer the test's own are dropped:
// a pattern re-created or destroyed answers afresh. The rules stand only for
// the patterns that attach gave.
void SyntaxEditor::followPatterns() {
    bool changed = false;
    for (std::size_t t = 0; t < kTests; ++t) {
        const auto& engine = regexFor(static_cast<TokenTest>(t)).regExp();
        if (engine.is(asked_[t])) continue;
        asked_[t] = engine.witness();
        rules_[t] = !engine.empty() && engine.is(attached_[t]);
        changed = true;
    }
    if (!changed) return;
    memo_.clear();
    if (rules_[static_cast<std::size_t>(TokenTest::Delimiter)]) {
        for (std::size_t c = 0; c < asciiDelimiters_.size(); ++c)
            asciiDelimiters_[c] = delimiterRegex.test(Text(1, static_cast<char>(c)));
    }
}

// The pattern's own answer, asked once and kept in the text's answers.
void SyntaxEditor::learn(TokenTest test, std::string_view text, std::uint8_t& answers) {
    const unsigned known = 1u << (2 * static_cast<unsigned>(test));
    const bool answer = regexFor(test).test(Text(text));
    answers = static_cast<std::uint8_t>(answers | known | (answer ? known << 1 : 0));
}

}  // namespace quillet

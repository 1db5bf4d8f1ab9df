/*
 * Turns a token list into style runs. classifyTokens pairs each token with the style that styleOf
 * picks for it. styleOf tries the comment, string and delimiter tests, then the call check, then
 * the number test, and falls back to kOther. Both read the patterns that followPatterns brings up
 * to date, and every test receives the plain flag that classifyTokens works out once for the whole
 * list.
 */
#include <algorithm>

#include "editor/syntax_editor.h"

namespace quillet {

// Style numbers the classifier gives.
enum TokenStyle { kString = 3, kComment = 4, kCall = 5, kOther = 6, kDelimiter = 7, kNumber = 8 };

void SyntaxEditor::classifyTokens(const TokenList& tokens, std::vector<StyleRun>& runs) {
    followPatterns();
    const TokenViews views(tokens.begin(), tokens.end());
    // One flag covers the whole list, not each token; an empty list gives true.
    const bool plain =
        std::all_of(tokens.begin(), tokens.end(), [](const Text& t) { return isPlainGbk(t); });
    runs.reserve(runs.size() + tokens.size());
    // Indices run from 1 because styleOf takes them that way, so run i holds tokens[i - 1]; runs
    // are appended after any that runs already holds.
    for (std::size_t i = 1; i <= tokens.size(); ++i) {
        runs.push_back({tokens[i - 1], styleOf(static_cast<int>(i), views, plain)});
    }
}

// The first rule that token `index` (from 1) passes gives its style.
int SyntaxEditor::styleOf(int index, const TokenViews& tokens, bool plain) {
    const std::string_view t = tokens[static_cast<std::size_t>(index - 1)];
    if (ask(TokenTest::Comment, t, plain)) return kComment;
    if (ask(TokenTest::String, t, plain)) return kString;
    if (ask(TokenTest::Delimiter, t, plain)) return kDelimiter;
    // The call check comes before the number test, so a token that would also pass the number test
    // is styled as a call when followedByParen holds for it.
    if (followedByParen(index, tokens, plain)) return kCall;
    if (ask(TokenTest::Number, t, plain)) return kNumber;
    return kOther;
}

}  // namespace quillet

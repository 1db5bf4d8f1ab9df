#include <algorithm>

#include "editor/syntax_editor.h"

namespace quillet {
namespace {

// Style numbers, as the classifier gives them.
enum : char { kString = 3, kComment = 4, kCall = 5, kOther = 6, kDelimiter = 7, kNumber = 8 };

}  // namespace

// The tokenizer and the classifier in one walk over a line, for a line of
// plain GBK while every test is attach's own: the same tokens and the same
// rules, each character looked up once. A test holds this equal to the
// tokenizer and classifier on real code and random lines.
void SyntaxEditor::styleByRules(std::string_view line, std::string& styles) {
    const std::size_t first = styles.size();
    if (commentRule(line)) {
        // No token of any other line holds "//" or "*/": none is a comment.
        styles.append(line.size(), kComment);
        return;
    }
    std::vector<RuleToken>& tokens = ruleTokens_;
    tokens.clear();
    RuleToken pending{0, 0, false, 0};
    bool inString = false;
    for (std::size_t at = 0; at < line.size();) {
        const auto lead = static_cast<unsigned char>(line[at]);
        const std::size_t n = lead >= 0x80 ? 2 : 1;
        const bool delimiter = n == 1 ? asciiDelimiters_[lead] : anyDelimiter(line.substr(at, 2));
        if (lead == '"') inString = !inString;
        if (!inString && delimiter) {
            if (pending.length > 0) tokens.push_back(pending);
            tokens.push_back({at, n, true, 0});
            pending = {at + n, 0, false, 0};
        } else {
            pending.length += n;
            pending.delimiter = pending.delimiter || delimiter;
            pending.quotes += lead == '"' ? 1 : 0;
        }
        at += n;
    }
    if (pending.length > 0) tokens.push_back(pending);

    // Backwards, so that each token knows whether the first delimiter token
    // after it is "(".
    styles.resize(first + line.size());
    bool parenNext = false;
    for (std::size_t i = tokens.size(); i-- > 0;) {
        const RuleToken& t = tokens[i];
        const std::string_view text = line.substr(t.start, t.length);
        char style = kOther;
        if (t.quotes >= 2) {
            style = kString;
        } else if (t.delimiter) {
            style = kDelimiter;
        } else if (parenNext) {
            style = kCall;
        } else if (numberRule(text)) {
            style = kNumber;
        }
        std::fill_n(styles.begin() + static_cast<std::ptrdiff_t>(first + t.start), t.length, style);
        if (t.delimiter) parenNext = text == "(";
    }
}

}  // namespace quillet

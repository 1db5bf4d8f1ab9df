#include <cstdint>
#include <cstring>

#include "editor/syntax_editor.h"

namespace quillet {
namespace {

// Style numbers, as the classifier gives them.
enum : char { kString = 3, kComment = 4, kCall = 5, kOther = 6, kDelimiter = 7, kNumber = 8 };

// Eight bytes at a time: tokens are short, and whatever is written past a
// token's end is written over by the tokens after it.
void paint(char* at, std::size_t length, char style) {
    const std::uint64_t word = 0x0101010101010101ull * static_cast<unsigned char>(style);
    for (std::size_t k = 0; k < length; k += 8) std::memcpy(at + k, &word, 8);
}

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
    styles.resize(first + line.size() + 8);
    char* out = styles.data() + first;

    // Tokens alternate: a run of characters, then one delimiter character.
    // A run that passes no earlier rule is a call when the next token that
    // passes the delimiter test is "(": it waits for that token.
    std::size_t runStart = 0;
    bool runDelimiter = false;  // a delimiter character stands in the run
    int runQuotes = 0;
    std::size_t waiting = 0, waitingLength = 0;
    auto delimiterToken = [&](std::string_view token) {
        if (waitingLength > 0 && token == "(")
            for (std::size_t k = 0; k < waitingLength; ++k) out[waiting + k] = kCall;
        waitingLength = 0;
    };
    auto endRun = [&](std::size_t end) {
        const std::size_t length = end - runStart;
        if (length == 0) return;
        const std::string_view run = line.substr(runStart, length);
        char style = kOther;
        if (runQuotes >= 2) {
            style = kString;
        } else if (runDelimiter) {
            style = kDelimiter;
        } else if (numberRule(run)) {
            style = kNumber;
        }
        paint(out + runStart, length, style);
        if (runDelimiter) {
            delimiterToken(run);
        } else if (runQuotes < 2) {
            waiting = runStart;
            waitingLength = length;
        }
    };

    bool inString = false;
    for (std::size_t at = 0; at < line.size();) {
        const auto lead = static_cast<unsigned char>(line[at]);
        const std::size_t n = lead >= 0x80 ? 2 : 1;
        const bool delimiter = n == 1 ? asciiDelimiters_[lead] : anyDelimiter(line.substr(at, 2));
        if (lead == '"') inString = !inString;
        if (!inString && delimiter) {
            endRun(at);
            paint(out + at, n, kDelimiter);
            delimiterToken(line.substr(at, n));
            runStart = at + n;
            runDelimiter = false;
            runQuotes = 0;
        } else {
            runDelimiter = runDelimiter || delimiter;
            runQuotes += lead == '"' ? 1 : 0;
        }
        at += n;
    }
    endRun(line.size());
    styles.resize(first + line.size());
}

}  // namespace quillet

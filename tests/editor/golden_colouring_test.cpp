// Colouring against committed expected styles, in the way lexers are tested:
// each line of a coloured file written with "{style}" wherever its style
// changes. The files are real PHP (the shared corpus) and cases of our own.
// A corpus file's text stays in the corpus: its expected file holds each
// style run's length in bytes in place of the text. Run with
// QUILLET_UPDATE_GOLDEN=1 to write the expected files anew.
#include <QString>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "editor/scintilla_messages.h"
#include "support/box_fixture.h"
#include "support/utf8_chars.h"
#include "text/gbk_literal.h"

namespace quillet {
namespace {

using testing::utf8Chars;

const std::string kGoldenDir = std::string(QUILLET_SOURCE_DIR) + "/tests/editor/golden/";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The box holds what the user typed on Windows: CR LF line ends.
std::string withCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n' && (out.empty() || out.back() != '\r')) out += '\r';
        out += c;
    }
    return out;
}

class GoldenColouring : public testing::BoxFixture {
  protected:
    enum class Runs { Text, Lengths };

    // Every line with "{n}" before its first byte and wherever the style
    // changes, each run followed by its text or its length; line ends are
    // left out.
    std::string styledText(Runs runs = Runs::Text) const {
        const CodeBox b = ops();
        std::string out;
        for (int line = 0; line < b.getLineCount(); ++line) {
            const int start = b.positionFromLine(line), end = b.lineEndPosition(line);
            for (int p = start; p < end;) {
                const int style = styleAt(p);
                int q = p + 1;
                while (q < end && styleAt(q) == style) ++q;
                out += "{" + std::to_string(style) + "}";
                out += runs == Runs::Text ? b.textRange(p, q) : std::to_string(q - p);
                p = q;
            }
            out += '\n';
        }
        return out;
    }
    int styleAt(int position) const {
        return static_cast<int>(ops().send(sci::GetStyleAt, static_cast<std::uintptr_t>(position)));
    }

    void checkAgainstGolden(const std::string& name, const std::string& styled) {
        const std::string path = kGoldenDir + name + ".styled";
        if (std::getenv("QUILLET_UPDATE_GOLDEN")) {
            std::ofstream(path, std::ios::binary) << styled;
            return;
        }
        const std::string expected = readFile(path);
        ASSERT_FALSE(expected.empty()) << "no expected styles in " << path;
        std::istringstream want(expected), got(styled);
        std::string a, b;
        for (int line = 1; std::getline(want, a); ++line) {
            ASSERT_TRUE(std::getline(got, b)) << name << ": ends before line " << line;
            ASSERT_EQ(b, a) << name << " line " << line;
        }
        EXPECT_FALSE(std::getline(got, b)) << name << ": more lines than expected";
    }

    // Colours the whole file at once, then types it into an empty box, one
    // character at a time (line ends as one key), colouring after each.
    void run(const std::string& name, const std::string& text, Runs runs = Runs::Text) {
        setText(withCrLf(text));
        const std::string whole = styledText(runs);
        checkAgainstGolden(name, whole);

        setText("");
        const CodeBox b = ops();
        for (const std::string& c : utf8Chars(withCrLf(text))) {
            if (c == "\n") continue;  // went in with its CR
            b.gotoPosition(b.textLength());
            b.addText(c == "\r" ? "\r\n" : c, -1);
            editor.colourAllLines();
        }
        EXPECT_EQ(styledText(runs), whole) << name << ": typed differs from whole";
    }
};

TEST_F(GoldenColouring, OwnCases) {
    run("cases.php", readFile(kGoldenDir + "cases.php"));
}

TEST_F(GoldenColouring, CorpusQrCode) {
    const std::string text = readFile(std::string(QUILLET_SHARED_DIR) + "/corpus/php/qrcode.php");
    ASSERT_FALSE(text.empty());
    run("qrcode.php", text, Runs::Lengths);
}

TEST_F(GoldenColouring, CorpusId3v2) {
    const std::string text =
        readFile(std::string(QUILLET_SHARED_DIR) + "/corpus/php/module.tag.id3v2.php");
    ASSERT_FALSE(text.empty());
    run("module.tag.id3v2.php", text, Runs::Lengths);
}

// The colouring walks a line once where the tokenizer and the classifier
// take turns; on every line of real code they agree.
TEST_F(GoldenColouring, CorpusAsTheTokenizerAndClassifierSeeIt) {
    SyntaxEditor oracle;
    oracle.attach(0, BoxId{});
    for (const char* name :
         {"tcpdf.php", "qrcode.php", "module.tag.id3v2.php", "module.audio-video.quicktime.php"}) {
        setText(withCrLf(readFile(std::string(QUILLET_SHARED_DIR) + "/corpus/php/" + name)));
        const CodeBox b = ops();
        ASSERT_GT(b.getLineCount(), 2000) << name;
        for (int line = 0; line < b.getLineCount(); ++line) {
            const std::string text = lineText(line);
            Text gbkLine = gbk(text);
            if (gbkLine.size() != text.size()) continue;  // not ASCII: the golden files hold those
            TokenList tokens;
            std::vector<StyleRun> runs;
            oracle.tokenizeLine(gbkLine, tokens);
            oracle.classifyTokens(tokens, runs);
            std::string expected;
            for (const auto& r : runs)
                expected.append(r.text.size(), static_cast<char>('0' + r.style));
            ASSERT_EQ(lineStyles(line), expected) << name << " line " << line + 1;
        }
    }
}

// Typed by keys, as the user does: the full-width punctuation goes in as it
// is and comes out in ASCII, each line coloured as in the whole file. Tabs
// and characters beyond 16 bits, which no key event here carries, are pasted.
TEST_F(GoldenColouring, OwnCasesTypedByKeys) {
    const std::string text = withCrLf(readFile(kGoldenDir + "cases.php"));
    setText(text);
    const std::string whole = styledText();
    setText("");
    for (const std::string& c : utf8Chars(text)) {
        if (c == "\n") continue;  // went in with its CR
        if (c == "\r" || c == "\t" || c.size() == 4) {
            ops().addText(c == "\r" ? "\r\n" : c, -1);
            settle();
        } else {
            type(QString::fromStdString(c));
        }
    }
    EXPECT_EQ(styledText(), whole);
}

}  // namespace
}  // namespace quillet

#include "app/output_stream.h"

#include <gtest/gtest.h>

#include "text/gbk_literal.h"

namespace quillet {
namespace {

// Feeds the pieces in turn and writes what shows, "|" ending a whole line.
QString shown(std::initializer_list<std::string> pieces, bool takeUnfinished) {
    OutputStream stream;
    QString out;
    for (const std::string& piece : pieces) {
        for (const OutputPiece& line : stream.feed(piece)) out += line.text + "|";
        if (takeUnfinished) out += stream.takeUnfinished(false).text;
    }
    out += stream.takeUnfinished(true).text;
    return out;
}

TEST(OutputStream, LinesComeWholeWhateverThePieces) {
    const std::string zhong = gbk("中");  // D6 D0
    const std::string utf8Zhong = "\xE4\xB8\xAD";
    struct Case {
        std::initializer_list<std::string> pieces;
        bool takeUnfinished;
        QString expected;
    } cases[] = {
        {{"a\nb\r\n", "c"}, false, "a|b|c"},
        {{"ab", "c\n"}, false, "abc|"},
        // A GBK character split between two writes still reads as one.
        {{"x" + zhong.substr(0, 1), zhong.substr(1) + "\n"}, true, "x中|"},
        {{utf8Zhong.substr(0, 2), utf8Zhong.substr(2) + "y\n"}, true, "中y|"},
        // A CR waits: it may begin a CR LF.
        {{"a\r", "\nb"}, true, "a|b"},
        {{gbk("文本") + "\n" + utf8Zhong + "\n"}, false, "文本|中|"},
    };
    for (const auto& c : cases) {
        std::string all;
        for (const auto& p : c.pieces) all += p + "+";
        EXPECT_EQ(shown(c.pieces, c.takeUnfinished), c.expected) << all;
    }
}

TEST(OutputStream, ReadableTextOfMixedLines) {
    const std::string utf8Path = "/tmp/\xE6\xBC\x94\xE7\xA4\xBA.php";  // 演示.php
    EXPECT_EQ(readableText(gbk("出错了") + " in " + utf8Path + ":3"), "出错了 in /tmp/演示.php:3");
    EXPECT_EQ(readableText(gbk("中文输出")), "中文输出");
    EXPECT_EQ(readableText(utf8Path), "/tmp/演示.php");
    // A GBK character whose second byte is ASCII ("丂" is 81 40) stays whole.
    EXPECT_EQ(readableText(gbk("丂中") + utf8Path), "丂中/tmp/演示.php");
}

TEST(OutputStream, WholeCharacters) {
    EXPECT_EQ(wholeCharacters("abc"), 3u);
    EXPECT_EQ(wholeCharacters(gbk("中文")), 4u);
    EXPECT_EQ(wholeCharacters(gbk("中文").substr(0, 3)), 2u);
    EXPECT_EQ(wholeCharacters("a\xE4\xB8"), 1u);
    EXPECT_EQ(wholeCharacters("a\xE4\xB8\xAD"), 4u);
}

}  // namespace
}  // namespace quillet

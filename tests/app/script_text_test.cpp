/*
 * Checks the script codec. decodeScript takes a file's bytes, picks GBK or UTF-8 and gives the
 * UTF-8 text the editor box holds; encodeScript turns that text back into bytes. toGbkScript
 * lists, line by line, the characters GBK cannot hold. The round trip must give back the input
 * bytes exactly, including a BOM, CR LF line ends and NUL bytes.
 */
#include "app/script_text.h"

#include <gtest/gtest.h>

#include "text/gbk_literal.h"

namespace quillet {
namespace {

TEST(ScriptText, FilesComeBackByteForByte) {
    // Pure ASCII and empty input are reported as GBK. A BOM is absent from utf8 but must be
    // restored by encoding, so the bom flag carries it.
    struct Case {
        std::string bytes;
        ScriptEncoding encoding;
        std::string utf8;  // what the box holds
    } cases[] = {
        {"<?php\r\necho 1;\r\n", ScriptEncoding::Gbk, "<?php\r\necho 1;\r\n"},
        {gbk("<?php echo \"中文，标点\";\n"), ScriptEncoding::Gbk, "<?php echo \"中文，标点\";\n"},
        {"<?php echo \"中文 한국어 😀\";\n", ScriptEncoding::Utf8,
         "<?php echo \"中文 한국어 😀\";\n"},
        {"\xEF\xBB\xBF<?php echo \"中\";", ScriptEncoding::Utf8, "<?php echo \"中\";"},
        {std::string("a\0b\n", 4), ScriptEncoding::Gbk, std::string("a\0b\n", 4)},
        {"", ScriptEncoding::Gbk, ""},
    };
    for (const auto& c : cases) {
        const ScriptFileText file = decodeScript(c.bytes);
        EXPECT_EQ(file.encoding, c.encoding) << c.bytes;
        EXPECT_EQ(file.utf8, c.utf8);
        EXPECT_TRUE(file.exact);
        // Encoding with the decoded encoding and bom flag must rebuild the very bytes read, with
        // nothing listed as unheld.
        const EncodedScript back = encodeScript(file.utf8, file.encoding, file.bom);
        EXPECT_EQ(back.bytes, c.bytes);
        EXPECT_TRUE(back.unheld.empty());
    }
}

TEST(ScriptText, BytesThatAreNotGbkAreNoticed) {
    EXPECT_FALSE(decodeScript("abc\x81").exact);   // a lead byte with nothing after it
    EXPECT_FALSE(decodeScript("\xC3\x28").exact);  // neither UTF-8 nor a GBK pair
}

TEST(ScriptText, Utf8IsValidatedStrictly) {
    EXPECT_TRUE(isValidUtf8("a中😀"));
    // Each sample breaks a strict UTF-8 rule, such as a sequence that is cut off or a byte that
    // cannot start a character.
    for (const char* bad : {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                            "\xE4\xB8", "\x80", "\xFF"})
        EXPECT_FALSE(isValidUtf8(bad)) << bad;
}

TEST(ScriptText, CharactersGbkCannotHoldAreListedByLine) {
    const EncodedScript script = toGbkScript("a\n한국어 😀 ½ ?\r\nb中\rä½½\n");
    EXPECT_EQ(script.unheld, (std::vector<UnheldChars>{{2, U"한국어😀½"}, {4, U"ä½"}}));
    EXPECT_EQ(script.bytes.substr(0, 2), "a\n");
    EXPECT_NE(script.bytes.find(gbk("b中\r")), std::string::npos);
    // Nothing to tell for UTF-8, which holds every character.
    EXPECT_TRUE(encodeScript("한국어 😀", ScriptEncoding::Utf8, false).unheld.empty());
}

}  // namespace
}  // namespace quillet

/*
 * Converts script files between their bytes on disk and the UTF-8 text the editor holds.
 * decodeScript picks UTF-8 for valid UTF-8 that is not plain ASCII, and GBK otherwise, and records
 * whether writing the text back would give the same bytes. encodeScript reverses this; for GBK,
 * toGbkScript also lists, line by line, the characters that did not survive.
 */
#include "app/script_text.h"

#include "text/encoding.h"

namespace quillet {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool isAscii(std::string_view bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// A line's length, its line end (LF, CR LF or a lone CR) included.
std::size_t lineLength(std::string_view text) {
    const std::size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos) return text.size();
    // A CR followed by LF is one line end, and a CR alone ends a line too.
    if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') return end + 2;
    return end + 1;
}

// One code point from UTF-16 units, moving i past it.
char32_t nextCodePoint(std::u16string_view units, std::size_t& i) {
    const char16_t u = units[i++];
    // A high surrogate followed by a low one is combined; a lone surrogate comes back as its own
    // unit.
    if (u >= 0xD800 && u < 0xDC00 && i < units.size() && units[i] >= 0xDC00 && units[i] < 0xE000)
        return 0x10000 + ((char32_t(u) - 0xD800) << 10) + (units[i++] - 0xDC00);
    return u;
}

// The characters of a line that do not come back from GBK as themselves:
// the default "?" and best-fit look-alikes alike.
std::u32string unheldIn(std::u16string_view units) {
    std::u32string unheld;
    for (std::size_t i = 0; i < units.size();) {
        const std::size_t from = i;
        const char32_t cp = nextCodePoint(units, i);
        const std::u16string_view one = units.substr(from, i - from);
        if (ansiToUnits(unitsToAnsi(one)) != one && unheld.find(cp) == std::u32string::npos)
            unheld.push_back(cp);
    }
    return unheld;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        int more = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b < 0xE0) {
            more = 1, cp = b & 0x1F;
        } else if (b >= 0xE0 && b < 0xF0) {
            more = 2, cp = b & 0x0F;
        } else if (b >= 0xF0 && b < 0xF5) {
            more = 3, cp = b & 0x07;
        } else {
            return false;
        }
        // The lead needs `more` bytes after it; if they would run past the end, the sequence is
        // cut short.
        if (i + static_cast<std::size_t>(more) >= bytes.size()) return false;
        for (int k = 1; k <= more; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80) return false;
            cp = cp << 6 | (c & 0x3F);
        }
        const char32_t least[] = {0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms (E0 80 80 decodes to 0, which is below 0x800), values past
        // U+10FFFF, and surrogates.
        if (cp < least[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return false;
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

ScriptFileText decodeScript(std::string_view fileBytes) {
    ScriptFileText file;
    // A pure ASCII file reads the same in both encodings, so it stays GBK.
    if (!isAscii(fileBytes) && isValidUtf8(fileBytes)) {
        file.encoding = ScriptEncoding::Utf8;
        file.bom = fileBytes.substr(0, kBom.size()) == kBom;
        file.utf8 = std::string(fileBytes.substr(file.bom ? kBom.size() : 0));
        return file;
    }
    file.utf8 = unitsToUtf8(ansiToUnits(fileBytes));
    // False when decoding and encoding back does not give the same bytes, so saving the text
    // unchanged would still change the file.
    file.exact = unitsToAnsi(utf8ToUnits(file.utf8)) == fileBytes;
    return file;
}

EncodedScript toGbkScript(std::string_view utf8) {
    EncodedScript script;
    script.bytes.reserve(utf8.size());
    int line = 1;
    for (std::string_view rest = utf8; !rest.empty(); ++line) {
        // Each line is taken with its line end, so the joined GBK pieces give the whole text, line
        // ends included.
        const std::string_view text = rest.substr(0, lineLength(rest));
        rest.remove_prefix(text.size());
        const std::u16string units = utf8ToUnits(text);
        const std::string gbk = unitsToAnsi(units);
        script.bytes += gbk;
        // ASCII lines cannot lose characters, so only the other lines pay for the round trip and
        // the search character by character.
        if (isAscii(text) || ansiToUnits(gbk) == units) continue;
        script.unheld.push_back({line, unheldIn(units)});
    }
    return script;
}

EncodedScript encodeScript(std::string_view utf8, ScriptEncoding encoding, bool bom) {
    if (encoding == ScriptEncoding::Gbk) return toGbkScript(utf8);
    EncodedScript file;
    file.bytes = (bom ? std::string(kBom) : std::string()) + std::string(utf8);
    return file;
}

}  // namespace quillet

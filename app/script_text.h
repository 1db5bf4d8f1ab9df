#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/text_types.h"

namespace quillet {

// How a script file is spelled on disk. Scripts are GBK; a file that is
// valid UTF-8 and not plain ASCII is taken as UTF-8 and written back so.
enum class ScriptEncoding { Gbk, Utf8 };

struct ScriptFileText {
    std::string utf8;  // as the code box holds it
    ScriptEncoding encoding = ScriptEncoding::Gbk;
    bool bom = false;  // a UTF-8 file that started with a byte-order mark
    // Writing the text back in its encoding gives the file's bytes again.
    bool exact = true;
};

bool isValidUtf8(std::string_view bytes);
ScriptFileText decodeScript(std::string_view fileBytes);

// Characters of one line (counted from 1) that GBK cannot hold.
struct UnheldChars {
    int line = 0;
    std::u32string chars;

    bool operator==(const UnheldChars&) const = default;
};

// The box's UTF-8 text in GBK, zero bytes kept, and what GBK could not hold:
// such characters become "?" (or a look-alike), so they are listed.
struct EncodedScript {
    Text bytes;
    std::vector<UnheldChars> unheld;
};
EncodedScript toGbkScript(std::string_view utf8);

// The bytes of a script file in the given encoding.
EncodedScript encodeScript(std::string_view utf8, ScriptEncoding encoding, bool bom);

}  // namespace quillet

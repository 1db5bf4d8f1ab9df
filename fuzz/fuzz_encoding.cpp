// The four conversions between GBK texts and the code box's UTF-8 and
// UTF-16, and character cells: no crash, terminators in place, cells that
// give the text back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "text/char_cells.h"
#include "text/encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillet;
    const ByteSet bytes(data, data + size);
    // A text holds no NUL: it ends at the first one.
    const Text text = bytesToText(bytes);

    const ByteSet utf16 = ansiToUtf16(text);
    FUZZ_REQUIRE(utf16.size() >= 2 && utf16.size() % 2 == 0);
    FUZZ_REQUIRE(utf16[utf16.size() - 1] == 0 && utf16[utf16.size() - 2] == 0);
    const ByteSet utf8 = ansiToUtf8(text);
    FUZZ_REQUIRE(!utf8.empty() && utf8.back() == 0);
    // Back from the box's forms: what GBK can hold comes back as it was
    // read, so a second round trip changes nothing.
    const Text fromUtf16 = utf16ToAnsi(utf16);
    const Text fromUtf8 = utf8ToAnsi(utf8);
    FUZZ_REQUIRE(fromUtf8 == fromUtf16);
    FUZZ_REQUIRE(utf8ToAnsi(ansiToUtf8(fromUtf8)) == fromUtf8);

    // Any bytes from the box, whole or not.
    (void)utf16ToAnsi(bytes);
    (void)utf8ToAnsi(bytes);

    const ByteSet cells = toCharCells(text);
    FUZZ_REQUIRE(cells.size() % 2 == 0);
    FUZZ_REQUIRE(cellsToText(cells) == text);
    const int count = static_cast<int>(cells.size() / 2);
    Text joined;
    for (int i = 1; i <= count; ++i) joined += midChars(cells, i);
    FUZZ_REQUIRE(joined == text);
    if (size > 0) (void)midChars(bytes, data[0] % 8 - 2, data[size - 1] % 8 - 2);
    return 0;
}

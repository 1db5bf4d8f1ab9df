// The executable's payload reader on any file: no crash, and what it finds
// accounts for the file's bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "compiler/payload.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillet;
    const std::span<const std::uint8_t> file(data, size);
    const std::optional<std::size_t> end = elfImageEnd(file);
    const PayloadProbe probe = probePayload(file);
    // Headers that claim more than the file holds make a damaged program.
    if (end && *end > size) FUZZ_REQUIRE(probe.kind == PayloadProbe::Kind::Damaged);
    if (probe.kind == PayloadProbe::Kind::Found) {
        FUZZ_REQUIRE(probe.imageSize + probe.payload.script.size() +
                         probe.payload.scriptName.size() + kTrailerSize ==
                     size);
        // Written again, it reads the same.
        const ByteSet again = appendPayload(file.first(probe.imageSize), probe.payload.script,
                                            probe.payload.scriptName);
        FUZZ_REQUIRE(again == ByteSet(data, data + size));
    }
    if (probe.kind == PayloadProbe::Kind::Damaged) FUZZ_REQUIRE(!probe.problem.empty());
    if (probe.kind != PayloadProbe::Kind::Found) FUZZ_REQUIRE(probe.imageSize <= size);
    return 0;
}

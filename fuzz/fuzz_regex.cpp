// The regex translator and engine on any pattern and subject: no crash, and
// the answers agree with one another.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/fuzz_check.h"
#include "text/regex_engine.h"
#include "text/regex_translator.h"

namespace {

// Pairs of bytes as UTF-16 units, so that every unit can occur.
std::u16string unitsOf(const std::uint8_t* data, std::size_t size) {
    std::u16string out;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        out += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    }
    return out;
}

}  // namespace

// Backtracking may be exponential in the subject's length: short subjects
// keep each run far from the engine's limits, which take seconds to reach.
constexpr std::size_t kMaxSubjectUnits = 16;

// Input: a flags byte, the pattern's length in units, then the pattern's
// units, then the subject's (its first units).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const bool ignoreCase = data[0] & 1;
    const bool global = data[0] & 2;
    const std::size_t patternBytes = std::min<std::size_t>(2 * data[1], size - 2);
    const std::u16string pattern = unitsOf(data + 2, patternBytes);
    const std::u16string subject =
        unitsOf(data + 2 + patternBytes, std::min(size - 2 - patternBytes, 2 * kMaxSubjectUnits));

    const std::optional<quillet::TranslatedPattern> translated =
        quillet::translatePattern(pattern, ignoreCase);
    quillet::RegexEngine engine(pattern, ignoreCase, global);
    FUZZ_REQUIRE(translated || !engine.compiled());
    const std::optional<bool> found = engine.test(subject);
    const std::optional<quillet::MatchList> list = engine.execute(subject);
    if (!engine.compiled()) {
        FUZZ_REQUIRE(found == false && !list);
        return 0;
    }
    if (!found || !list) return 0;  // a search stopped at the engine's limits
    FUZZ_REQUIRE(*found == (list->count() > 0));
    FUZZ_REQUIRE(global || list->count() <= 1);
    for (int i = 0; i < list->count(); ++i) {
        const quillet::RegexMatch& match = *list->at(i);
        FUZZ_REQUIRE(static_cast<int>(match.spans.size()) == engine.groupCount() + 1);
        for (const quillet::MatchSpan span : match.spans) {
            if (span.start < 0) continue;
            FUZZ_REQUIRE(span.start <= span.end);
            FUZZ_REQUIRE(span.end <= static_cast<int>(subject.size()));
        }
    }
    return 0;
}

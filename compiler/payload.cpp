/*
 * Builds and reads the executable layout set out in payload.h. appendPayload writes the image, the
 * script and the name, then a trailer whose CRC covers all of them. probePayload first finds where
 * the ELF image ends; checkPayload then requires the trailer's three sizes to account for every
 * byte before the trailer, and only then slices out the script and the name. checksumMatches
 * repeats only the CRC test, for callers that probed with checkSum false.
 */
#include "compiler/payload.h"

#include <elf.h>

#include <algorithm>
#include <cstring>

#include "compiler/crc32.h"

namespace quillet {
namespace {

// Least significant byte first: 0x0102 written as 2 bytes pushes 0x02, then 0x01.
void putLittle(ByteSet& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The inverse of putLittle: it walks from the last byte down, so the bytes 02 01 give 0x0102.
std::uint64_t getLittle(const std::uint8_t* p, int bytes) {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
    return value;
}

// memcpy avoids unaligned access at arbitrary header offsets. The bound test compares against the
// remaining length, so offset + sizeof(T) cannot overflow.
template <typename T>
bool readAt(std::span<const std::uint8_t> file, std::uint64_t offset, T& out) {
    if (offset > file.size() || file.size() - offset < sizeof(T)) return false;
    std::memcpy(&out, file.data() + offset, sizeof(T));
    return true;
}

struct Trailer {
    std::uint64_t imageSize = 0;
    std::uint64_t scriptSize = 0;
    std::uint64_t nameSize = 0;
    std::uint32_t crc = 0;
};

// Field offsets from the trailer's start: magic 0–7, image size 8, script size 16, name size 24,
// CRC 28.
std::optional<Trailer> readTrailer(std::span<const std::uint8_t> file) {
    if (file.size() < kTrailerSize) return std::nullopt;
    const std::uint8_t* t = file.data() + file.size() - kTrailerSize;
    if (std::memcmp(t, kTrailerMagic.data(), kTrailerMagic.size()) != 0) return std::nullopt;
    return Trailer{getLittle(t + 8, 8), getLittle(t + 16, 8), getLittle(t + 24, 4),
                   static_cast<std::uint32_t>(getLittle(t + 28, 4))};
}

PayloadProbe damaged(std::string problem) {
    PayloadProbe probe;
    probe.kind = PayloadProbe::Kind::Damaged;
    probe.problem = std::move(problem);
    return probe;
}

// Checks the trailer against the file and the image size, then the checksum.
PayloadProbe checkPayload(std::span<const std::uint8_t> file, std::size_t imageSize,
                          bool checkSum) {
    const auto trailer = readTrailer(file);
    if (!trailer) return damaged("its trailer is missing or broken");
    const std::uint64_t body = file.size() - kTrailerSize;
    // Ordered so that no subtraction can wrap: scriptSize ≤ body is checked before body −
    // scriptSize is used, and so on. A 1000-byte body with an 800-byte image, a 190-byte script
    // and a 10-byte name fits. An image size that differs from the ELF end is rejected even when
    // the sums agree.
    const bool sizesFit = trailer->imageSize == imageSize && trailer->scriptSize <= body &&
                          trailer->nameSize <= body - trailer->scriptSize &&
                          trailer->imageSize == body - trailer->scriptSize - trailer->nameSize;
    if (!sizesFit) return damaged("its sizes do not match the file");
    if (checkSum && crc32(file.first(body)) != trailer->crc)
        return damaged("its checksum does not match");

    PayloadProbe probe;
    probe.kind = PayloadProbe::Kind::Found;
    probe.imageSize = imageSize;
    // In bounds because sizesFit proved image + script + name == body.
    const char* script = reinterpret_cast<const char*>(file.data()) + imageSize;
    probe.payload.script.assign(script, trailer->scriptSize);
    probe.payload.scriptName.assign(script + trailer->scriptSize, trailer->nameSize);
    return probe;
}

}  // namespace

ByteSet appendPayload(std::span<const std::uint8_t> image, std::string_view script,
                      std::string_view scriptName) {
    ByteSet out;
    out.reserve(image.size() + script.size() + scriptName.size() + kTrailerSize);
    out.insert(out.end(), image.begin(), image.end());
    out.insert(out.end(), script.begin(), script.end());
    out.insert(out.end(), scriptName.begin(), scriptName.end());
    // Computed before the trailer is appended, so it covers exactly the bytes that
    // file.first(body) gives back when checking.
    const std::uint32_t crc = crc32(out);
    out.insert(out.end(), kTrailerMagic.begin(), kTrailerMagic.end());
    putLittle(out, image.size(), 8);
    putLittle(out, script.size(), 8);
    putLittle(out, scriptName.size(), 4);
    putLittle(out, crc, 4);
    return out;
}

std::optional<std::size_t> elfImageEnd(std::span<const std::uint8_t> file) {
    Elf64_Ehdr header;
    if (!readAt(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64) {
        return std::nullopt;
    }
    // Starts with the ELF header itself and the full extent of both header tables, even when none
    // of their entries can be read.
    std::uint64_t end = sizeof header;
    end = std::max<std::uint64_t>(
        end, header.e_phoff + std::uint64_t(header.e_phnum) * header.e_phentsize);
    end = std::max<std::uint64_t>(
        end, header.e_shoff + std::uint64_t(header.e_shnum) * header.e_shentsize);
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        // An entry that lies past the end of the file stops this loop. The extents already counted
        // remain, and probePayload then reports the file as shorter than its image.
        if (!readAt(file, header.e_phoff + std::uint64_t(i) * header.e_phentsize, segment)) break;
        end = std::max<std::uint64_t>(end, segment.p_offset + segment.p_filesz);
    }
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr section;
        if (!readAt(file, header.e_shoff + std::uint64_t(i) * header.e_shentsize, section)) break;
        // SHT_NOBITS sections such as .bss take no bytes in the file, so their size would
        // overstate the end.
        if (section.sh_type != SHT_NOBITS) {
            end = std::max<std::uint64_t>(end, section.sh_offset + section.sh_size);
        }
    }
    return static_cast<std::size_t>(end);
}

PayloadProbe probePayload(std::span<const std::uint8_t> file, bool checkSum) {
    const auto imageEnd = elfImageEnd(file);
    if (!imageEnd) {
        // Not ELF: only the trailer can tell.
        const auto trailer = readTrailer(file);
        // With no trailer either, the whole file counts as the image.
        if (!trailer) return PayloadProbe{PayloadProbe::Kind::None, {}, {}, file.size()};
        return checkPayload(file, trailer->imageSize, checkSum);
    }
    if (file.size() < *imageEnd) return damaged("it is shorter than its own image");
    // An image with nothing after it is the bare compiler, which therefore compiles.
    if (file.size() == *imageEnd) {
        return PayloadProbe{PayloadProbe::Kind::None, {}, {}, *imageEnd};
    }
    return checkPayload(file, *imageEnd, checkSum);
}

bool checksumMatches(std::span<const std::uint8_t> file) {
    const auto trailer = readTrailer(file);
    return trailer && crc32(file.first(file.size() - kTrailerSize)) == trailer->crc;
}

}  // namespace quillet

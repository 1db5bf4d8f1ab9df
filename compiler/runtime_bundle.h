#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_types.h"

namespace quillet {

// The PHP runtime a standalone executable carries: the runtime program, PHP's
// library and extensions, their libraries down to the C library and the
// dynamic loader, iconv's modules and the time zones, as one archive
// compressed with zstd. In the executable it sits as:
//
//   magic (8), key (16: XXH3-128 of the archive), archive size (8), zstd frame
//
// The archive is a sequence of files, each: path size (4), path, mode (4),
// data size (8), data; little-endian.
inline constexpr std::string_view kBundleMagic{"QLTRUN\x00\x01", 8};
inline constexpr std::size_t kBundleHeaderSize = 32;

struct BundleFile {
    std::string path;  // relative, "/"-separated, no "." or ".." components
    std::uint32_t mode = 0644;
    ByteSet data;
};

using BundleKey = std::array<std::uint8_t, 16>;

struct Bundle {
    BundleKey key{};
    std::uint64_t archiveSize = 0;
    std::span<const std::uint8_t> frame;  // the compressed archive
};

ByteSet packArchive(const std::vector<BundleFile>& files);
BundleKey archiveKey(std::span<const std::uint8_t> archive);
// Compresses the archive and puts the header before it.
ByteSet makeBundle(std::span<const std::uint8_t> archive, int level);

// The header of a bundle, or nothing when the bytes hold none.
std::optional<Bundle> readBundle(std::span<const std::uint8_t> bytes);
// The key as 32 lowercase hex digits: the name of the runtime's cache folder.
std::string keyText(const BundleKey& key);

// The archive, decompressed and checked against the key; nothing (and the
// reason in `problem`) when it is damaged.
std::optional<ByteSet> openBundle(const Bundle& bundle, std::string& problem);

// Calls `visit` for each file of the archive in order. False (and the reason)
// when the archive is malformed or holds a path that could leave its folder.
using VisitFile =
    std::function<bool(std::string_view path, std::uint32_t mode, std::span<const std::uint8_t>)>;
bool forEachFile(std::span<const std::uint8_t> archive, const VisitFile& visit,
                 std::string& problem);

// Whether a path stays inside the folder it is unpacked into.
bool isSafeRelativePath(std::string_view path);

}  // namespace quillet

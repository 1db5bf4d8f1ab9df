/*
 * Reads the runtime bundle's header, decompresses its zstd frame into the archive and walks the
 * archive's file records. readBundle only slices the header. openBundle checks that the size
 * recorded in the frame equals the header's archive size, and that the XXH3 128-bit hash of the
 * decompressed archive equals the header's key. forEachFile reads records made of a 4-byte path
 * length, the path, a 4-byte mode, an 8-byte data length and the data, and it rejects short
 * records and any path that isSafeRelativePath refuses.
 */
#include "compiler/runtime_bundle.h"

#include <zstd.h>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <cstring>

namespace quillet {
namespace {

std::uint64_t getLittle(const std::uint8_t* p, int bytes) {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
    return value;
}

// Reads fixed-size fields from the archive, refusing to run past its end.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool atEnd() const { return offset_ == bytes_.size(); }
    // Compares the remaining length rather than offset + size, so a huge size cannot wrap around.
    bool number(int size, std::uint64_t& out) {
        if (bytes_.size() - offset_ < std::size_t(size)) return false;
        out = getLittle(bytes_.data() + offset_, size);
        offset_ += std::size_t(size);
        return true;
    }
    // The 64-bit size is checked against the remaining bytes before it is narrowed to size_t.
    bool block(std::uint64_t size, std::span<const std::uint8_t>& out) {
        if (bytes_.size() - offset_ < size) return false;
        out = bytes_.subspan(offset_, std::size_t(size));
        offset_ += std::size_t(size);
        return true;
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
};

}  // namespace

// Writes the high half first, each half most significant byte first, so keyText prints the hash as
// one 32-digit hexadecimal number.
BundleKey archiveKey(std::span<const std::uint8_t> archive) {
    const XXH128_hash_t hash = XXH3_128bits(archive.data(), archive.size());
    BundleKey key;
    for (int i = 0; i < 8; ++i) {
        key[std::size_t(i)] = static_cast<std::uint8_t>(hash.high64 >> (56 - 8 * i));
        key[std::size_t(8 + i)] = static_cast<std::uint8_t>(hash.low64 >> (56 - 8 * i));
    }
    return key;
}

std::optional<Bundle> readBundle(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kBundleHeaderSize ||
        std::memcmp(bytes.data(), kBundleMagic.data(), kBundleMagic.size()) != 0) {
        return std::nullopt;
    }
    Bundle bundle;
    // The key comes from bytes 8 onward and the archive size from bytes 24–31; the frame is
    // everything after the header.
    std::memcpy(bundle.key.data(), bytes.data() + 8, bundle.key.size());
    bundle.archiveSize = getLittle(bytes.data() + 24, 8);
    bundle.frame = bytes.subspan(kBundleHeaderSize);
    return bundle;
}

std::string keyText(const BundleKey& key) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : key) {
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}

std::optional<ByteSet> openBundle(const Bundle& bundle, std::string& problem) {
    const unsigned long long declared =
        ZSTD_getFrameContentSize(bundle.frame.data(), bundle.frame.size());
    // Compares the size recorded in the frame with the header's before the buffer is allocated.
    if (declared != bundle.archiveSize) {
        problem = "the runtime it carries is damaged (its size does not match)";
        return std::nullopt;
    }
    ByteSet archive(static_cast<std::size_t>(bundle.archiveSize));
    const std::size_t n =
        ZSTD_decompress(archive.data(), archive.size(), bundle.frame.data(), bundle.frame.size());
    // Checks the decompressed length, then the hash; the key comparison catches corruption that
    // still decompresses cleanly.
    if (ZSTD_isError(n) || n != archive.size() || archiveKey(archive) != bundle.key) {
        problem = "the runtime it carries is damaged (its checksum does not match)";
        return std::nullopt;
    }
    return archive;
}

// "lib/x.so" passes, while "/x", "x/", "a//b", "./x" and "../x" fail. The `<=` bound makes the
// loop check the last part after the final slash; start then reaches size + 1 and the loop ends.
bool isSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == ".." ||
            part.find('\0') != std::string_view::npos) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool forEachFile(std::span<const std::uint8_t> archive, const VisitFile& visit,
                 std::string& problem) {
    Reader reader(archive);
    while (!reader.atEnd()) {
        std::uint64_t pathSize = 0, mode = 0, dataSize = 0;
        std::span<const std::uint8_t> path, data;
        if (!reader.number(4, pathSize) || !reader.block(pathSize, path) ||
            !reader.number(4, mode) || !reader.number(8, dataSize) ||
            !reader.block(dataSize, data)) {
            problem = "the runtime's archive is cut short";
            return false;
        }
        const std::string_view name(reinterpret_cast<const char*>(path.data()), path.size());
        if (!isSafeRelativePath(name)) {
            problem = "the runtime's archive names a file outside its folder";
            return false;
        }
        // The visitor can stop the walk by returning false; any problem text is then left to it.
        if (!visit(name, static_cast<std::uint32_t>(mode), data)) return false;
    }
    return true;
}

}  // namespace quillet

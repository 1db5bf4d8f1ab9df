/*
 * Turns a list of files into the archive, and the archive into a bundle. packArchive writes each
 * file's fields in the little-endian layout of runtime_bundle.h. makeBundle writes the magic, the
 * key and the uncompressed size, then compresses the archive into the space after them as one zstd
 * frame.
 */
#include <zstd.h>

#include "compiler/runtime_bundle.h"

namespace quillet {
namespace {

void putLittle(ByteSet& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

ByteSet packArchive(const std::vector<BundleFile>& files) {
    ByteSet out;
    for (const BundleFile& file : files) {
        putLittle(out, file.path.size(), 4);
        out.insert(out.end(), file.path.begin(), file.path.end());
        putLittle(out, file.mode, 4);
        putLittle(out, file.data.size(), 8);
        out.insert(out.end(), file.data.begin(), file.data.end());
    }
    return out;
}

ByteSet makeBundle(std::span<const std::uint8_t> archive, int level) {
    ByteSet out(kBundleMagic.begin(), kBundleMagic.end());
    const BundleKey key = archiveKey(archive);
    out.insert(out.end(), key.begin(), key.end());
    putLittle(out, archive.size(), 8);
    ZSTD_CCtx* context = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, level);
    ZSTD_CCtx_setParameter(context, ZSTD_c_nbWorkers, 2);  // ignored where zstd has no threads
    const std::size_t header = out.size();
    // Reserves zstd's worst-case size after the 32-byte header so one call compresses everything
    // in place. The vector is then trimmed to the real frame length.
    out.resize(header + ZSTD_compressBound(archive.size()));
    const std::size_t n = ZSTD_compress2(context, out.data() + header, out.size() - header,
                                         archive.data(), archive.size());
    ZSTD_freeCCtx(context);
    // A compression error yields an empty result, header included, not a header with no frame.
    if (ZSTD_isError(n)) return {};
    out.resize(header + n);
    return out;
}

}  // namespace quillet

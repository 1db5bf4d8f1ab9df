#pragma once

#include <sys/types.h>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "text/text_types.h"

namespace quillet {

// The whole content of a file; nothing when it cannot be read (a folder
// cannot be read either).
std::optional<ByteSet> readWholeFile(const std::string& path);

// Writes `bytes` to a temporary file in the same folder, gives it `mode`,
// and renames it over `path`, so `path` holds either its old content or the
// whole new one. Returns the reason when it fails; the temporary file is gone
// then.
std::optional<std::string> replaceFile(const std::string& path, const ByteSet& bytes, mode_t mode);

// A file mapped read-only into memory; its pages are read only when touched.
class MappedFile {
  public:
    // Maps the whole regular file open on `fd`; `fd` stays the caller's.
    static std::optional<MappedFile> map(int fd);
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&&) = delete;
    MappedFile(const MappedFile&) = delete;
    ~MappedFile();
    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }

  private:
    MappedFile(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    const std::uint8_t* data_;
    std::size_t size_;
};

}  // namespace quillet

/*
 * Reads, atomically replaces and memory-maps files with plain POSIX calls. readWholeFile sizes its
 * buffer from fstat but keeps reading until end of file, so a file that changes while it is read
 * still yields what was actually read. replaceFile writes a hidden temporary file beside the
 * target and renames it over the target only once every step has succeeded. MappedFile owns a
 * read-only private mapping and unmaps it on destruction; a moved-from object holds null and
 * unmaps nothing.
 */
#include "compiler/file_io.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "compiler/descriptor.h"
#include "compiler/script_name.h"

namespace quillet {
namespace {

// Loops because write may store fewer bytes than asked. It retries after an interruption by a
// signal; any other failure, or a write of zero bytes, returns false.
bool writeAll(int fd, const ByteSet& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Must run straight after the failing call, before anything else can change errno.
std::string lastError() {
    return std::strerror(errno);
}

}  // namespace

std::optional<ByteSet> readWholeFile(const std::string& path) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info;
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    // One spare byte shows whether the file grew since fstat.
    ByteSet bytes(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t done = 0;
    for (;;) {
        // The buffer fills only when the file grew past its fstat size. It then doubles: a
        // 100-byte file read into 101 bytes that delivers 101 bytes grows the buffer to 202.
        if (done == bytes.size()) bytes.resize(2 * bytes.size());
        const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    // Trims to what was read, so a file that shrank gives the shorter content. An empty file gets
    // a 1-byte buffer, its first read returns 0, and the result is empty.
    bytes.resize(done);
    return bytes;
}

std::optional<std::string> replaceFile(const std::string& path, const ByteSet& bytes, mode_t mode) {
    // For "out/demo" this gives "out/.demo.XXXXXX". Staying in the same folder keeps the rename on
    // one file system, where rename cannot fail with EXDEV.
    std::string temp = folderOf(path) + "/." + std::string(baseName(path)) + ".XXXXXX";
    Descriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0) return lastError();
    std::optional<std::string> error;
    // fchmod sets the final mode, because mkostemp creates the file with mode 0600.
    if (!writeAll(fd.get(), bytes) || ::fchmod(fd.get(), mode) != 0) error = lastError();
    // Closed before the rename: a file still open for writing cannot be run.
    if (!fd.close() && !error) error = lastError();
    if (!error && ::rename(temp.c_str(), path.c_str()) != 0) error = lastError();
    if (error) ::unlink(temp.c_str());
    return error;
}

std::optional<MappedFile> MappedFile::map(int fd) {
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    const std::size_t size = static_cast<std::size_t>(info.st_size);
    // mmap refuses a zero length, so an empty file becomes an empty span with null data, and the
    // destructor skips munmap for it.
    if (size == 0) return MappedFile(nullptr, 0);
    // The mapping outlives the descriptor, so a caller may close `fd` once this returns.
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (data == MAP_FAILED) return std::nullopt;
    return MappedFile(static_cast<const std::uint8_t*>(data), size);
}

MappedFile::MappedFile(MappedFile&& other) noexcept : data_(other.data_), size_(other.size_) {
    other.data_ = nullptr;
    other.size_ = 0;
}

MappedFile::~MappedFile() {
    if (data_ != nullptr) ::munmap(const_cast<std::uint8_t*>(data_), size_);
}

}  // namespace quillet

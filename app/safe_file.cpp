/*
 * Writes and removes files relative to an open folder descriptor, so that the folder cannot be
 * swapped for another path between the steps. replaceFile writes a hidden temporary file, sets its
 * mode, syncs it and renames it over the target, removing the temporary on any failure. Failures
 * come back as the system's message text.
 */
#include "app/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace quillet {
namespace {

std::string reason() {
    return std::strerror(errno);
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        // A write cut short by a signal is retried, and a short write continues from where it
        // stopped.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string temporaryName(const std::string& name) {
    static std::mt19937 random(std::random_device{}());
    // O_EXCL in replaceFile turns a clash with an existing name into EEXIST, so a name only has to
    // be unlikely, not unique.
    return "." + name + "." + std::to_string(random() % 1000000000u) + ".tmp";
}

mode_t defaultMode() {
    // The mask can only be read by setting it, so the old value is put back at once; with mask 022
    // the mode is 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

FolderHandle::FolderHandle(const std::string& path, Link link) {
    std::string name = path.empty() ? "." : path;
    // A trailing "/" would make the system follow a link in the last component.
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    const int noFollow = link == Link::Refuse ? O_NOFOLLOW : 0;
    fd_ = open(name.c_str(), O_RDONLY | O_DIRECTORY | noFollow | O_CLOEXEC);
    if (fd_ >= 0) return;
    error_ = errno == ELOOP || (errno == ENOTDIR && noFollow) ? "不是目录，或是符号链接" : reason();
}

FolderHandle::~FolderHandle() {
    if (fd_ >= 0) close(fd_);
}

bool FolderHandle::holdsRegularFile(const std::string& name) const {
    struct stat info {};
    return fstatat(fd_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
}

std::string FolderHandle::replaceFile(const std::string& name, std::span<const std::uint8_t> bytes,
                                      std::optional<mode_t> mode) const {
    if (fd_ < 0) return error_;
    if (!mode) {
        struct stat info {};
        const bool exists =
            fstatat(fd_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
        // Without a mode, an existing regular file keeps its permission bits, while a link or a
        // missing file gets the usual mode for new files.
        mode = exists ? info.st_mode & 07777 : defaultMode();
    }
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = temporaryName(name);
        // Created as 0600 and given the final mode only after writing, so the half-written file is
        // open to its owner only.
        fd = openat(fd_, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    0600);
        if (fd < 0 && errno != EEXIST) return reason();
    }
    if (fd < 0) return reason();
    std::string failure;
    // fsync comes before the rename, so the new content is on disk before it takes the name.
    if (!writeAll(fd, bytes) || fchmod(fd, *mode) != 0 || fsync(fd) != 0) failure = reason();
    if (close(fd) != 0 && failure.empty()) failure = reason();
    if (failure.empty() && renameat(fd_, temporary.c_str(), fd_, name.c_str()) != 0)
        failure = reason();
    if (!failure.empty()) unlinkat(fd_, temporary.c_str(), 0);
    return failure;
}

std::string FolderHandle::removeFile(const std::string& name) const {
    if (fd_ < 0) return error_;
    if (unlinkat(fd_, name.c_str(), 0) == 0 || errno == ENOENT) return "";
    return reason();
}

std::string replaceFileAt(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    const FolderHandle handle(folder);
    return handle.replaceFile(path.substr(slash == std::string::npos ? 0 : slash + 1), bytes);
}

}  // namespace quillet

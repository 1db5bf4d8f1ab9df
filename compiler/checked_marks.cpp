/*
 * Keeps a folder of empty mark files named by file identities, so that a check done once is
 * recognised later with a single lstat. fileIdentity builds the name, wasChecked looks for it, and
 * markChecked adds it, first clearing every mark once the limit is reached.
 */
#include "compiler/checked_marks.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace quillet {
namespace {

// The checked-file marks kept in one runtime folder before they are cleared.
constexpr int kMaxCheckedMarks = 64;

}  // namespace

std::string fileIdentity(const struct stat& info) {
    char text[160];
    // Device, inode and size are written in hex, and both times as seconds plus nine-digit
    // nanoseconds; the ctime changes even when a mtime is set back.
    std::snprintf(text, sizeof text, "%llx-%llx-%llx-%lld.%09ld-%lld.%09ld",
                  (unsigned long long)info.st_dev, (unsigned long long)info.st_ino,
                  (unsigned long long)info.st_size, (long long)info.st_mtim.tv_sec,
                  info.st_mtim.tv_nsec, (long long)info.st_ctim.tv_sec, info.st_ctim.tv_nsec);
    return text;
}

bool wasChecked(const std::string& folder, const std::string& identity) {
    struct stat info;
    const std::string mark = folder + "/" + kCheckedMarksFolder + "/" + identity;
    // A link or folder with that name does not count as a mark.
    return ::lstat(mark.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void markChecked(const std::string& folder, const std::string& identity) {
    const std::string marks = folder + "/" + kCheckedMarksFolder;
    if (DIR* list = ::opendir(marks.c_str())) {
        std::vector<std::string> names;
        while (const dirent* entry = ::readdir(list)) {
            // Dot names, including "." and "..", are not counted as marks.
            if (entry->d_name[0] != '.') names.push_back(entry->d_name);
        }
        ::closedir(list);
        // At 64 marks every one is removed, not just the oldest, and the new mark starts a fresh
        // set.
        if (names.size() >= std::size_t(kMaxCheckedMarks)) {
            for (const std::string& name : names) ::unlink((marks + "/" + name).c_str());
        }
    }
    const std::string mark = marks + "/" + identity;
    // O_NOFOLLOW refuses a link at the mark's path. If the file cannot be made, the file only
    // stays unmarked and is checked again next time.
    const int fd = ::open(mark.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

}  // namespace quillet

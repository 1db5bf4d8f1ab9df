/*
 * Finds and vets the folders where a standalone executable may unpack its runtime.
 * currentCacheEnvironment takes a snapshot of three variables and the effective user, cacheBases
 * turns that snapshot into an ordered list of candidates, and claimFolder creates and checks one
 * candidate, giving back a reason text or empty text. Because the snapshot is a plain struct,
 * cacheBases can be fed any values without touching the process's own environment.
 */
#include "compiler/cache_places.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace quillet {
namespace {

// An unset variable becomes empty text, which cacheBases passes over just like a relative path.
std::string getenvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

CacheEnvironment currentCacheEnvironment() {
    // The effective user is taken because it owns the folders mkdir makes, and claimFolder
    // compares the owner against it.
    return {getenvOrEmpty("XDG_CACHE_HOME"), getenvOrEmpty("HOME"), getenvOrEmpty("TMPDIR"),
            ::geteuid()};
}

std::vector<std::string> cacheBases(const CacheEnvironment& environment) {
    std::vector<std::string> bases;
    const auto absolute = [](const std::string& path) { return !path.empty() && path[0] == '/'; };
    if (absolute(environment.xdgCacheHome)) bases.push_back(environment.xdgCacheHome + "/quillet");
    if (absolute(environment.home)) bases.push_back(environment.home + "/.cache/quillet");
    // For uid 1000 this is "/quillet-1000", so a shared temporary folder holds a separate folder
    // for each user.
    const std::string own = "/quillet-" + std::to_string(environment.uid);
    // A TMPDIR of exactly "/tmp" is skipped, since the /tmp candidate is added next anyway.
    if (absolute(environment.tmpdir) && environment.tmpdir != "/tmp") {
        bases.push_back(environment.tmpdir + own);
    }
    bases.push_back("/tmp" + own);
    bases.push_back("/dev/shm" + own);
    return bases;
}

std::string claimFolder(const std::string& path, uid_t uid) {
    // The parent may be missing too (a fresh ~/.cache); one level is made.
    const std::size_t slash = path.rfind('/');
    // slash > 0 leaves out a path directly under "/". A failure to make the parent is ignored
    // here; the mkdir below reports it.
    if (slash != std::string::npos && slash > 0) {
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    }
    // EEXIST is accepted, and an existing folder then goes through the same checks as a new one.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return std::strerror(errno);
    struct stat info;
    // lstat, not stat, so a link at the path is seen and refused instead of followed.
    if (::lstat(path.c_str(), &info) != 0) return std::strerror(errno);
    if (S_ISLNK(info.st_mode)) return "it is a link";
    if (!S_ISDIR(info.st_mode)) return "it is no folder";
    if (info.st_uid != uid) return "it belongs to another user";
    // 022 is the group and other write bits: mode 0775 is refused, 0755 passes.
    if ((info.st_mode & 022) != 0) return "others may write to it";
    struct statvfs fs;
    // A failing statvfs refuses nothing; only a reported noexec flag does.
    if (::statvfs(path.c_str(), &fs) == 0 && (fs.f_flag & ST_NOEXEC) != 0) {
        return "its file system does not allow running programs";
    }
    if (::access(path.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
    return "";
}

}  // namespace quillet

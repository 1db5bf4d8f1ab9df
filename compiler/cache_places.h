#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace quillet {

// Where a standalone executable may keep its unpacked runtime.

// What the candidate places depend on; empty texts stand for unset variables.
struct CacheEnvironment {
    std::string xdgCacheHome;
    std::string home;
    std::string tmpdir;
    uid_t uid = 0;
};

CacheEnvironment currentCacheEnvironment();

// Base folders to try, best first: $XDG_CACHE_HOME/quillet,
// $HOME/.cache/quillet, then a folder of this user's under $TMPDIR, /tmp and
// /dev/shm. Relative and empty variables are passed over.
std::vector<std::string> cacheBases(const CacheEnvironment& environment);

// Makes the folder (0700) when it is missing and checks that it may hold a
// runtime: a real folder (no link), owned by this user, that nobody else may
// write, on a file system that allows running programs. The reason when it
// may not, empty when it may.
std::string claimFolder(const std::string& path, uid_t uid);

}  // namespace quillet

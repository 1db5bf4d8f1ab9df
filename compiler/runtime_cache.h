#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "compiler/runtime_bundle.h"

namespace quillet {

// A standalone executable unpacks the runtime it carries once per user into
// a cache folder named after the runtime's key, and starts it from there on
// later runs. The rules that keep that safe:
// - a base folder is used only when it is a real folder (no link), owned by
//   this user, that nobody else may write, on a file system that allows
//   running programs; others are passed over for the next candidate;
// - a runtime is unpacked under a unique name beside its final place, its
//   manifest written last, synced, then renamed into place: a concurrent run
//   either wins the rename or uses the winner's folder;
// - before each start every program and library listed in the manifest must
//   still be a regular file of ours with its size and the time stamp it was
//   unpacked with; a folder that fails this is moved aside and unpacked anew.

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
// runtime. The reason when it may not, empty when it may.
std::string claimFolder(const std::string& path, uid_t uid);

struct PreparedRuntime {
    std::string folder;          // the unpacked runtime, when ready
    std::string problem;         // why none is ready
    bool bundleDamaged = false;  // the carried runtime itself is damaged
};

// Finds the runtime under the first base that can hold it, unpacking it there
// when it is missing or incomplete.
PreparedRuntime prepareRuntime(const std::vector<std::string>& bases, uid_t uid,
                               const Bundle& bundle);

// Whether the folder holds the complete runtime as unpacked (see above).
bool runtimeIsComplete(const std::string& folder, uid_t uid);

// An executable file whose trailer checksum was checked once is remembered in
// the runtime's folder by its identity (device, inode, size, times), so later
// runs skip reading it whole. Any change to the file changes its identity.
std::string fileIdentity(const struct stat& info);
bool wasChecked(const std::string& folder, const std::string& identity);
void markChecked(const std::string& folder, const std::string& identity);

// Removes a folder and everything in it, following no links.
void removeTree(const std::string& path);

}  // namespace quillet

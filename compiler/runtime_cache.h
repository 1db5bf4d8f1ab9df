#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "compiler/runtime_bundle.h"

namespace quillet {

// A standalone executable unpacks the runtime it carries once per user into
// a cache folder named after the runtime's key, and starts it from there on
// later runs. The rules that keep that safe:
// - a base folder is used only when claimFolder accepts it; others are
//   passed over for the next candidate;
// - a runtime is unpacked under a unique name beside its final place, its
//   manifest written last, synced, then renamed into place: a concurrent run
//   either wins the rename or uses the winner's folder;
// - before each start every program and library listed in the manifest must
//   still be a regular file of ours with its size and the time stamp it was
//   unpacked with; a folder that fails this is moved aside and unpacked anew.

struct PreparedRuntime {
    std::string folder;          // the unpacked runtime, when ready
    std::string problem;         // why none is ready
    bool bundleDamaged = false;  // the carried runtime itself is damaged
};

// Finds the runtime under the first base that can hold it, unpacking it there
// when it is missing or incomplete.
PreparedRuntime prepareRuntime(const std::vector<std::string>& bases, uid_t uid,
                               const Bundle& bundle);

// Whether the folder is missing, holds the complete runtime as unpacked
// (see above), or holds something else.
enum class RuntimeState { Absent, Complete, Damaged };
RuntimeState runtimeState(const std::string& folder, uid_t uid);
bool runtimeIsComplete(const std::string& folder, uid_t uid);

// Removes a folder and everything in it, following no links.
void removeTree(const std::string& path);

}  // namespace quillet

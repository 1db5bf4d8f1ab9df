#pragma once

#include <string>
#include <vector>

namespace quillet::testing {

// A mount namespace for one child process: folders hidden under empty
// file systems, folders made read-only, and fresh file systems on which
// programs may not run. Needs root, or user namespaces open to all.
struct Sandbox {
    std::vector<std::string> hidden;
    std::vector<std::string> readOnly;
    std::vector<std::string> noExec;
};

// What a machine without PHP lacks: every library and program of this one
// (so the C library and the dynamic loader too), PHP's settings and the
// time zones.
Sandbox withoutPhp();

// Called in a forked child before exec: only system calls. False when the
// namespace cannot be made.
bool enterSandbox(const Sandbox& sandbox);

// Whether this machine lets the tests make a sandbox.
bool sandboxAvailable();

}  // namespace quillet::testing

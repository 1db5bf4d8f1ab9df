#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillet {

// How the front of a standalone executable hands over to the runtime it
// carries: it starts the runtime through the carried dynamic loader, so the
// runtime's /proc/self/exe is the loader, and passes the executable's own
// file on an inherited descriptor named by this variable.
inline constexpr const char* kSelfFdVariable = "QUILLET_SELF_FD";

// The carried PHP library reads the time zones, and the carried C library
// iconv's modules, from /proc/self/fd/N: their built-in folders are rewritten
// to that (same length) when the runtime is packed, and the runtime keeps
// the folders open on these descriptors. The script's child processes use
// their own libraries and see no trace of it.
inline constexpr int kZoneinfoFd = QUILLET_ZONEINFO_FD;
inline constexpr int kGconvFd = QUILLET_GCONV_FD;
inline constexpr const char* kSystemZoneinfo = "/usr/share/zoneinfo";

// The names of the files in the runtime's folder.
inline constexpr const char* kCarriedLoader = "ld-linux-x86-64.so.2";
inline constexpr const char* kCarriedProgram = "runtime";

struct Launch {
    int selfFd = -1;     // the executable's file, read-only
    std::string folder;  // the runtime's folder
};

// The hand-over, when this process was started by a front; the variable is
// removed so that neither the script nor its children see it.
std::optional<Launch> takeLaunch();

// Readies the process for PHP: names it after the executable for `ps`,
// opens iconv's carried modules and the time zones, the host's when it has
// them, else the carried ones.
void settleCarriedRuntime(const Launch& launch, const char* argv0);

}  // namespace quillet

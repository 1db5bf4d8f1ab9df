/*
 * Takes over from a front and readies the runtime it started. takeLaunch must come first: it reads
 * and removes the descriptor variable and finds the runtime's folder. settleCarriedRuntime then
 * uses that folder to hold the gconv and zoneinfo folders open on fixed descriptors.
 */
#include "compiler/carried_runtime.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>

#include "compiler/script_name.h"

namespace quillet {
namespace {

std::string linkTarget(const std::string& link) {
    char path[PATH_MAX];
    const ssize_t n = ::readlink(link.c_str(), path, sizeof path);
    // readlink adds no terminator, so exactly n bytes are kept; on failure the result is empty.
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

// Opens a folder on a fixed descriptor, closed on exec.
void openOn(const std::string& folder, int fd) {
    const int opened = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // When open already returned the wanted number, that descriptor is kept as it is, since it
    // carries O_CLOEXEC already.
    if (opened < 0 || opened == fd) return;
    ::dup3(opened, fd, O_CLOEXEC);
    ::close(opened);
}

}  // namespace

std::optional<Launch> takeLaunch() {
    const char* value = std::getenv(kSelfFdVariable);
    if (value == nullptr) return std::nullopt;
    char* end = nullptr;
    const long fd = std::strtol(value, &end, 10);
    ::unsetenv(kSelfFdVariable);
    // The whole text must be a decimal that fits an int, so "7x" or "" is refused; the variable is
    // already removed either way.
    if (end == value || *end != '\0' || fd < 0 || fd > INT_MAX) return std::nullopt;
    Launch launch;
    launch.selfFd = static_cast<int>(fd);
    // Only the file itself is wanted: no child process inherits it.
    ::fcntl(launch.selfFd, F_SETFD, FD_CLOEXEC);
    // Here /proc/self/exe is the carried loader, so its folder is the runtime's folder.
    launch.folder = folderOf(linkTarget("/proc/self/exe"));
    return launch;
}

void settleCarriedRuntime(const Launch& launch, const char* argv0) {
    if (argv0 != nullptr) {
        const std::string name(baseName(argv0));
        ::prctl(PR_SET_NAME, name.c_str());
    }
    openOn(launch.folder + "/gconv", kGconvFd);
    const std::string system(kSystemZoneinfo);
    // The host's folder counts as having zones only when its zone.tab can be read.
    const bool hostHasZones = ::access((system + "/zone.tab").c_str(), R_OK) == 0;
    openOn(hostHasZones ? system : launch.folder + "/zoneinfo", kZoneinfoFd);
}

}  // namespace quillet

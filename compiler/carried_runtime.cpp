#include "compiler/carried_runtime.h"

#include <fcntl.h>
#include <iconv.h>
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
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

// glibc reads GCONV_PATH once, when iconv is first used: use it once with
// the variable set, then put the caller's value back.
void loadIconvModules(const std::string& folder) {
    const char* before = std::getenv("GCONV_PATH");
    const std::optional<std::string> saved =
        before ? std::optional<std::string>(before) : std::nullopt;
    ::setenv("GCONV_PATH", (folder + "/gconv").c_str(), 1);
    const iconv_t probe = ::iconv_open("UTF-8", "WCHAR_T");
    if (probe != iconv_t(-1)) ::iconv_close(probe);
    if (saved)
        ::setenv("GCONV_PATH", saved->c_str(), 1);
    else
        ::unsetenv("GCONV_PATH");
}

void openZoneinfo(const std::string& folder) {
    const std::string system(kSystemZoneinfo);
    const bool hostHasZones = ::access((system + "/zone.tab").c_str(), R_OK) == 0;
    const std::string zones = hostHasZones ? system : folder + "/zoneinfo";
    const int fd = ::open(zones.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (fd != kZoneinfoFd) {
        ::dup3(fd, kZoneinfoFd, O_CLOEXEC);
        ::close(fd);
    }
}

}  // namespace

std::optional<Launch> takeLaunch() {
    const char* value = std::getenv(kSelfFdVariable);
    if (value == nullptr) return std::nullopt;
    char* end = nullptr;
    const long fd = std::strtol(value, &end, 10);
    ::unsetenv(kSelfFdVariable);
    if (end == value || *end != '\0' || fd < 0 || fd > INT_MAX) return std::nullopt;
    Launch launch;
    launch.selfFd = static_cast<int>(fd);
    // Only the file itself is wanted: no child process inherits it.
    ::fcntl(launch.selfFd, F_SETFD, FD_CLOEXEC);
    launch.folder = folderOf(linkTarget("/proc/self/exe"));
    return launch;
}

void settleCarriedRuntime(const Launch& launch, const char* argv0) {
    if (argv0 != nullptr) {
        const std::string name(baseName(argv0));
        ::prctl(PR_SET_NAME, name.c_str());
    }
    loadIconvModules(launch.folder);
    openZoneinfo(launch.folder);
}

}  // namespace quillet

/*
 * Builds a private mount namespace for the calling process and lays a Sandbox's three folder lists
 * over it: read-only bind mounts, fresh no-exec tmpfs mounts, and small empty tmpfs mounts that
 * hide folders. withoutPhp fills only the hidden list, with the system folders present here.
 * sandboxAvailable tries that whole path once in a forked child and keeps the answer.
 */
#include "sandbox.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace quillet::testing {
namespace {

// True only when the whole text goes out in one write; a failed open or a short write gives false.
bool writeProcFile(const char* path, const char* text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text, std::strlen(text)) == ssize_t(std::strlen(text));
    ::close(fd);
    return ok;
}

// Without root, a user namespace maps this user to root inside it, which is
// enough to mount there. The maps are formatted before anything else.
bool enterNamespace(const char* uidMap, const char* gidMap) {
    // Root needs no id maps, only the new mount namespace.
    if (::geteuid() == 0) return ::unshare(CLONE_NEWNS) == 0;
    // The && chain stops at the first failure; setgroups must be denied before gid_map can be
    // written without root.
    return ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 &&
           writeProcFile("/proc/self/setgroups", "deny") &&
           writeProcFile("/proc/self/uid_map", uidMap) &&
           writeProcFile("/proc/self/gid_map", gidMap);
}

bool exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

Sandbox withoutPhp() {
    Sandbox sandbox;
    for (const char* folder : {"/usr/lib", "/usr/lib64", "/usr/libx32", "/usr/lib32", "/usr/bin",
                               "/usr/sbin", "/usr/local", "/usr/share/zoneinfo", "/etc/php"}) {
        // A missing folder is skipped, since mounting onto it would fail and make enterSandbox
        // return false.
        if (exists(folder)) sandbox.hidden.push_back(folder);
    }
    return sandbox;
}

bool enterSandbox(const Sandbox& sandbox) {
    char uidMap[64], gidMap[64];
    // Maps root inside to this one user outside, e.g. euid 1000 gives "0 1000 1".
    std::snprintf(uidMap, sizeof uidMap, "0 %u 1", unsigned(::geteuid()));
    std::snprintf(gidMap, sizeof gidMap, "0 %u 1", unsigned(::getegid()));
    if (!enterNamespace(uidMap, gidMap) ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return false;
    }
    for (const std::string& folder : sandbox.readOnly) {
        // Bind the folder onto itself, then remount that bind read-only.
        if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0 ||
            ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
                0) {
            return false;
        }
    }
    for (const std::string& folder : sandbox.noExec) {
        if (::mount("none", folder.c_str(), "tmpfs", MS_NOEXEC | MS_NOSUID, "mode=1777") != 0) {
            return false;
        }
    }
    // Last: the hidden folders hold what the mounts above need.
    for (const std::string& folder : sandbox.hidden) {
        if (::mount("none", folder.c_str(), "tmpfs", MS_NOSUID, "mode=755,size=64k") != 0) {
            return false;
        }
    }
    return true;
}

bool sandboxAvailable() {
    // The probe runs once, on the first call; later calls return the stored result.
    static const bool available = [] {
        const pid_t pid = ::fork();
        // The child enters the sandbox so this process keeps its own namespace; _exit skips exit
        // handlers and stdio flushing inherited from the parent.
        if (pid == 0) ::_exit(enterSandbox(withoutPhp()) ? 0 : 1);
        int status = 0;
        // Available only when fork worked, the child was reaped and it exited normally with status
        // 0.
        return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    }();
    return available;
}

}  // namespace quillet::testing

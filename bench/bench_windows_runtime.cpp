// The Windows runtime's figures: its size, and PHP's own Zend/bench.php run
// by it under wine beside Debian's `php` on Linux (best of three runs each).
// Wine runs in a prefix of its own, removed at the end.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs a program with its output thrown away; returns its exit status.
int run(std::vector<std::string> argv) {
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return 127;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

double bestSeconds(const std::vector<std::string>& argv, int runs) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (run(argv) != 0) return -1;
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

}  // namespace

int main() {
    const fs::path runtime = QUILLET_WINDOWS_RUNTIME;
    const fs::path bench = fs::path(QUILLET_PHP_WINDOWS_SOURCE) / "Zend" / "bench.php";
    std::printf("Windows runtime: %.2f MB (%ju bytes)\n", fs::file_size(runtime) / 1e6,
                static_cast<std::uintmax_t>(fs::file_size(runtime)));

    char prefix[] = "/tmp/quillet-bench-wine-XXXXXX";
    if (mkdtemp(prefix) == nullptr) return 1;
    setenv("WINEPREFIX", prefix, 1);
    setenv("WINEDEBUG", "-all", 1);
    run({"wine", "cmd", "/c", "exit", "0"});  // makes the prefix; not timed

    const double onLinux = bestSeconds({"php", "-n", bench.string()}, 3);
    const double underWine = bestSeconds({"wine", runtime.string(), bench.string()}, 3);
    std::printf("Zend/bench.php, php on Linux:           %.3f s\n", onLinux);
    std::printf("Zend/bench.php, Windows runtime (wine): %.3f s (%.2fx)\n", underWine,
                underWine / onLinux);

    run({"wineserver", "-k"});
    fs::remove_all(prefix);
    return onLinux > 0 && underWine > 0 ? 0 : 1;
}

// The compiler as the build runs it: the time to compile a 1,000-line script;
// the size of a produced hello-world, its first run (which unpacks the PHP
// runtime it carries into an empty cache) and its start-up once the runtime
// is unpacked, beside `php` on the same trivial script, measured in the same
// run.

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_scale.h"
#include "resources/compiler_image.h"

namespace {

namespace fs = std::filesystem;

// Compile and warm start-up get many runs for their medians; first runs are few because each one
// unpacks the runtime into a fresh cache.
const int kCompileRuns = benchSize(20, 1);
const int kStartRuns = benchSize(40, 1);
const int kFirstRuns = benchSize(7, 1);

void writeFile(const fs::path& path, const std::string& bytes, fs::perms perms) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    // Permissions are set after writing, so c.exe is executable (0755) before it is spawned.
    fs::permissions(path, perms);
}

// A script of exactly 1,000 lines: functions, a class, loops, arrays and
// Chinese strings in GBK, as a user's script might look.
std::string thousandLines() {
    // Two header lines, then 15 lines per function until there are at least 900: 60 functions give
    // 902 lines.
    std::vector<std::string> lines = {"<?php", "declare(strict_types=1);"};
    for (int f = 0; lines.size() < 900; ++f) {
        const std::string n = std::to_string(f);
        for (const std::string& line : std::vector<std::string>{
                 "/** Adds up part " + n + ". */", "function part" + n + "(array $xs, int $k): int",
                 "{", "    $sum = 0;", "    foreach ($xs as $i => $x) {",
                 "        if ($x % 2 === 0 && $i < $k) {", "            $sum += $x * " + n + ";",
                 "        } else {", "            $sum -= intdiv($x, 3);", "        }", "    }",
                 "    $label = \"\xB2\xBF\xB7\xD6" + n + "\xA3\xBA{$sum}\";",
                 "    return strlen($label) + $sum;", "}", ""}) {
            lines.push_back(line);
        }
    }
    // The class adds 9 lines, bringing the script to 911.
    lines.insert(lines.end(), {"final class Totals", "{", "    private array $seen = [];",
                               "    public function add(string $k, int $v): void", "    {",
                               "        $this->seen[$k] = ($this->seen[$k] ?? 0) + $v;", "    }",
                               "}", "$t = new Totals();"});
    // 88 call lines bring it to 999. They call only part0 to part49, all of which exist, since 60
    // functions were written.
    for (int i = 0; lines.size() < 999; ++i) {
        lines.push_back("$t->add('k" + std::to_string(i % 7) + "', part" + std::to_string(i % 50) +
                        "([1, 2, 3, " + std::to_string(i) + "], 3));");
    }
    // The echo is the 1,000th line, and each line, the last included, ends with "\n".
    lines.push_back("echo \"done\\n\";");
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// This process's environment with XDG_CACHE_HOME set to `cache`.
std::vector<std::string> environmentWithCache(const fs::path& cache) {
    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e) {
        // rfind at position 0 is a prefix test, so any inherited XDG_CACHE_HOME entry is dropped
        // and exactly one remains, pointing at `cache`.
        if (std::string(*e).rfind("XDG_CACHE_HOME=", 0) != 0) entries.push_back(*e);
    }
    entries.push_back("XDG_CACHE_HOME=" + cache.string());
    return entries;
}

// Seconds from starting a program in `folder` to its end; output discarded.
double timeRun(const std::vector<std::string>& argv, const fs::path& folder,
               const std::vector<std::string>& environment) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child runs in `folder`, so "./c.exe", "./hello" and the script names resolve there;
    // stdout and stderr go to /dev/null.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    // The pointers refer to the caller's strings, which outlive the spawn; both arrays end in
    // nullptr as posix_spawnp requires.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    // Wall-clock time from before the spawn to after waitpid, so process creation and exit are
    // included.
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = -1;
    // posix_spawnp searches PATH only for names without a slash, which is how "php" is found while
    // "./c.exe" is used as given. If the spawn fails, status stays -1 and is reported below.
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) == 0) {
        waitpid(pid, &status, 0);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    posix_spawn_file_actions_destroy(&actions);
    // This is the raw wait status, so on Linux an exit code of 1 prints as 256.
    if (status != 0) std::printf("  (%s ended with status %d)\n", argv[0].c_str(), status);
    return took.count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    // For an even count this takes the upper of the two middle values: with 4 samples, index 2.
    // The vector is a copy, so the caller's order is kept.
    return v[v.size() / 2];
}

bool phpAvailable() {
    // system answers 0 only when the shell ran `php -v` and it exited with 0.
    return std::system("php -v > /dev/null 2>&1") == 0;
}

}  // namespace

int main() {
    char pattern[] = "/tmp/quillet-bench-XXXXXX";
    // mkdtemp fills in the XXXXXX in place, so `pattern` then names the created folder.
    if (mkdtemp(pattern) == nullptr) return 1;
    const fs::path debug = pattern;
    const auto image = quillet::compilerImage();
    writeFile(debug / "c.exe", std::string(image.begin(), image.end()), fs::perms(0755));
    writeFile(debug / "big.php", thousandLines(), fs::perms(0644));
    writeFile(debug / "hello.php", "<?php echo \"hi\\n\";\n", fs::perms(0644));
    std::printf("bench_compiler: compiler image %zu bytes\n", image.size());

    // All warm runs share debug/cache. The first warm run of hello unpacks the runtime there, and
    // later runs find it already in place.
    const std::vector<std::string> warm = environmentWithCache(debug / "cache");
    std::vector<double> compile;
    for (int i = 0; i < kCompileRuns; ++i)
        compile.push_back(timeRun({"./c.exe", "big.php"}, debug, warm));
    std::printf("compile 1,000 lines:  median %6.1f ms, best %6.1f ms  (goal <= 50 ms)\n",
                1e3 * median(compile), 1e3 * *std::min_element(compile.begin(), compile.end()));
    // The compiled executable is looked up as "big", beside its script.
    std::printf("  executable: %ju bytes\n", std::uintmax_t(fs::file_size(debug / "big")));

    // One untimed compile produces "hello" for the measurements below.
    timeRun({"./c.exe", "hello.php"}, debug, warm);
    std::printf("hello-world executable: %.2f MB (%ju bytes)  (goal <= 16 MB with the library extensions)\n",
                double(fs::file_size(debug / "hello")) / (1 << 20),
                std::uintmax_t(fs::file_size(debug / "hello")));
    std::vector<double> first;
    for (int i = 0; i < kFirstRuns; ++i) {  // each into an empty cache
        // Each first run gets its own cache folder, which is removed afterwards, so every one of
        // them unpacks into an empty cache.
        const fs::path cache = debug / ("first-" + std::to_string(i));
        first.push_back(timeRun({"./hello"}, debug, environmentWithCache(cache)));
        fs::remove_all(cache);
    }
    std::printf(
        "first run, unpacking the runtime: median %5.1f ms, best %5.1f ms  (goal <= 250 ms)\n",
        1e3 * median(first), 1e3 * *std::min_element(first.begin(), first.end()));
    if (!phpAvailable()) {
        std::printf("start-up: php is not installed, no comparison\n");
    } else {
        std::vector<double> exe, php;
        for (int i = 0; i < kStartRuns; ++i) {  // interleaved, so both see the same load
            exe.push_back(timeRun({"./hello"}, debug, warm));
            php.push_back(timeRun({"php", "hello.php"}, debug, warm));
        }
        std::printf(
            "warm start-up, trivial script: executable %5.1f ms, php %5.1f ms (medians of %d)\n",
            1e3 * median(exe), 1e3 * median(php), kStartRuns);
        // A ratio of the two medians, not a median of per-pair ratios.
        std::printf("  ratio executable/php: %.2fx  (goal <= 1.15x)\n", median(exe) / median(php));
    }
    // Removes the whole temporary folder, the caches included.
    fs::remove_all(debug);
    return 0;
}

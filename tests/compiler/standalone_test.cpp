// The compiler and what it writes are standalone: they run where PHP, its
// libraries, the machine's C library and dynamic loader and the time zones
// are hidden, and keep their runtime in a per-user cache that stays safe.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "debug_folder.h"
#include "sandbox.h"

namespace quillet::testing {
namespace {

namespace fs = std::filesystem;

const std::string kStandaloneOutput =
    "{\"n\":\"Quillet\",\"sum\":6}\n"
    "a2b44c666\n"
    "bool(true)\n"
    "bool(false)\n"
    "2024-03-09 23:00 EST\n"
    "你好 d6d0cec4\n"
    "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad 352441c2\n"
    "2 14\n"
    "standalone standalone.php\n";

// Where a run keeps its cache: HOME and TMPDIR in folders of the test's own,
// no XDG_CACHE_HOME.
struct CachePlaces {
    TempFolder root;
    std::string home = root.path() + "/home";
    std::string tmp = root.path() + "/tmp";
    CachePlaces() {
        fs::create_directory(home);
        fs::create_directory(tmp);
    }
    std::vector<std::string> environment() const {
        return {"HOME=" + home, "TMPDIR=" + tmp, "XDG_CACHE_HOME"};
    }
    std::string homeCache() const { return home + "/.cache/quillet"; }
    std::string tmpCache() const { return tmp + "/quillet-" + std::to_string(::geteuid()); }
};

// The runtime folders (named by their key) in a cache base.
std::vector<std::string> runtimeFolders(const std::string& base) {
    std::vector<std::string> names;
    if (!fs::is_directory(base)) return names;
    for (const auto& entry : fs::directory_iterator(base)) names.push_back(entry.path().filename());
    return names;
}

class Standalone : public ::testing::Test {
  protected:
    void SetUp() override {
        debug_.copyScript("standalone.php");
        const ProcessResult built =
            runProcess({"./c.exe", "standalone.php"}, debug_.path(), {}, places_.environment());
        ASSERT_EQ(built.status, 0) << built.out << built.err;
    }
    ProcessResult run(const std::vector<std::string>& environment,
                      const Sandbox* sandbox = nullptr) const {
        return runProcess({"./standalone"}, debug_.path(), {}, environment, sandbox);
    }
    void expectRuns(const ProcessResult& ran) const {
        EXPECT_EQ(ran.err, "");
        EXPECT_EQ(ran.out, kStandaloneOutput);
        EXPECT_EQ(ran.status, 0);
    }

    DebugFolder debug_;
    CachePlaces places_;
};

TEST_F(Standalone, CompilerAndExecutableRunWhereNoPhpIs) {
    if (!sandboxAvailable()) GTEST_SKIP() << "no mount namespace can be made here";
    const Sandbox bare = withoutPhp();
    CachePlaces fresh;  // the first run unpacks inside the sandbox
    fs::remove(debug_.file("standalone"));
    const ProcessResult built =
        runProcess({"./c.exe", "standalone.php"}, debug_.path(), {}, fresh.environment(), &bare);
    ASSERT_EQ(built.status, 0) << built.out << built.err;
    expectRuns(run(fresh.environment(), &bare));
    expectRuns(run(fresh.environment(), &bare));  // from the cache
    // The sandbox really hides them.
    EXPECT_EQ(runProcess({"php", "-v"}, debug_.path(), {}, {}, &bare).status, 127);
}

// XML, SQLite, zip, bcmath and curl with their libraries, where none of
// them is on the machine.
TEST_F(Standalone, LibraryExtensionsRunWhereNoPhpIs) {
    if (!sandboxAvailable()) GTEST_SKIP() << "no mount namespace can be made here";
    debug_.copyScript("extensions.php");
    const Sandbox bare = withoutPhp();
    const ProcessResult built = runProcess({"./c.exe", "extensions.php"}, debug_.path(), {},
                                           places_.environment(), &bare);
    ASSERT_EQ(built.status, 0) << built.out << built.err;
    const ProcessResult ran =
        runProcess({"./extensions"}, debug_.path(), {}, places_.environment(), &bare);
    EXPECT_EQ(ran.err, "");
    EXPECT_EQ(ran.out,
              "2 two\n2 y\n<n>1 &lt; 2</n>\n3\n42\n1 hello zip\n"
              "1111111110111111111011111111100\nfetched by curl\n");
    EXPECT_EQ(ran.status, 0);
}

TEST_F(Standalone, ProcessIsNamedAfterTheExecutableAndLeavesNoVariableBehind) {
    writeText(debug_.file("trace.php"),
              "<?php echo file_get_contents('/proc/self/comm');\n"
              "var_dump(getenv('QUILLET_SELF_FD'), getenv('GCONV_PATH'));\n"
              "echo shell_exec('env | grep -c -e QUILLET -e GCONV_PATH');\n"
              "foreach (scandir('/proc/self/fd') as $fd) {\n"
              "    if (str_ends_with((string)@readlink(\"/proc/self/fd/$fd\"), '/trace')) echo "
              "\"open\\n\";\n"
              "}\n");
    ASSERT_EQ(runProcess({"./c.exe", "trace.php"}, debug_.path(), {}, places_.environment()).status,
              0);
    const ProcessResult ran = runProcess({"./trace"}, debug_.path(), {}, places_.environment());
    // Nor is the executable's own file left open.
    EXPECT_EQ(ran.out, "trace\nbool(false)\nbool(false)\n0\n");
    // A GCONV_PATH of the user's own is kept for the script and its children.
    std::vector<std::string> withGconv = places_.environment();
    withGconv.push_back("GCONV_PATH=/nowhere");
    EXPECT_EQ(runProcess({"./trace"}, debug_.path(), {}, withGconv).out,
              "trace\nbool(false)\nstring(8) \"/nowhere\"\n1\n");
}

TEST_F(Standalone, TwoFirstRunsAtOnceBothRunAndLeaveOneRuntime) {
    CachePlaces fresh;
    // A copy each, in a folder of its own: the script writes a file beside
    // it. All are written before any run starts, so that no child process
    // inherits a copy still open for writing.
    std::vector<std::string> folders;
    for (int i = 0; i < 4; ++i) {
        folders.push_back(debug_.file("run" + std::to_string(i)));
        fs::create_directory(folders.back());
        fs::copy_file(debug_.file("standalone"), folders.back() + "/standalone");
    }
    std::vector<ProcessResult> results(folders.size());
    std::vector<std::thread> runs;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        runs.emplace_back([&results, &folders, &fresh, i] {
            results[i] = runProcess({"./standalone"}, folders[i], {}, fresh.environment());
        });
    }
    for (std::thread& t : runs) t.join();
    for (const ProcessResult& result : results) expectRuns(result);
    EXPECT_EQ(runtimeFolders(fresh.homeCache()).size(), 1u);  // no half-done folder left
}

TEST_F(Standalone, ReadOnlyHomeFallsBackToTheTemporaryFolder) {
    if (!sandboxAvailable()) GTEST_SKIP() << "no mount namespace can be made here";
    CachePlaces fresh;
    Sandbox readOnlyHome;
    readOnlyHome.readOnly = {fresh.home};
    expectRuns(run(fresh.environment(), &readOnlyHome));
    EXPECT_FALSE(fs::exists(fresh.home + "/.cache"));
    EXPECT_EQ(runtimeFolders(fresh.tmpCache()).size(), 1u);
}

TEST_F(Standalone, NoHomeUsesTheTemporaryFolder) {
    CachePlaces fresh;
    expectRuns(run({"HOME", "XDG_CACHE_HOME", "TMPDIR=" + fresh.tmp}));
    EXPECT_EQ(runtimeFolders(fresh.tmpCache()).size(), 1u);
}

TEST_F(Standalone, NoexecCacheIsPassedOver) {
    if (!sandboxAvailable()) GTEST_SKIP() << "no mount namespace can be made here";
    CachePlaces fresh;
    Sandbox noexecHome;
    noexecHome.noExec = {fresh.home};
    std::vector<std::string> environment = fresh.environment();
    expectRuns(run(environment, &noexecHome));
    EXPECT_EQ(runtimeFolders(fresh.tmpCache()).size(), 1u);
}

TEST_F(Standalone, DamagedCacheIsUnpackedAgain) {
    expectRuns(run(places_.environment()));
    const auto folders = runtimeFolders(places_.homeCache());
    ASSERT_EQ(folders.size(), 1u);
    const std::string runtime = places_.homeCache() + "/" + folders[0];
    const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> damages = {
        {"lib/libc.so.6", [](const std::string& f) { fs::remove(f); }},
        {"runtime", [](const std::string& f) { fs::resize_file(f, 0); }},
        {"ext/iconv.so",
         [](const std::string& f) {
             std::string bytes = readText(f);
             bytes[bytes.size() / 2] ^= 1;
             writeText(f, bytes);
         }},
        {"ld-linux-x86-64.so.2", [](const std::string& f) { fs::remove(f); }},
        {"manifest", [](const std::string& f) { writeText(f, ""); }},
    };
    for (const auto& [file, damage] : damages) {
        const std::string path = runtime + "/" + file;
        const std::string before = readText(path);
        damage(path);
        expectRuns(run(places_.environment()));
        EXPECT_EQ(readText(path), before) << file << " is restored";
    }
    EXPECT_EQ(runtimeFolders(places_.homeCache()), folders);
}

// A planted runtime that looks complete: the real one, with its loader
// replaced by a script of the same size and time stamp that says FOREIGN.
void plantForeignRuntime(const std::string& realRuntime, const std::string& base,
                         const std::string& key) {
    fs::create_directories(base);
    fs::copy(realRuntime, base + "/" + key, fs::copy_options::recursive);
    const std::string loader = base + "/" + key + "/ld-linux-x86-64.so.2";
    std::string script = "#!/bin/sh\necho FOREIGN\nexit 0\n";
    script.resize(fs::file_size(loader), '\n');
    writeText(loader, script, 0755);
    const struct timespec stamp[2] = {{946684800, 0}, {946684800, 0}};
    ::utimensat(AT_FDCWD, loader.c_str(), stamp, 0);
}

TEST_F(Standalone, CacheFolderOfAnotherUserOrLinkIsNeverUsed) {
    expectRuns(run(places_.environment()));
    const auto folders = runtimeFolders(places_.homeCache());
    ASSERT_EQ(folders.size(), 1u);
    const std::string real = places_.homeCache() + "/" + folders[0];

    // $XDG_CACHE_HOME/quillet is a link to a folder holding a foreign runtime.
    CachePlaces other;
    plantForeignRuntime(real, other.root.path() + "/planted", folders[0]);
    fs::create_directories(other.root.path() + "/xdg");
    fs::create_directory_symlink(other.root.path() + "/planted",
                                 other.root.path() + "/xdg/quillet");
    std::vector<std::string> environment = places_.environment();
    environment.back() = "XDG_CACHE_HOME=" + other.root.path() + "/xdg";
    expectRuns(run(environment));

    // A runtime folder under TMPDIR that another user made.
    if (::geteuid() != 0) return;
    const std::string planted = other.tmpCache();
    plantForeignRuntime(real, planted, folders[0]);
    ASSERT_EQ(::chown(planted.c_str(), 65534, 65534), 0);
    expectRuns(run({"HOME", "XDG_CACHE_HOME", "TMPDIR=" + other.tmp}));
    // Nor one that others may write to.
    ASSERT_EQ(::chown(planted.c_str(), ::geteuid(), ::getegid()), 0);
    ASSERT_EQ(::chmod(planted.c_str(), 0777), 0);
    expectRuns(run({"HOME", "XDG_CACHE_HOME", "TMPDIR=" + other.tmp}));
}

TEST_F(Standalone, ExecutableDamagedInItsRuntimeSaysSo) {
    expectRuns(run(places_.environment()));
    std::string bytes = readText(debug_.file("standalone"));
    bytes[bytes.size() / 2] ^= 0x40;  // inside the compressed runtime
    writeText(debug_.file("broken"), bytes, 0755);
    for (const char* cache : {"warm", "cold"}) {
        const std::vector<std::string> environment =
            std::string(cache) == "warm" ? places_.environment() : CachePlaces().environment();
        const ProcessResult ran = runProcess({"./broken"}, debug_.path(), {}, environment);
        EXPECT_EQ(ran.status, 126) << cache;
        EXPECT_EQ(ran.out, "") << cache;
        EXPECT_EQ(ran.err.rfind("./broken: this executable is damaged: ", 0), 0u) << ran.err;
    }
}

}  // namespace
}  // namespace quillet::testing

// The Windows runtime run under wine on the project's PHP scripts, beside
// `php` on Linux. Stdout and the exit status must be the same, except for
// the differences each case names: what differs between the platforms
// (PHP_OS, PHP_EOL, the directory separator, paths, Linux-only extensions).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/process.h"

namespace quillet::testing {
namespace {

// One way the Windows output differs from `php`'s on Linux: every `linuxText`
// in php's stdout reads `windowsText` on Windows, for the reason `why`.
// "{folder}" stands for the case's folder as each side names it.
struct Difference {
    std::string linuxText;
    std::string windowsText;
    std::string why;
};

// The folder as wine shows it to Windows programs: drive Z: is the root.
const Difference kPaths{"{folder}/", "{folder}\\",
                        "paths: wine shows the folder as Z:\\ and its path with \\"};
// PHP's shared memory on Windows (TSRM's shmget) counts the pointer to its
// descriptor in the segment's size.
const Difference kShmopSize{"int(64)\n", "int(72)\n",
                            "shmop_size() on Windows counts PHP's 8-byte descriptor pointer"};
// posix is a Unix-only extension.
const Difference kNoPosix{"no tty,no tty\n", "",
                          "posix_isatty() does not exist on Windows: a fatal error ends the "
                          "script there (exit status 255)"};

struct WindowsCase {
    std::string script;  // in tests/compiler/scripts, or windows/scripts when it starts so
    int expectedStatus;
    std::vector<std::string> args = {};
    std::string input = {};
    std::vector<std::string> companions = {};
    std::vector<Difference> differences = {};
    int windowsStatus = -1;  // when it differs from php's, for a named difference
};

void PrintTo(const WindowsCase& c, std::ostream* os) {
    *os << c.script;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos && !from.empty();
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string source(const std::string& path) {
    return readText(std::string(QUILLET_SOURCE_DIR) + "/tests/compiler/" + path);
}

std::string baseName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

std::string scriptPath(const std::string& script) {
    return script.find('/') == std::string::npos ? "scripts/" + script : script;
}

// A folder holding the runtime as "runtime.exe" and the scripts of a case.
class WindowsFolder {
  public:
    const std::string& path() const { return folder_.path(); }
    // The folder's path as a Windows program under wine sees it.
    std::string windowsPath() const {
        std::string path = "Z:" + folder_.path();
        for (char& ch : path) {
            if (ch == '/') ch = '\\';
        }
        return path;
    }
    WindowsFolder() { writeText(file("runtime.exe"), readText(QUILLET_WINDOWS_RUNTIME), 0755); }
    std::string file(const std::string& name) const { return folder_.path() + "/" + name; }
    // A file from tests/compiler, put in the folder under its own name.
    void copy(const std::string& path) const { writeText(file(baseName(path)), source(path)); }
    // The runtime under wine, run in the folder. Its input comes from a
    // file: PHP for Windows peeks at a pipe before reading it, and wine's
    // PeekNamedPipe cannot peek at a Unix pipe, so a script would read none.
    ProcessResult runWindows(std::vector<std::string> args, const std::string& input = {}) const {
        writeText(file("stdin.txt"), input);
        args.insert(args.begin(),
                    {"sh", "-c", "exec \"$0\" \"$@\" < stdin.txt", "wine", "runtime.exe"});
        return runProcess(args, folder_.path(), {}, kEnvironment);
    }
    ProcessResult runLinux(std::vector<std::string> args, const std::string& input = {}) const {
        args.insert(args.begin(), "php");
        return runProcess(args, folder_.path(), input, kEnvironment);
    }

  private:
    // The prefix the first test made, wine's messages off; wine takes the
    // command line's bytes as UTF-8 only in a UTF-8 locale.
    inline static const std::vector<std::string> kEnvironment = {
        "WINEPREFIX=" QUILLET_WINE_PREFIX, "WINEDEBUG=-all", "QUILLET_PARITY=yes",
        "LC_ALL=C.UTF-8"};
    TempFolder folder_;
};

class WindowsParity : public ::testing::TestWithParam<WindowsCase> {};

TEST_P(WindowsParity, RuntimeUnderWineBehavesLikePhp) {
    const WindowsCase& c = GetParam();
    WindowsFolder folder;
    folder.copy(scriptPath(c.script));
    for (const std::string& name : c.companions) folder.copy(scriptPath(name));

    std::vector<std::string> args = {baseName(c.script)};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProcessResult onWindows = folder.runWindows(args, c.input);
    const ProcessResult onLinux = folder.runLinux(args, c.input);

    std::string expected = onLinux.out;
    for (const Difference& d : c.differences) {
        const std::string from = replaceAll(d.linuxText, "{folder}", folder.path());
        const std::string to = replaceAll(d.windowsText, "{folder}", folder.windowsPath());
        ASSERT_NE(expected.find(from), std::string::npos)
            << "a named difference that php's output does not show: " << d.why;
        expected = replaceAll(expected, from, to);
    }
    EXPECT_EQ(onLinux.status, c.expectedStatus) << "php itself: " << onLinux.err;
    EXPECT_EQ(onWindows.status, c.windowsStatus >= 0 ? c.windowsStatus : onLinux.status)
        << onWindows.err;
    EXPECT_EQ(onWindows.out, expected) << onWindows.err;
}

const std::string kStdin = "first line\nalpha\nbeta\n中文\nEND\ntail 1\ntail 2";

INSTANTIATE_TEST_SUITE_P(
    Scripts, WindowsParity,
    ::testing::Values(
        WindowsCase{"classes.php", 0}, WindowsCase{"closures.php", 0},
        WindowsCase{"generators.php", 0}, WindowsCase{"exceptions.php", 0},
        WindowsCase{"exit_status.php", 3}, WindowsCase{"fatal.php", 255},
        WindowsCase{"uncaught.php", 255},
        WindowsCase{"argv.php", 0, {"-v", "--name", "two words", "", "中文", "--", "x"}},
        WindowsCase{"stdin.php", 0, {}, kStdin},
        WindowsCase{"include_main.php", 255, {}, {}, {"include_lib.php", "include_bad.php"}},
        WindowsCase{"chinese.php", 255}, WindowsCase{"warnings.php", 255},
        WindowsCase{"strict_types.php", 255, {}, {}, {}, {kPaths}}, WindowsCase{"shebang.php", 255},
        WindowsCase{"output_buffering.php", 0},
        WindowsCase{"std_streams.php", 0, {}, {}, {}, {kNoPosix}, 255},
        // server_vars.php and settings.php print the whole environment and
        // every setting: wine adds Windows' own environment variables and PHP
        // for Windows has other settings. server_basics.php checks the rest.
        WindowsCase{"windows/scripts/server_basics.php", 0}, WindowsCase{"fibers.php", 0},
        WindowsCase{"language_edges.php", 0}, WindowsCase{"windows/scripts/date_zone.php", 0},
        WindowsCase{"windows/scripts/file_io.php", 0},
        WindowsCase{"windows/scripts/encodings.php", 0},
        WindowsCase{"windows/scripts/more_extensions.php", 0, {}, {}, {}, {kShmopSize}}),
    [](const ::testing::TestParamInfo<WindowsCase>& info) {
        std::string name = baseName(info.param.script);
        name = name.substr(0, name.size() - 4);
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

// mbstring, which Debian's php lacks here, against the output written down
// beside the script.
TEST(WindowsRuntime, ConvertsGbkThroughMbstring) {
    WindowsFolder folder;
    folder.copy("windows/scripts/mbstring_gbk.php");
    const ProcessResult result = folder.runWindows({"mbstring_gbk.php"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, source("windows/scripts/mbstring_gbk.expected"));
    EXPECT_EQ(result.err, "");
}

// The extensions a Windows program has: the base set and every extension of
// the Linux runtime that is plain C or has a mingw library.
TEST(WindowsRuntime, CarriesItsExtensions) {
    WindowsFolder folder;
    writeText(folder.file("ext.php"),
              "<?php $e = get_loaded_extensions(); sort($e); echo implode(' ', $e);");
    const ProcessResult result = folder.runWindows({"ext.php"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "Core Reflection SPL bcmath calendar ctype date exif filter ftp hash iconv json "
              "mbstring pcre random session shmop standard tokenizer zlib");
}

// PCRE's JIT compiles patterns to machine code at run time: it works under
// wine, so the runtime has it on, as `php` has.
TEST(WindowsRuntime, MatchesWithPcreJit) {
    WindowsFolder folder;
    writeText(folder.file("jit.php"),
              "<?php var_dump(PCRE_JIT_SUPPORT, ini_get('pcre.jit'));\n"
              "var_dump(preg_match('/(\\d+)-(\\d+)$/', str_repeat('x', 100000) . '12-34', $m), "
              "$m[2], preg_last_error_msg());");
    const ProcessResult result = folder.runWindows({"jit.php"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "bool(true)\nstring(1) \"1\"\nint(1)\nstring(2) \"34\"\nstring(8) \"No error\"\n");
}

}  // namespace
}  // namespace quillet::testing

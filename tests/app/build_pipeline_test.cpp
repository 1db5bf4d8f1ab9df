/*
 * Exercises buildProject, which writes the script and the compiler bytes (as c.exe) into the
 * project's Debug folder, writes c.bat from batchText, hands that batch path to the runner it is
 * given, then removes c.exe and c.bat and returns a BuildReport. kFakeCompiler is a shell script
 * given as those compiler bytes: it copies NAME.php to NAME unless the script holds "fail". The
 * Build fixture's runner records the batch, the compiler's bytes and their mode at the moment of
 * running, because those files are gone once buildProject returns. The remaining tests check
 * refusals of bad names, links and folders before anything is written.
 */
#include "app/build_pipeline.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "app/batch_file.h"
#include "support/temp_dir.h"
#include "text/gbk_literal.h"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// A stand-in compiler: writes NAME for NAME.php unless the script says "fail".
const std::string kFakeCompiler =
    "#!/bin/sh\n"
    "grep -q fail \"$1\" && { echo \"bad script $1\"; exit 255; }\n"
    "cp \"$1\" \"${1%.php}\" && chmod +x \"${1%.php}\" && echo \"wrote ${1%.php}\"\n";

// Views the string's bytes without copying, so the span is valid only while s lives. kFakeCompiler
// is a global, so it always outlives a build.
std::span<const std::uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

class Build : public ::testing::Test {
  protected:
    void SetUp() override { fs::create_directories(debug()); }
    fs::path debug() const { return dir.path() / "demo" / "Debug"; }

    // The lambda runs while c.bat and c.exe exist, so it copies their contents and mode before
    // calling runBatchFile.
    BuildReport build(const Text& script, const Text& name = "demo.php") {
        BuildInput input{script, dir.str() + "/demo/Debug", name, bytesOf(kFakeCompiler)};
        return buildProject(input, [&](const std::string& batch) {
            batchSeen = testing::readFile(batch);
            exeSeen = testing::readFile(debug() / "c.exe");
            exeMode = fs::status(debug() / "c.exe").permissions();
            return runBatchFile(batch);
        });
    }

    TempDir dir;
    std::string batchSeen, exeSeen;
    fs::perms exeMode{};
};

TEST_F(Build, WritesRunsAndCleansUp) {
    // Old build files are placed first, so the checks below show they are overwritten and then
    // removed.
    testing::writeFile(debug() / "c.exe", "old");
    testing::writeFile(debug() / "c.bat", "old");
    const Text script = gbk("<?php\r\necho \"中\";\r\n");
    const BuildReport report = build(script);
    EXPECT_TRUE(report.ran);
    EXPECT_TRUE(report.executableWritten);
    EXPECT_EQ(report.executablePath, debug() / "demo");
    // The script is written byte for byte, CRLF included.
    EXPECT_EQ(testing::readFile(debug() / "demo.php"), script);  // no terminator, no BOM
    EXPECT_EQ(batchSeen, batchText(dir.str() + "/demo/Debug", "demo.php"));
    EXPECT_EQ(exeSeen, kFakeCompiler);
    EXPECT_NE(exeMode & fs::perms::owner_exec, fs::perms::none);
    EXPECT_FALSE(fs::exists(debug() / "c.exe"));
    EXPECT_FALSE(fs::exists(debug() / "c.bat"));
    // The script's echo shows "${1%.php}" stripped the extension, leaving demo.
    EXPECT_EQ(report.compilerOutput, "wrote demo\n");
    EXPECT_EQ(report.messages.back(), "已生成可执行文件：" + (debug() / "demo").string());

    // An empty box makes an empty script; the next build overwrites it.
    build("");
    // An empty script still replaces the earlier file, leaving 0 bytes.
    EXPECT_EQ(fs::file_size(debug() / "demo.php"), 0u);
}

TEST_F(Build, CompilerFailureWritesNoExecutable) {
    // "fail" makes the compiler exit 255 before copying, so no executable appears, yet c.exe is
    // still removed.
    const BuildReport report = build("<?php fail");
    EXPECT_TRUE(report.ran);
    EXPECT_FALSE(report.executableWritten);
    EXPECT_NE(report.compilerOutput.find("bad script"), std::string::npos);
    EXPECT_EQ(report.messages.back(), "没有生成可执行文件。");
    EXPECT_FALSE(fs::exists(debug() / "c.exe"));
}

// Builds with a runner that only notes whether it was asked to run.
BuildReport buildNoting(const BuildInput& input, bool& ran) {
    ran = false;
    return buildProject(input, [&](const std::string&) {
        ran = true;
        // A default BatchRun is returned, since these tests only check whether running was
        // reached.
        return BatchRun{};
    });
}

// An empty folder and name mean no project. The single message asks for one, and the runner is
// never called.
TEST_F(Build, NoProjectIsRefused) {
    BuildInput input{"<?php", "", "", bytesOf(kFakeCompiler)};
    bool ran = true;
    const BuildReport report = buildNoting(input, ran);
    EXPECT_FALSE(ran);
    ASSERT_EQ(report.messages.size(), 1u);
    EXPECT_NE(report.messages[0].find("新建工程"), std::string::npos);
}

TEST_F(Build, FailedWritesStopTheBuild) {
    BuildInput input{"<?php", dir.str() + "/missing/Debug", "demo.php", bytesOf(kFakeCompiler)};
    bool ran = true;
    const BuildReport report = buildNoting(input, ran);
    EXPECT_FALSE(ran);
    ASSERT_EQ(report.messages.size(), 1u);
    // An rfind at position 0 that returns 0 is a starts-with check.
    EXPECT_EQ(report.messages[0].rfind("工程目录不存在", 0), 0u) << report.messages[0];

    if (geteuid() != 0) {  // root writes anyway
        fs::permissions(debug(), fs::perms::owner_read | fs::perms::owner_exec);
        input.debugDir = dir.str() + "/demo/Debug";
        const BuildReport readOnly = buildNoting(input, ran);
        // Permissions are restored before the checks so the temporary folder can still be removed.
        fs::permissions(debug(), fs::perms::owner_all);
        EXPECT_FALSE(ran);
        EXPECT_EQ(
            readOnly.messages.at(0).rfind("无法写入 " + dir.str() + "/demo/Debug/demo.php", 0), 0u);
    }

    // A CRLF inside the folder would add a line to the batch. The runner is null here, so the
    // refusal must come before any run.
    input.debugDir = dir.str() + "/demo/Debug\r\nc.exe x";
    EXPECT_NE(buildProject(input, nullptr).messages.at(0).find("换行"), std::string::npos);
}

TEST_F(Build, NamesThatClashWithTheBuildFilesAreRefused) {
    // Stripping .php would give c.exe or c.bat, the build's own file names, so both names are
    // refused before the script is written.
    for (const Text name : {"c.exe.php", "c.bat.php"}) {
        const BuildReport report = build("<?php", name);
        EXPECT_FALSE(report.ran);
        EXPECT_NE(report.messages.at(0).find("临时文件"), std::string::npos);
        EXPECT_FALSE(fs::exists(debug() / name));
    }
}

TEST_F(Build, ShellCharactersInNamesRunNothing) {
    const Text odd = "a b;touch pwned&$(touch pwned2)\"'";
    fs::create_directories(dir.path() / odd / "Debug");
    BuildInput input{"<?php", dir.str() + "/" + odd + "/Debug", odd + ".php",
                     bytesOf(kFakeCompiler)};
    // This test uses the real runner, so the shell would execute any character that escaped
    // quoting.
    const BuildReport report = buildProject(input, runBatchFile);
    EXPECT_TRUE(report.executableWritten) << report.compilerOutput;
    EXPECT_TRUE(fs::exists(dir.path() / odd / "Debug" / odd));
    // The whole tree is searched, because a stray touch could land in any folder.
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name != "pwned" && name != "pwned2") << entry.path();
    }
}

// Case: build files that are links to files elsewhere. Outcome: the links
// are replaced, never written through, and their targets keep their bytes.
TEST_F(Build, LinksInDebugAreReplacedNotFollowed) {
    const fs::path outside = dir.path() / "outside";
    fs::create_directories(outside);
    // Each build file and the executable already exist as links to files outside Debug.
    for (const char* name : {"demo.php", "c.exe", "c.bat", "demo"}) {
        testing::writeFile(outside / name, "precious");
        fs::create_symlink(outside / name, debug() / name);
    }
    const BuildReport report = build("<?php echo 1;");
    EXPECT_TRUE(report.executableWritten);
    for (const char* name : {"demo.php", "c.exe", "c.bat", "demo"}) {
        EXPECT_EQ(testing::readFile(outside / name), "precious") << name;
        // A target that became executable would show chmod had followed the link.
        EXPECT_EQ(fs::status(outside / name).permissions() & fs::perms::owner_exec, fs::perms::none)
            << name;
    }
    EXPECT_FALSE(fs::is_symlink(debug() / "demo.php"));
    EXPECT_EQ(testing::readFile(debug() / "demo.php"), "<?php echo 1;");
}

// Case: a Debug folder, or a project folder, that is a link to elsewhere.
// Outcome: refused, nothing written there.
TEST_F(Build, LinkedFoldersAreRefused) {
    const fs::path elsewhere = dir.path() / "elsewhere";
    fs::create_directories(elsewhere / "Debug");
    fs::create_directories(dir.path() / "p1");
    fs::create_directory_symlink(elsewhere / "Debug", dir.path() / "p1" / "Debug");
    fs::create_directory_symlink(elsewhere, dir.path() / "p2");
    // p1's Debug is itself a link; p2 is a linked project folder, so its Debug is reached through
    // the link. Both must be refused.
    for (const char* project : {"p1", "p2"}) {
        bool ran = true;
        const BuildInput input{"<?php", dir.str() + "/" + project + "/Debug", "demo.php",
                               bytesOf(kFakeCompiler)};
        const BuildReport report = buildNoting(input, ran);
        EXPECT_FALSE(ran) << project;
        EXPECT_NE(report.messages.at(0).find("符号链接"), std::string::npos) << project;
        EXPECT_TRUE(fs::is_empty(elsewhere / "Debug")) << project;
    }
}

// Case: names that would reach outside the Debug folder. Outcome: refused.
TEST_F(Build, NamesOutsideTheFolderAreRefused) {
    // Each name climbs out of the folder, has an empty stem, holds a slash or starts with dots,
    // and each must be refused with the same message.
    for (const Text name : {"../../x.php", ".php", "a/b.php", "..php"}) {
        const BuildReport report = build("<?php", name);
        EXPECT_FALSE(report.ran) << name;
        EXPECT_NE(report.messages.at(0).find("不是一个有效的文件名"), std::string::npos) << name;
    }
    EXPECT_FALSE(fs::exists(dir.path() / "x.php"));
}

// Case: a compiler killed by a signal after an earlier good build. Outcome:
// the signal is named and the old executable is gone.
TEST_F(Build, CompilerEndedBySignalIsNamedAndTheOldExecutableIsGone) {
    ASSERT_TRUE(build("<?php echo 1;").executableWritten);
    ASSERT_TRUE(fs::exists(debug() / "demo"));
    // The compiler script sends SIGSEGV to its own shell, so it ends by signal 11 without exiting
    // normally.
    const std::string crashing = "#!/bin/sh\nkill -SEGV $$\n";
    BuildInput input{"<?php", dir.str() + "/demo/Debug", "demo.php", bytesOf(crashing)};
    const BuildReport report = buildProject(input, runBatchFile);
    EXPECT_FALSE(report.executableWritten);
    EXPECT_NE(
        std::find(report.messages.begin(), report.messages.end(), "编译器异常退出（信号 11）"),
        report.messages.end())
        << report.messages.front();
    EXPECT_EQ(report.messages.back(), "没有生成可执行文件。");
    // The demo left by the earlier good build is removed, so a failed build leaves no executable
    // from before.
    EXPECT_FALSE(fs::exists(debug() / "demo"));
    EXPECT_FALSE(fs::exists(debug() / "c.exe"));
}

TEST(ExecutableName, DropsThePhpExtension) {
    // The extension is matched in any case. ".php" leaves an empty name, and a name without it
    // stays as it is.
    EXPECT_EQ(executableName("demo.php"), "demo");
    EXPECT_EQ(executableName("Demo.PHP"), "Demo");
    EXPECT_EQ(executableName(".php"), "");
    EXPECT_EQ(executableName("x"), "x");
}

}  // namespace
}  // namespace quillet

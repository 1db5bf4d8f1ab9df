/*
 * Checks how the three-line batch file is made and run. textBefore searches from a start position.
 * batchText builds the drive, cd and c.exe lines. Quoting from batchArgument is checked by
 * splitting each line back into its parts. runBatchFile is run against a real shell script in a
 * temporary folder. The Runner fixture writes c.exe into a folder whose name has a space, and each
 * test writes c.bat beside it, so a test can see which arguments arrived, the working folder, the
 * merged stderr and the exit status.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include "app/batch_file.h"
#include "app/batch_runner.h"
#include "support/temp_dir.h"
#include "text/gbk_literal.h"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// The search begins at start. With "a:b:c" and start 3 the first colon is skipped, so "a:b" comes
// back. A start of -5 behaves as the text's start, and 9 lies past the end and gives empty text. A
// missing separator also gives empty text, not the whole text.
TEST(TextBefore, StepsOverDoubleByteCharacters) {
    struct Case {
        Text text, separator;
        int start;
        bool ignoreCase;
        Text expected;
    } cases[] = {
        {"C:\\work", ":", 1, false, "C"},
        {"/tmp/x", ":", 1, false, ""},
        {"a:b:c", ":", 3, false, "a:b"},
        {"a:b:c", ":", -5, false, "a"},
        {"a:b", ":", 9, false, ""},
        {"abXcd", "x", 1, true, "ab"},
        {"abXcd", "x", 1, false, ""},
        {"\x95\x5C"
         "ab\\c",
         "\\", 1, false,
         "\x95\x5C"
         "ab"},  // 955C is one character
        {"", ":", 1, false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textBefore(c.text, c.separator, c.start, c.ignoreCase), c.expected) << c.text;
}

// The first line is the drive, the text before the first colon of the folder, so a path with no
// colon starts with an empty line. Every line ends in CRLF. The 43 bytes are 4 for "C:\r\n", 23
// for the cd line and 16 for the c.exe line.
TEST(BatchText, OrdinaryNamesAreByteExact) {
    const Text batch = batchText("C:\\work\\demo\\Debug", "demo.php");
    EXPECT_EQ(batch, "C:\r\ncd C:\\work\\demo\\Debug\r\nc.exe demo.php\r\n");
    EXPECT_EQ(batch.size(), 43u);
    EXPECT_EQ(batchText("/tmp/x/demo/Debug", "demo.php"),
              "\r\ncd /tmp/x/demo/Debug\r\nc.exe demo.php\r\n");
    // GBK bytes in the folder and the name pass through unchanged.
    EXPECT_EQ(batchText(gbk("/home/王/演示/Debug"), gbk("演示.php")),
              gbk("\r\ncd /home/王/演示/Debug\r\nc.exe 演示.php\r\n"));
}

TEST(BatchText, NamesThatNeedQuotingComeBackWhole) {
    const Text names[] = {"my demo.php", "a&b;c|d.php", "$(touch x).php", "q\"uote\".php",
                          "'s'.php",     "`x`.php",     "tab\there.php",  gbk("中 文.php"),
                          "\"\".php",    "a\\\"b.php"};
    // Each name must come back from splitBatchLine as exactly one argument, whatever quotes,
    // backslashes, tabs or shell characters it holds.
    for (const Text& name : names) {
        const Text line = "c.exe " + batchArgument(name);
        EXPECT_EQ(splitBatchLine(line), (std::vector<Text>{"c.exe", name})) << line;
    }
    // A name with nothing to protect stays bare; a space brings double quotes.
    EXPECT_EQ(batchArgument("demo.php"), "demo.php");
    EXPECT_EQ(batchArgument("my demo.php"), "\"my demo.php\"");
}

class Runner : public ::testing::Test {
  protected:
    // A stand-in program that shows its arguments and where it runs.
    void SetUp() override {
        // The folder name holds a space, and batchText writes the cd line unquoted, so the runner
        // must take the rest of that line whole as the folder.
        fs::create_directories(dir.path() / "De bug");
        // The script prints each argument in brackets, then its working folder, then writes err to
        // stderr and exits 3. The final true makes the file executable.
        testing::writeFile(dir.path() / "De bug" / "c.exe",
                           "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done\npwd\necho err >&2\n"
                           "exit 3\n",
                           true);
    }
    BatchRun run(const Text& batch) {
        testing::writeFile(dir.path() / "c.bat", batch);
        return runBatchFile((dir.path() / "c.bat").string());
    }
    TempDir dir;
};

TEST_F(Runner, RunsTheProgramInTheFolderWithItsArguments) {
    const Text debugDir = dir.str() + "/De bug";
    // The name carries ';', '$( )' and double quotes. It must arrive as one bracketed argument and
    // create no pwned file, either in the folder or in the test's own working folder. err appears
    // after pwd, which shows both streams reach one output in the order written.
    const BatchRun result = run(batchText(debugDir, "a;b $(touch pwned) \"q\".php"));
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_EQ(result.exitStatus, 3);
    EXPECT_EQ(result.output, "[a;b $(touch pwned) \"q\".php]\n" + debugDir + "\nerr\n");
    EXPECT_FALSE(fs::exists(dir.path() / "De bug" / "pwned"));
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(Runner, RefusesAnythingButTheThreeLines) {
    const Text cd = "cd \"" + dir.str() + "/De bug\"\r\n";
    // Each shape differs from the empty-line, cd, c.exe layout in one way: empty, no program line,
    // an extra line, chdir, a command on the first line, or an empty program line. Every one must
    // be refused with a reason.
    const Text shapes[] = {
        "",
        "\r\n" + cd,
        "\r\n" + cd + "c.exe x.php\r\nc.exe y.php\r\n",
        "\r\nchdir /tmp\r\nc.exe x.php\r\n",
        "rm -rf x\r\n" + cd + "c.exe x.php\r\n",
        "\r\n" + cd + "\r\n",
    };
    for (const Text& batch : shapes) {
        const BatchRun result = run(batch);
        EXPECT_FALSE(result.started) << batch;
        EXPECT_FALSE(result.error.empty()) << batch;
    }
}

TEST_F(Runner, MissingProgramOrFolderIsReported) {
    BatchRun result = run("\r\ncd \"" + dir.str() + "/De bug\"\r\nnothing.exe x\r\n");
    EXPECT_FALSE(result.started);
    EXPECT_NE(result.error.find("nothing.exe"), std::string::npos);
    // A bare name is never looked up on PATH.
    result = run("\r\ncd \"" + dir.str() + "/De bug\"\r\nls\r\n");
    EXPECT_FALSE(result.started);
    // An unquoted cd to a folder that is not there must also stop before anything starts.
    result = run("\r\ncd " + dir.str() + "/missing\r\nc.exe x\r\n");
    EXPECT_FALSE(result.started);
    EXPECT_FALSE(runBatchFile(dir.str() + "/no.bat").started);
}

TEST_F(Runner, AnUnknownStatusIsNeverSuccess) {
    testing::writeFile(dir.path() / "De bug" / "ok.exe", "#!/bin/sh\nexit 0\n", true);
    // With SIGCHLD ignored the child is reaped by the system: waitpid fails.
    struct sigaction ignore {
    }, saved{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGCHLD, &ignore, &saved);
    const BatchRun result = run("\r\ncd \"" + dir.str() + "/De bug\"\r\nok.exe\r\n");
    sigaction(SIGCHLD, &saved, nullptr);
    // Since waitpid fails there is no real status, so the result must not read as 0, and the error
    // must name waitpid.
    EXPECT_NE(result.exitStatus, 0);
    EXPECT_NE(result.error.find("waitpid"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace quillet

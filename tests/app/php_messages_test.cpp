/*
 * Checks readPhpMessage on a table of single output lines, each row giving the text and the
 * severity, continuation flag, file and line the reader must return. Rows cover PHP error and
 * warning headers, stack-trace, "thrown in" and "Next" continuation lines, linter and launcher
 * messages, and lines that must stay unmarked because they are the script's own output.
 */
#include "app/php_messages.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(PhpMessages, ReadsEveryFormThatNamesAPlace) {
    const auto E = Severity::Error;
    const auto W = Severity::Warning;
    const auto N = Severity::None;
    struct Case {
        const char* text;
        Severity severity;
        bool continuation;
        const char* file;
        int line;
    } cases[] = {
        {"PHP Parse error:  syntax error, unexpected token \";\" in demo.php on line 7", E, false,
         "demo.php", 7},
        {"Parse error: syntax error in /tmp/a b/演示.php on line 12", E, false, "/tmp/a b/演示.php",
         12},
        {"PHP Fatal error:  Cannot redeclare f() (previously declared in b.php:2) in b.php on "
         "line 3",
         E, false, "b.php", 3},
        {"PHP Fatal error:  Uncaught Exception: boom in /tmp/cz/c.php:4", E, false, "/tmp/cz/c.php",
         4},
        {"PHP Recoverable fatal error:  Object could not be converted in x.php on line 5", E, false,
         "x.php", 5},
        {"PHP Warning:  Undefined variable $x in /tmp/cz/c.php on line 2\r", W, false,
         "/tmp/cz/c.php", 2},
        {"Notice: note in h.php on line 9", W, false, "h.php", 9},
        {"PHP Deprecated:  dep in h.php on line 1", W, false, "h.php", 1},
        {"Stack trace:", N, true, "", 0},
        {"#0 /tmp/cz/d.php(3): g()", N, true, "/tmp/cz/d.php", 3},
        {"#12 /tmp/(x)/d.php(30): A->b('(1)')", N, true, "/tmp/(x)/d.php", 30},
        {"#1 {main}", N, true, "", 0},
        {"  thrown in /tmp/cz/d.php on line 2", N, true, "/tmp/cz/d.php", 2},
        {"Next RuntimeException: two in /tmp/e.php:8", N, true, "/tmp/e.php", 8},
        {"Errors parsing demo.php", E, false, "demo.php", 0},
        {"Could not open input file: demo.php", E, false, "", 0},
        // The script's own output is left alone, whatever it says.
        {"echo: the answer is in demo.php on line 7", N, false, "", 0},
        {"Warning about nothing", N, false, "", 0},
        {"PHP Warning:  no place given", W, false, "", 0},
        {"PHP Warning:  odd in x.php on line 0", W, false, "", 0},
        {"PHP Warning:  odd in x.php on line 99999999999", W, false, "", 0},
        {"#0 [internal function]: f()", N, true, "", 0},
        {"", N, false, "", 0},
    };
    // Each field is compared on its own, with the text streamed into the failure message so that
    // the failing row is named.
    for (const auto& c : cases) {
        const PhpMessage m = readPhpMessage(c.text);
        EXPECT_EQ(m.severity, c.severity) << c.text;
        EXPECT_EQ(m.continuation, c.continuation) << c.text;
        EXPECT_EQ(m.file, c.file) << c.text;
        EXPECT_EQ(m.line, c.line) << c.text;
    }
}

}  // namespace
}  // namespace quillet

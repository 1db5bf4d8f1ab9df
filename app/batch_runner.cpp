/*
 * Reads the three-line batch file a build writes and runs its program without a shell.
 * readBatchFile checks the line count and the first line, splits the "cd" line and the program
 * line with splitBatchLine, and converts each word through ansiToUtf8. runBatchFile passes the
 * folder and the words to startAndWait, which forks, execs, reads the output and waits, and puts
 * the result in a BatchRun. A second close-on-exec pipe tells a failed chdir or exec apart from a
 * program that ran.
 */
#include "app/batch_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "text/encoding.h"

namespace quillet {
namespace {

std::string utf8Of(const Text& gbkText) {
    return bytesToText(ansiToUtf8(gbkText));
}

// The file's lines, each without its CR LF (or lone LF).
bool readLines(const std::string& path, std::vector<Text>& lines) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // Read in binary mode, so each CR stays in the text and is removed per line below.
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t at = 0;
    // A last line without LF still counts, and a final LF adds no empty line: "a\r\nb\n" gives "a"
    // and "b", while "a\n\nb" keeps the empty line between.
    while (at < all.size()) {
        std::size_t end = all.find('\n', at);
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    return true;
}

bool isDriveLine(const Text& line) {
    // An empty first line is accepted as well as one ending in ":".
    return line.empty() || line.back() == ':';
}

std::string systemError(const std::string& what) {
    // Callers call it right after the failing call, before anything else can change errno.
    return what + ": " + std::strerror(errno);
}

void readAll(int fd, std::string& into) {
    std::array<char, 4096> buffer;
    for (;;) {
        const ssize_t n = read(fd, buffer.data(), buffer.size());
        if (n > 0) {
            into.append(buffer.data(), static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            return;
        }
    }
}

// Starts args[0] in dir with its output on one pipe, and waits for it. A
// program named without a "/" is looked for in dir only, never on PATH.
BatchRun startAndWait(const std::string& dir, const std::vector<std::string>& args) {
    BatchRun run;
    const std::string program = batchProgram({dir, args, ""});
    std::vector<char*> argv;
    // argv points into args, which stays alive until execv; const_cast only meets execv's char*
    // parameter.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int output[2];
    int failure[2];  // carries errno when chdir or exec fails in the child
    // O_CLOEXEC on both pipes: a successful exec closes the child's failure write end, so the
    // parent reads end of file with nothing in it.
    if (pipe2(output, O_CLOEXEC) != 0) {
        run.error = systemError("pipe");
        return run;
    }
    if (pipe2(failure, O_CLOEXEC) != 0) {
        run.error = systemError("pipe");
        close(output[0]);
        close(output[1]);
        return run;
    }
    const pid_t child = fork();
    if (child == 0) {
        // Only async-signal-safe calls between fork and exec.
        const int devNull = open("/dev/null", O_RDONLY);
        if (devNull >= 0) dup2(devNull, STDIN_FILENO);
        // stdout and stderr share one pipe, so their writes arrive interleaved in the order made.
        dup2(output[1], STDOUT_FILENO);
        dup2(output[1], STDERR_FILENO);
        // execv searches no PATH; batchProgram has already put "./" before a bare name, which
        // resolves inside dir after the chdir.
        if (chdir(dir.c_str()) == 0) execv(program.c_str(), argv.data());
        const int error = errno;
        (void)!write(failure[1], &error, sizeof error);
        // _exit skips atexit handlers and the flushing of stdio buffers copied from the parent.
        _exit(127);
    }
    // The parent's write ends must close, even when fork failed, or readAll would never see end of
    // file.
    close(output[1]);
    close(failure[1]);
    if (child < 0) {
        run.error = systemError("fork");
        close(output[0]);
        close(failure[0]);
        return run;
    }
    // Output is drained before waitpid, so a child that fills the pipe cannot block while the
    // parent waits for it.
    readAll(output[0], run.output);
    close(output[0]);
    std::string childError;
    readAll(failure[0], childError);
    close(failure[0]);
    int status = 0;
    pid_t waited;
    // waitpid is retried while a signal interrupts it.
    while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    if (waited < 0) {
        // The status is unknown: never take it for success.
        run.started = childError.empty();
        run.error = systemError("waitpid");
        return run;
    }
    // Exactly sizeof(int) bytes means the child sent errno; started stays false.
    if (childError.size() == sizeof(int)) {
        int error = 0;
        std::memcpy(&error, childError.data(), sizeof error);
        run.error = "cannot start " + args[0] + " in " + dir + ": " + std::strerror(error);
        return run;
    }
    run.started = true;
    // A child ended by a signal keeps exitStatus -1 and reports the signal instead.
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}

}  // namespace

// Splits like this: cd "My Dir" gives cd and My Dir; "say ""hi""" gives say "hi"; a lone "" gives
// one empty word, because a quote marks a word even with nothing in it.
std::vector<Text> splitBatchLine(const Text& line) {
    std::vector<Text> words;
    Text word;
    bool inWord = false;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // A high byte with a byte after it is copied as a pair, so a trailing byte equal to a
        // quote or a blank is never taken as one.
        if (static_cast<unsigned char>(c) >= 0x80 && i + 1 < line.size()) {
            word += line.substr(i++, 2);
            inWord = true;
        } else if (c == '"') {
            // A doubled quote counts as one quote only inside quotes; outside, "" opens and closes
            // quotes and adds nothing.
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                word += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // An unclosed quote just runs to the end of the line.
    if (inWord) words.push_back(word);
    return words;
}

BatchCommand readBatchFile(const std::string& batchPath) {
    BatchCommand command;
    std::vector<Text> lines;
    if (!readLines(batchPath, lines)) {
        command.error = systemError(batchPath);
        return command;
    }
    // Exactly three lines: a fourth line, even an empty one, refuses the file.
    if (lines.size() != 3 || !isDriveLine(lines[0])) {
        command.error = "unexpected batch file " + batchPath;
        return command;
    }
    const std::vector<Text> cd = splitBatchLine(lines[1]);
    const std::vector<Text> program = splitBatchLine(lines[2]);
    // The cd line must have exactly two words, so a folder with blanks must be quoted.
    if (cd.size() != 2 || cd[0] != "cd" || program.empty()) {
        command.error = "unexpected batch file " + batchPath;
        return command;
    }
    command.dir = utf8Of(cd[1]);
    for (const auto& word : program) command.args.push_back(utf8Of(word));
    return command;
}

std::string batchProgram(const BatchCommand& command) {
    if (command.args.empty()) return "";
    const std::string& name = command.args[0];
    // "app" becomes "./app", while "bin/app" and "/usr/bin/app" stay as they are.
    return name.find('/') == std::string::npos ? "./" + name : name;
}

BatchRun runBatchFile(const std::string& batchPath) {
    const BatchCommand command = readBatchFile(batchPath);
    if (!command.error.empty()) {
        BatchRun run;
        run.error = command.error;
        return run;
    }
    return startAndWait(command.dir, command.args);
}

}  // namespace quillet

/*
 * Runs child processes for the compiler tests. runProcess builds three close-on-exec pipes and
 * forks; in the child, execChild may enter a sandbox, then puts the pipes on stdin, stdout and
 * stderr, changes folder and execs. The parent drives all three pipes with poll in exchange until
 * both outputs close, then waits and folds a fatal signal into 128 plus its number. Helpers for
 * PATH lookup, a self-removing temporary folder and whole-file reading and writing sit alongside.
 */
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "sandbox.h"

namespace quillet::testing {
namespace {

// Setting -1 tells exchange's loops the descriptor is finished, and it makes a second call close
// nothing.
void closeQuietly(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Builds the null-ended char* array that execvpe expects; the pointers borrow each string's
// buffer, so the strings must outlive the exec.
std::vector<char*> pointersTo(const std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// This process's environment with the given entries put over it.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> merged;
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& x : extra) replaced = replaced || nameOf(x) == nameOf(entry);
        if (!replaced) merged.push_back(entry);
    }
    for (const std::string& x : extra) {
        if (x.find('=') != std::string::npos) merged.push_back(x);
    }
    return merged;
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void execChild(char* const* argv, char* const* envp, const char* folder, int in,
                            int out, int err, const Sandbox* sandbox) {
    // Exit codes 124, 125 and 127 tell a failed sandbox, chdir or exec apart in the parent's
    // status. Copies made by dup2 lose close-on-exec, so only descriptors 0, 1 and 2 reach the new
    // program.
    if (sandbox != nullptr && !enterSandbox(*sandbox)) ::_exit(124);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (::chdir(folder) != 0) ::_exit(125);
    ::execvpe(argv[0], argv, envp);
    ::_exit(127);
}

// Writes the input and reads both outputs together, so that neither side
// blocks on a full pipe.
void exchange(int in, int out, int err, const std::string& input, ProcessResult& result) {
    // written counts how much input has gone out. With empty input, stdin is closed at once, so
    // the child reads end of file immediately.
    std::size_t written = 0;
    if (input.empty()) closeQuietly(in);
    char buffer[65536];
    while (out >= 0 || err >= 0) {
        std::vector<pollfd> watch;
        if (in >= 0) watch.push_back({in, POLLOUT, 0});
        if (out >= 0) watch.push_back({out, POLLIN, 0});
        if (err >= 0) watch.push_back({err, POLLIN, 0});
        // A timeout of -1 waits without limit. A signal that interrupts poll just rebuilds the
        // watch list and polls again.
        if (::poll(watch.data(), watch.size(), -1) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("poll failed");
        }
        for (const pollfd& p : watch) {
            // revents can also be POLLHUP or POLLERR. The read then returns 0 or -1, and that
            // descriptor is closed.
            if (p.revents == 0) continue;
            if (p.fd == in) {
                const ssize_t n = ::write(in, input.data() + written, input.size() - written);
                if (n > 0) written += static_cast<std::size_t>(n);
                // A partial write leaves the rest for the next round. A failed write, such as
                // EPIPE once SIGPIPE is ignored, gives up on the input.
                if (n <= 0 || written == input.size()) closeQuietly(in);
                continue;
            }
            const ssize_t n = ::read(p.fd, buffer, sizeof buffer);
            std::string& sink = p.fd == out ? result.out : result.err;
            if (n > 0) {
                sink.append(buffer, static_cast<std::size_t>(n));
            } else if (p.fd == out) {
                closeQuietly(out);
            } else {
                closeQuietly(err);
            }
        }
    }
    // The outputs may close before all input is written; the write end is closed here in that
    // case.
    closeQuietly(in);
}

}  // namespace

ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& folder,
                         const std::string& input, const std::vector<std::string>& environment,
                         const Sandbox* sandbox) {
    // Every end is close-on-exec, so no pipe end leaks into the child's program except the three
    // it is given.
    int in[2], out[2], err[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 ||
        ::pipe2(err, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    // A child that stops reading its input must not end the test.
    ::signal(SIGPIPE, SIG_IGN);
    // The environment and argument arrays are built before fork, so the child only calls the
    // async-signal-safe steps in execChild.
    const std::vector<std::string> envStrings = mergedEnvironment(environment);
    const std::vector<char*> args = pointersTo(argv);
    const std::vector<char*> envp = pointersTo(envStrings);
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0)
        execChild(args.data(), envp.data(), folder.c_str(), in[0], out[1], err[1], sandbox);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    ProcessResult result;
    exchange(in[1], out[0], err[0], input, result);
    int status = 0;
    // waitpid is retried while a signal interrupts it.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by signal 11 gives status 139, while a normal exit keeps its own code.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

bool inPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    // An unset PATH is read as empty, so nothing is found. Empty entries are skipped rather than
    // taken as the current folder.
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

TempFolder::TempFolder() {
    // mkdtemp fills in the trailing XXXXXX in place, so pattern then names the folder it created.
    std::string pattern = std::filesystem::temp_directory_path() / "quillet-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // The error_code overload keeps remove_all from throwing inside the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string readText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void writeText(const std::string& path, const std::string& bytes, int mode) {
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        if (!file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
            throw std::runtime_error("cannot write " + path);
        }
    }
    ::chmod(path.c_str(), static_cast<mode_t>(mode));
}

}  // namespace quillet::testing

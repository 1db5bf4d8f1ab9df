// The Windows runtime: runs the PHP script named on its command line as
// `php SCRIPT ARGS` does, and exits with the script's status.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "compiler/engine.h"
#include "compiler/engine_settings.h"

extern "C" int quillet_windows_start(void);

namespace {

std::string toUtf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    out.pop_back();
    return out;
}

// The command line as UTF-8, which is what PHP's file functions take with
// its default charset, as the CLI gives it to scripts.
std::vector<std::string> commandLine() {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 0; wide && i < count; ++i) args.push_back(toUtf8(wide[i]));
    LocalFree(wide);
    return args;
}

std::wstring toWide(const std::string& text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    if (size <= 1) return {};
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), size);
    out.pop_back();
    return out;
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(toWide(path).c_str(), std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string fullPath(const std::string& path) {
    const std::wstring wide = toWide(path);
    wchar_t buffer[32768];
    const DWORD n = GetFullPathNameW(wide.c_str(), 32768, buffer, nullptr);
    return n > 0 && n < 32768 ? toUtf8(buffer) : path;
}

}  // namespace

int main() {
    // As the CLI: bytes pass through unchanged, no CR added before LF.
    _fmode = _O_BINARY;
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    if (quillet_windows_start() != 0) {
        std::fprintf(stderr, "cannot start PHP's file layer\n");
        return 1;
    }

    std::vector<std::string> args = commandLine();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s SCRIPT.php [ARGS]\n",
                     args.empty() ? "runtime" : args[0].c_str());
        return 2;
    }
    std::string code;
    if (!readFile(args[1], code)) {
        std::printf("Could not open input file: %s\n", args[1].c_str());
        return 1;
    }
    // The script sees itself as `php` shows it: $argv[0] as typed, __FILE__
    // as a full path.
    const std::string fileName = fullPath(args[1]);
    std::vector<char*> argv;
    for (std::size_t i = 1; i < args.size(); ++i) argv.push_back(args[i].data());
    argv.push_back(nullptr);
    const std::string ini = quillet::engineIniEntries(std::string());
    const quillet_script request{ini.c_str(),     code.data(),
                                 code.size(),     fileName.c_str(),
                                 args[1].c_str(), static_cast<int>(args.size() - 1),
                                 argv.data()};
    return quillet_run(&request);
}

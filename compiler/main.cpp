// One program that is both the compiler and the runtime. Without a script
// attached it compiles ("c.exe demo.php" writes demo); with one attached it
// runs that script. In a standalone executable it is started by the front
// (front_main.cpp), which hands it the executable's file.

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>

#include "compiler/carried_runtime.h"
#include "compiler/file_io.h"
#include "compiler/modes.h"
#include "compiler/payload.h"

namespace {

std::string linkTarget(const std::string& link) {
    char path[PATH_MAX];
    const ssize_t n = ::readlink(link.c_str(), path, sizeof path);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    // As with `php`: a write to a closed pipe or socket is an error the
    // script sees, not the end of the process.
    std::signal(SIGPIPE, SIG_IGN);

    const auto launch = quillet::takeLaunch();
    const int self = launch ? launch->selfFd : ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    quillet::RuntimePlace place;
    place.executable = linkTarget(launch ? "/proc/self/fd/" + std::to_string(self)
                                         : std::string("/proc/self/exe"));
    place.extensionDir = launch ? launch->folder + "/ext" : QUILLET_PHP_EXTENSION_DIR;
    const auto file = self >= 0 ? quillet::MappedFile::map(self) : std::nullopt;
    if (self >= 0) ::close(self);
    if (!file) {
        std::fprintf(stderr, "cannot read this program's own file\n");
        return 1;
    }
    if (launch) quillet::settleCarriedRuntime(*launch, argc > 0 ? argv[0] : nullptr);

    // A front has checked the whole file's checksum already.
    const quillet::PayloadProbe probe = quillet::probePayload(file->bytes(), !launch);
    switch (probe.kind) {
        case quillet::PayloadProbe::Kind::None:
            return quillet::compileScript(argc, argv, file->bytes().first(probe.imageSize), place);
        case quillet::PayloadProbe::Kind::Found:
            return quillet::runPayload(probe.payload, argc, argv, place);
        case quillet::PayloadProbe::Kind::Damaged:
            break;
    }
    std::fprintf(stderr, "%s: this executable is damaged: %s\n", argc > 0 ? argv[0] : "",
                 probe.problem.c_str());
    return 126;
}

// The front of a standalone executable: a small static program that needs
// nothing from the machine it runs on. It finds or unpacks the PHP runtime it
// carries (see runtime_cache.h) and starts it through the carried dynamic
// loader, handing over this file on an inherited descriptor.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "compiler/cache_places.h"
#include "compiler/carried_runtime.h"
#include "compiler/checked_marks.h"
#include "compiler/file_io.h"
#include "compiler/payload.h"
#include "compiler/runtime_bundle.h"
#include "compiler/runtime_cache.h"

// Both ends are defined by the assembler file that includes the bundle.
extern "C" const std::uint8_t quillet_runtime_bundle_begin[];
extern "C" const std::uint8_t quillet_runtime_bundle_end[];

namespace {

// Status for an executable that cannot run: damaged, or no place to unpack.
constexpr int kCannotRun = 126;

int refuse(const char* name, const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", name, what.c_str());
    return kCannotRun;
}

// The environment with the hand-over variable set to `fd`, and any earlier
// value of it dropped.
std::vector<std::string> handOverEnvironment(int fd) {
    const std::string prefix = std::string(quillet::kSelfFdVariable) + "=";
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, prefix.c_str(), prefix.size()) != 0) entries.push_back(*entry);
    }
    entries.push_back(prefix + std::to_string(fd));
    return entries;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& text : texts) out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

int startRuntime(const std::string& folder, int selfFd, int argc, char** argv) {
    const std::string loader = folder + "/" + quillet::kCarriedLoader;
    std::vector<std::string> args = {
        loader,    "--library-path",        folder + "/lib",
        "--argv0", argc > 0 ? argv[0] : "", folder + "/" + quillet::kCarriedProgram};
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    std::vector<std::string> environment = handOverEnvironment(selfFd);
    ::execve(loader.c_str(), pointers(args).data(), pointers(environment).data());
    return refuse(argc > 0 ? argv[0] : "", "cannot start " + loader + ": " + std::strerror(errno));
}

}  // namespace

int main(int argc, char** argv) {
    const char* name = argc > 0 ? argv[0] : "";
    // Not closed on exec: the runtime reads the script from it.
    const int self = ::open("/proc/self/exe", O_RDONLY);
    const auto file = self >= 0 ? quillet::MappedFile::map(self) : std::nullopt;
    if (!file) return refuse(name, "cannot read this program's own file");
    const quillet::PayloadProbe probe = quillet::probePayload(file->bytes(), false);
    if (probe.kind == quillet::PayloadProbe::Kind::Damaged) {
        return refuse(name, "this executable is damaged: " + probe.problem);
    }
    const auto bundle =
        quillet::readBundle({quillet_runtime_bundle_begin, quillet_runtime_bundle_end});
    if (!bundle) return refuse(name, "this executable is damaged: its runtime is missing");

    const quillet::CacheEnvironment environment = quillet::currentCacheEnvironment();
    const quillet::PreparedRuntime runtime =
        quillet::prepareRuntime(quillet::cacheBases(environment), environment.uid, *bundle);
    if (runtime.bundleDamaged)
        return refuse(name, "this executable is damaged: " + runtime.problem);
    if (runtime.folder.empty()) {
        return refuse(name, "no place to unpack the PHP runtime: " + runtime.problem);
    }

    // The checksum covers the whole file; it is read whole only the first
    // time this very file runs.
    struct stat info;
    if (probe.kind == quillet::PayloadProbe::Kind::Found && ::fstat(self, &info) == 0) {
        const std::string identity = quillet::fileIdentity(info);
        if (!quillet::wasChecked(runtime.folder, identity)) {
            if (!quillet::checksumMatches(file->bytes())) {
                return refuse(name, "this executable is damaged: its checksum does not match");
            }
            quillet::markChecked(runtime.folder, identity);
        }
    }
    return startRuntime(runtime.folder, self, argc, argv);
}

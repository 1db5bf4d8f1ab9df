/*
 * Carries out the compile command: given NAME.php, it checks the script with PHP's own linter,
 * then writes an executable made of the image with the script appended. The steps run in this
 * order (usage, name, read, lint, write), so nothing is written for a script that fails to parse.
 * The exit statuses follow `php`: 2 for usage, 1 for file errors, 255 for a parse error.
 */
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "compiler/engine.h"
#include "compiler/engine_settings.h"
#include "compiler/file_io.h"
#include "compiler/modes.h"
#include "compiler/script_name.h"

namespace quillet {
namespace {

constexpr mode_t kExecutableMode = 0755;

// PHP's own syntax check, with the messages `php -l` gives.
bool scriptCompiles(const std::string& path, const ByteSet& script, const RuntimePlace& place) {
    // The lint runs with the same engine settings and extension folder as a later run.
    const std::string ini = engineIniEntries(place.extensionDir);
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    // The script's path serves both as the file name in messages and as the script names in
    // $_SERVER; argc is 1.
    const quillet_script request{ini.c_str(),   reinterpret_cast<const char*>(script.data()),
                                 script.size(), path.c_str(),
                                 path.c_str(),  1,
                                 argv};
    // quillet_lint gives 0 only on success; the engine has already printed the error itself.
    if (quillet_lint(&request) == 0) return true;
    std::printf("Errors parsing %s\n", path.c_str());
    // Flushed here because the engine writes to the descriptor directly, not through stdio.
    std::fflush(stdout);
    return false;
}

}  // namespace

int compileScript(int argc, char** argv, std::span<const std::uint8_t> image,
                  const RuntimePlace& place) {
    if (argc != 2) {
        // argv[0] may be missing when argc is 0.
        std::fprintf(stderr, "usage: %s NAME.php\n", argc > 0 ? argv[0] : "c.exe");
        return 2;
    }
    const std::string scriptPath = argv[1];
    const auto executable = executableNameFor(scriptPath);
    if (!executable) {
        std::fprintf(stderr, "%s: the script's name must end in .php\n", scriptPath.c_str());
        return 2;
    }
    const auto script = readWholeFile(scriptPath);
    if (!script) {
        // Worded as `php` words it.
        std::printf("Could not open input file: %s\n", scriptPath.c_str());
        return 1;
    }
    if (!scriptCompiles(scriptPath, *script, place)) return 255;

    const std::string_view text(reinterpret_cast<const char*>(script->data()), script->size());
    // The payload names the script by its base name, not by the path it was given.
    const ByteSet bytes = appendPayload(image, text, baseName(scriptPath));
    // replaceFile gives back an error text only when writing fails.
    if (const auto error = replaceFile(*executable, bytes, kExecutableMode)) {
        std::fprintf(stderr, "cannot write %s: %s\n", executable->c_str(), error->c_str());
        return 1;
    }
    std::printf("Wrote %s (%zu bytes)\n", executable->c_str(), bytes.size());
    return 0;
}

}  // namespace quillet

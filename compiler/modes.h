#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "compiler/payload.h"

namespace quillet {

// Where this program runs from.
struct RuntimePlace {
    std::string executable;    // the file that holds the script, as the file system names it
    std::string extensionDir;  // PHP's shared extensions
};

// Run as "c.exe NAME.php": checks the script and writes the executable NAME.
int compileScript(int argc, char** argv, std::span<const std::uint8_t> image,
                  const RuntimePlace& place);

// Run as a produced executable: runs the script it carries.
int runPayload(const Payload& payload, int argc, char** argv, const RuntimePlace& place);

}  // namespace quillet

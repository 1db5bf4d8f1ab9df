/*
 * Checks that the compiler image embedded in the program equals, byte for byte, the file at
 * QUILLET_FRONT_FILE, and that this file begins with the ELF magic.
 */
#include "resources/compiler_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "process.h"

namespace quillet::testing {
namespace {

TEST(CompilerImage, IsTheBuiltCompilerByteForByte) {
    const auto image = compilerImage();
    const std::string built = readText(QUILLET_FRONT_FILE);
    const std::string embedded(image.begin(), image.end());
    ASSERT_EQ(embedded.size(), built.size());
    // mismatch stops at the first differing byte; an offset equal to the size means none differ,
    // and otherwise the offset is what the failure prints.
    const auto differ = std::mismatch(embedded.begin(), embedded.end(), built.begin()).first;
    EXPECT_EQ(differ - embedded.begin(), std::ptrdiff_t(embedded.size())) << "first difference";
    EXPECT_EQ(built.substr(0, 4),
              "\x7F"
              "ELF");
}

}  // namespace
}  // namespace quillet::testing

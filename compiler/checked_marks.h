#pragma once

#include <sys/stat.h>

#include <string>

namespace quillet {

// An executable file whose trailer checksum was checked once is remembered in
// the runtime's folder by its identity (device, inode, size, times), so later
// runs skip reading it whole. Any change to the file changes its identity.
// The folder of the marks inside a runtime's folder.
inline constexpr const char* kCheckedMarksFolder = "checked";

std::string fileIdentity(const struct stat& info);
bool wasChecked(const std::string& folder, const std::string& identity);
// Remembers the file; the marks are cleared when there are too many.
void markChecked(const std::string& folder, const std::string& identity);

}  // namespace quillet

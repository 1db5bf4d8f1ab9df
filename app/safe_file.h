#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quillet {

// A folder held open, so that every file made in it lands there even if a
// path on the way is changed meanwhile.
class FolderHandle {
  public:
    enum class Link { Follow, Refuse };  // when the folder itself is a symbolic link
    explicit FolderHandle(const std::string& path, Link link = Link::Follow);
    ~FolderHandle();
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    const std::string& error() const { return error_; }  // why it did not open

    // Replaces the file `name` with the bytes: written to a new file in the
    // folder, then renamed over it, so a symbolic link there is replaced, never
    // followed, and a failed write leaves the old file whole. Without a mode an
    // existing file keeps its own. The reason on failure, or "".
    std::string replaceFile(const std::string& name, std::span<const std::uint8_t> bytes,
                            std::optional<mode_t> mode = std::nullopt) const;
    // Removes the file or link `name`; "" when done or when it was not there.
    std::string removeFile(const std::string& name) const;
    bool holdsRegularFile(const std::string& name) const;

  private:
    int fd_ = -1;
    std::string error_;
};

// replaceFile on a path: the folder is the path's parent, links to it followed.
std::string replaceFileAt(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace quillet

/*
 * Finds or unpacks a bundle's runtime into a folder named after its key, under one of several base
 * folders. prepareRuntime walks the bases in order and accepts one through claimFolder. It returns
 * the key's folder when runtimeState finds it complete; otherwise it decompresses the bundle once,
 * retires a damaged folder and unpacks anew through unpackInto. unpackInto writes every file with
 * a fixed modification time into a temporary folder, then writes a manifest of sizes and paths
 * last, syncs and renames. folderIsAsUnpacked later compares each listed file's type, owner, size
 * and time against that record, and removeOldFolders clears stale folders after a successful
 * unpack.
 */
#include "compiler/runtime_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "compiler/cache_places.h"
#include "compiler/checked_marks.h"
#include "compiler/descriptor.h"

namespace quillet {
namespace {

// Every unpacked file gets this modification time (2000-01-01): a file
// written to afterwards no longer has it.
constexpr time_t kUnpackedStamp = 946684800;
constexpr time_t kDay = 24 * 60 * 60;
// Other runtimes' folders unused for this long are removed when one is
// unpacked; half-done folders after an hour.
constexpr time_t kUnusedVersionAge = 30 * kDay;
constexpr time_t kLeftoverAge = 60 * 60;
constexpr const char* kManifest = "manifest";

std::string lastError() {
    return std::strerror(errno);
}

// Retries after signals and short writes until every byte is out. A zero-byte write counts as
// failure so the loop cannot spin.
bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

// Appends the rest of the file to out in 8 KiB reads, retrying reads interrupted by a signal.
// Returns true at end of file.
bool readAll(int fd, std::string& out) {
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

// Creates the folders on the way to `path` inside the folder `root`.
bool makeParents(int root, std::string_view path) {
    // Creates each prefix that ends at a slash: "lib/php/x.so" makes lib, then lib/php. A prefix
    // that already exists is accepted, and a path without a slash creates nothing.
    for (std::size_t slash = path.find('/'); slash != std::string_view::npos;
         slash = path.find('/', slash + 1)) {
        const std::string folder(path.substr(0, slash));
        if (::mkdirat(root, folder.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool writeUnpacked(int root, std::string_view path, std::uint32_t mode,
                   std::span<const std::uint8_t> data) {
    if (!makeParents(root, path)) return false;
    const std::string name(path);
    // O_EXCL and O_NOFOLLOW refuse any existing file or link at the name. mode & 0755 strips group
    // and other write bits, so no unpacked file is group- or world-writable.
    Descriptor fd(::openat(root, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                           mode & 0755));
    // The stamp is set after writing, since the writes themselves move the modification time.
    // fileIsAsUnpacked expects exactly this second, with zero nanoseconds.
    const struct timespec times[2] = {{kUnpackedStamp, 0}, {kUnpackedStamp, 0}};
    return fd.get() >= 0 && writeAll(fd.get(), data) && ::futimens(fd.get(), times) == 0;
}

// Files checked at every start: everything but the time zones, which PHP
// reads only when asked and reports itself when one is unreadable.
bool checkedAtStart(std::string_view path) {
    // Compares the first 9 characters, the length of "zoneinfo/". A shorter path yields a shorter
    // substring and so counts as checked.
    return path.substr(0, 9) != "zoneinfo/";
}

// Links are not followed. The file must be a regular file owned by uid, with the recorded size and
// exactly the unpack stamp.
bool fileIsAsUnpacked(int root, const std::string& path, std::uint64_t size, uid_t uid) {
    struct stat info;
    return ::fstatat(root, path.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(info.st_mode) && info.st_uid == uid && std::uint64_t(info.st_size) == size &&
           info.st_mtim.tv_sec == kUnpackedStamp && info.st_mtim.tv_nsec == 0;
}

// Accepts only a directory owned by uid that neither group nor others may write (mask 022).
bool ownFolder(const struct stat& info, uid_t uid) {
    return S_ISDIR(info.st_mode) && info.st_uid == uid && (info.st_mode & 022) == 0;
}

// Unpacks into a fresh folder beside `target` and renames it into place.
// Losing the rename to a concurrent run is no failure. The reason, or empty.
std::string unpackInto(const std::string& target, std::span<const std::uint8_t> archive) {
    // mkdtemp replaces XXXXXX with a unique suffix. removeOldFolders later recognises these
    // ".tmp-" names as leftovers.
    std::string temp = target + ".tmp-XXXXXX";
    if (::mkdtemp(temp.data()) == nullptr) return lastError();
    std::string problem;
    {
        Descriptor root(::open(temp.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        std::string manifest;
        const auto write = [&](std::string_view path, std::uint32_t mode,
                               std::span<const std::uint8_t> data) {
            if (!writeUnpacked(root.get(), path, mode, data)) {
                problem = "cannot write " + temp + "/" + std::string(path) + ": " + lastError();
                return false;
            }
            // Each manifest line is "size path\n", for example "1234 lib/libc.so\n", which is the
            // form folderIsAsUnpacked parses.
            manifest += std::to_string(data.size()) + " " + std::string(path) + "\n";
            return true;
        };
        // Order matters: all files, then the checked-marks folder, then the manifest, then syncfs.
        // A folder that reaches its final name therefore has its data synced and a manifest only
        // if every earlier step succeeded.
        if (root.get() < 0) {
            problem = lastError();
        } else if (forEachFile(archive, write, problem) &&
                   ::mkdirat(root.get(), kCheckedMarksFolder, 0700) == 0 &&
                   writeUnpacked(
                       root.get(), kManifest, 0644,
                       {reinterpret_cast<const std::uint8_t*>(manifest.data()), manifest.size()}) &&
                   ::syncfs(root.get()) == 0) {
            // Success returns at once and leaves the folder at target. Every other outcome falls
            // through to removing the temporary folder.
            if (::rename(temp.c_str(), target.c_str()) == 0) return "";
            if (errno == EEXIST || errno == ENOTEMPTY)
                problem = "";  // a concurrent run won
            else
                problem = "cannot rename " + temp + ": " + lastError();
        } else if (problem.empty()) {
            // This covers failures of mkdirat, the manifest write or syncfs, which leave problem
            // empty. forEachFile and the file writer set their own reasons.
            problem = "cannot finish " + temp + ": " + lastError();
        }
    }
    removeTree(temp);
    return problem;
}

// Moves a folder aside under a unique name, then removes it; a concurrent
// run that starts from it keeps what it has already opened.
void retire(const std::string& folder) {
    // The aside name is first reserved as an empty directory; rename then replaces that empty
    // directory. If the rename fails, the reservation is removed.
    std::string aside = folder + ".stale-XXXXXX";
    if (::mkdtemp(aside.data()) == nullptr) return;
    if (::rename(folder.c_str(), aside.c_str()) != 0) {
        ::rmdir(aside.c_str());
        return;
    }
    removeTree(aside);
}

// Matches what keyText produces: exactly 32 lowercase hex digits.
bool isKeyName(std::string_view name) {
    if (name.size() != 32) return false;
    for (char c : name) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// Other runtimes unused for a month, and leftovers of interrupted unpacks.
void removeOldFolders(const std::string& base, std::string_view keep) {
    DIR* folder = ::opendir(base.c_str());
    if (folder == nullptr) return;
    const time_t now = std::time(nullptr);
    std::vector<std::string> old;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        struct stat info;
        const std::string path = base + "/" + std::string(name);
        if (name == keep || ::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
        // Leftovers are a key name followed by ".tmp-" or ".stale-", the suffixes unpackInto and
        // retire put before mkdtemp's unique part.
        const bool leftover = name.size() > 32 && isKeyName(name.substr(0, 32)) &&
                              (name.substr(32, 5) == ".tmp-" || name.substr(32, 7) == ".stale-");
        // Age is the folder's own modification time, which prepareRuntime refreshes at most daily
        // for a folder in use. A key folder untouched for 31 days is removed; one untouched for 29
        // days is kept.
        const time_t age = now - info.st_mtime;
        if ((leftover && age > kLeftoverAge) || (isKeyName(name) && age > kUnusedVersionAge)) {
            old.push_back(path);
        }
    }
    ::closedir(folder);
    // Folders are removed only after closedir, so the listing does not change while it is being
    // read.
    for (const std::string& path : old) removeTree(path);
}

// With FTW_DEPTH a directory arrives as FTW_DP after its contents, so rmdir finds it empty. Errors
// are ignored, and returning 0 keeps the walk going.
int removeEntry(const char* path, const struct stat*, int type, struct FTW*) {
    if (type == FTW_DP)
        ::rmdir(path);
    else
        ::unlink(path);
    return 0;
}

bool folderIsAsUnpacked(const std::string& folder, uid_t uid) {
    Descriptor root(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    Descriptor list(::openat(root.get(), kManifest, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    std::string manifest;
    // The manifest must itself carry the unpack stamp and match the size just read. An edited
    // manifest therefore fails here, before any of its lines are used.
    if (root.get() < 0 || list.get() < 0 || !readAll(list.get(), manifest) || manifest.empty() ||
        !fileIsAsUnpacked(root.get(), kManifest, manifest.size(), uid)) {
        return false;
    }
    std::size_t start = 0;
    while (start < manifest.size()) {
        const std::size_t end = manifest.find('\n', start);
        const std::size_t space = manifest.find(' ', start);
        // Each line needs a space before its newline, so a final line without a newline fails the
        // whole check.
        if (end == std::string::npos || space == std::string::npos || space > end) return false;
        const std::string path = manifest.substr(space + 1, end - space - 1);
        // strtoull reads the leading decimal size and stops at the space.
        const std::uint64_t size = std::strtoull(manifest.c_str() + start, nullptr, 10);
        if (checkedAtStart(path) && !fileIsAsUnpacked(root.get(), path, size, uid)) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

RuntimeState runtimeState(const std::string& folder, uid_t uid) {
    struct stat info;
    // lstat does not follow a link at the folder's name, so ownFolder then rejects the link as no
    // directory. Any lstat error other than ENOENT counts as damage.
    if (::lstat(folder.c_str(), &info) != 0) {
        return errno == ENOENT ? RuntimeState::Absent : RuntimeState::Damaged;
    }
    return ownFolder(info, uid) && folderIsAsUnpacked(folder, uid) ? RuntimeState::Complete
                                                                   : RuntimeState::Damaged;
}

bool runtimeIsComplete(const std::string& folder, uid_t uid) {
    return runtimeState(folder, uid) == RuntimeState::Complete;
}

PreparedRuntime prepareRuntime(const std::vector<std::string>& bases, uid_t uid,
                               const Bundle& bundle) {
    PreparedRuntime result;
    const std::string key = keyText(bundle.key);
    std::optional<ByteSet> archive;
    for (const std::string& base : bases) {
        // Reasons from every rejected or failed base are joined with "; ", so a caller that gets
        // no runtime sees each base's reason.
        if (const std::string why = claimFolder(base, uid); !why.empty()) {
            result.problem += (result.problem.empty() ? "" : "; ") + base + ": " + why;
            continue;
        }
        const std::string folder = base + "/" + key;
        // When the folder is recent enough, utimensat with null times sets it to now.
        if (runtimeIsComplete(folder, uid)) {
            struct stat info;
            // Keep a folder in use from looking unused to the clean-up.
            if (::lstat(folder.c_str(), &info) == 0 && info.st_mtime < std::time(nullptr) - kDay) {
                ::utimensat(AT_FDCWD, folder.c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
            }
            result.folder = folder;
            return result;
        }
        // The bundle is decompressed at most once, and only when some base needs unpacking. A
        // damaged bundle ends the search because every base would fail the same way.
        if (!archive) {
            std::string problem;
            archive = openBundle(bundle, problem);
            if (!archive) {
                result.problem = problem;
                result.bundleDamaged = true;
                return result;
            }
        }
        // Another run may have finished unpacking meanwhile. A folder seen
        // and found incomplete in one look is damaged, and is moved aside.
        const RuntimeState state = runtimeState(folder, uid);
        if (state == RuntimeState::Complete) {
            result.folder = folder;
            return result;
        }
        // Retiring clears the name so unpackInto's rename can land. An Absent folder needs
        // nothing.
        if (state == RuntimeState::Damaged) retire(folder);
        std::string why = unpackInto(folder, *archive);
        // The result is checked again because a concurrent run may have won the rename with its
        // own folder.
        if (why.empty() && !runtimeIsComplete(folder, uid))
            why = "the unpacked runtime is incomplete";
        if (why.empty()) {
            // Clean-up runs only after a successful unpack and spares this key's folder.
            removeOldFolders(base, key);
            result.folder = folder;
            return result;
        }
        result.problem += (result.problem.empty() ? "" : "; ") + base + ": " + why;
    }
    return result;
}

// Depth-first with FTW_PHYS, so children go before their folder and links are removed rather than
// followed. Up to 16 descriptors stay open during the walk.
void removeTree(const std::string& path) {
    ::nftw(path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace quillet

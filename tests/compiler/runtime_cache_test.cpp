/*
 * Tests the runtime bundle and its cache on disk. A bundle built from sample files is read, opened
 * and unpacked to check round trips, refusal of damaged bytes and refusal of paths that leave the
 * folder. cacheBases turns environment values into the list of candidate base folders.
 * prepareRuntime unpacks into a key-named folder under the first usable base, reuses it on later
 * calls, passes over unsafe bases and prunes leftovers. The checked-marks store remembers file
 * identities only up to a bound.
 */
#include "compiler/runtime_cache.h"

#include "compiler/cache_places.h"
#include "compiler/checked_marks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>

#include "process.h"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using testing::readText;
using testing::TempFolder;
using testing::writeText;

ByteSet bytesOf(const std::string& text) {
    return ByteSet(text.begin(), text.end());
}

// Three files with two modes, a nested path and a larger body, so that unpacking can be checked
// for modes, folders and content.
std::vector<BundleFile> sampleFiles() {
    return {{"runtime", 0755, bytesOf("#!/bin/sh\necho hi\n")},
            {"lib/libx.so.1", 0644, bytesOf(std::string(5000, 'x'))},
            {"zoneinfo/Asia/Shanghai", 0644, bytesOf("TZif")}};
}

ByteSet sampleBundle() {
    return makeBundle(packArchive(sampleFiles()), 3);
}

// Collects every file forEachFile yields into a map keyed by path. The callback returns true to go
// on. A failure is reported through EXPECT with the problem text, and the map keeps what came
// before it.
std::map<std::string, std::string> unpacked(const ByteSet& archive) {
    std::map<std::string, std::string> files;
    std::string problem;
    const bool ok = forEachFile(
        archive,
        [&](std::string_view path, std::uint32_t, std::span<const std::uint8_t> data) {
            files[std::string(path)] = std::string(data.begin(), data.end());
            return true;
        },
        problem);
    EXPECT_TRUE(ok) << problem;
    return files;
}

TEST(RuntimeBundle, RoundTripsItsFilesAndRefusesDamage) {
    const ByteSet bytes = sampleBundle();
    const auto bundle = readBundle(bytes);
    ASSERT_TRUE(bundle);
    std::string problem;
    const auto archive = openBundle(*bundle, problem);
    ASSERT_TRUE(archive) << problem;
    const auto files = unpacked(*archive);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files.at("lib/libx.so.1"), std::string(5000, 'x'));
    // The key's text has 32 characters; it is the name of the cache folder checked in
    // UnpacksOnceThenUsesTheFolder.
    EXPECT_EQ(keyText(bundle->key).size(), 32u);

    // One bit is flipped at three places: early in the header, just past it, and near the end.
    // readBundle still accepts each result, so the damage must be caught by openBundle.
    for (std::size_t at : {std::size_t(10), kBundleHeaderSize + 6, bytes.size() - 2}) {
        ByteSet damaged = bytes;
        damaged[at] ^= 0x10;
        const auto broken = readBundle(damaged);
        ASSERT_TRUE(broken);
        EXPECT_FALSE(openBundle(*broken, problem)) << "byte " << at;
    }
    // Six bytes are too few for readBundle to accept as a bundle.
    EXPECT_FALSE(readBundle(bytesOf("QLTRUN")));
}

TEST(RuntimeBundle, PathsThatCouldLeaveTheFolderAreRefused) {
    // "a..b" is one ordinary name, not a parent step. Refused are an empty path, absolute paths,
    // ".." steps, empty components, "." components and a trailing slash.
    for (const char* path : {"runtime", "lib/libc.so.6", "zoneinfo/Etc/GMT+1", "a..b/c"}) {
        EXPECT_TRUE(isSafeRelativePath(path)) << path;
    }
    for (const char* path : {"", "/etc/passwd", "../x", "lib/../../x", "a//b", "./a", "a/", "."}) {
        EXPECT_FALSE(isSafeRelativePath(path)) << path;
    }
    std::string problem;
    // forEachFile applies the same rule to names inside an archive, and it stops with this problem
    // text.
    const ByteSet evil = packArchive({{"lib/../../evil", 0644, bytesOf("x")}});
    EXPECT_FALSE(forEachFile(
        evil, [](std::string_view, std::uint32_t, std::span<const std::uint8_t>) { return true; },
        problem));
    EXPECT_EQ(problem, "the runtime's archive names a file outside its folder");
    // An archive cut short by one byte must also fail.
    ByteSet cut = packArchive(sampleFiles());
    cut.pop_back();
    EXPECT_FALSE(forEachFile(
        cut, [](std::string_view, std::uint32_t, std::span<const std::uint8_t>) { return true; },
        problem));
}

TEST(CacheBases, FollowTheEnvironment) {
    struct Case {
        CacheEnvironment environment;
        std::vector<std::string> bases;
    };
    // The first value gives <v>/quillet, the second <v>/.cache/quillet, and the third
    // <v>/quillet-<n>, followed by the /tmp and /dev/shm fallbacks. A relative first value is
    // dropped. A third value of "/tmp" yields /tmp/quillet-5 only once. Empty values leave only
    // the two fallbacks.
    const std::vector<Case> cases = {
        {{"/x/cache", "/home/u", "/var/t", 7},
         {"/x/cache/quillet", "/home/u/.cache/quillet", "/var/t/quillet-7", "/tmp/quillet-7",
          "/dev/shm/quillet-7"}},
        {{"", "", "", 0}, {"/tmp/quillet-0", "/dev/shm/quillet-0"}},
        {{"relative", "/h", "/tmp", 5},
         {"/h/.cache/quillet", "/tmp/quillet-5", "/dev/shm/quillet-5"}},
    };
    for (const Case& c : cases) EXPECT_EQ(cacheBases(c.environment), c.bases);
}

class RuntimeCache : public ::testing::Test {
  protected:
    // prepare reads the stored bundle again on each call and passes the effective uid as the owner
    // the bases must have.
    std::string base(const std::string& name) const { return root_.path() + "/" + name; }
    PreparedRuntime prepare(const std::vector<std::string>& bases) const {
        return prepareRuntime(bases, ::geteuid(), *readBundle(bundle_));
    }
    std::string key() const { return keyText(readBundle(bundle_)->key); }

    TempFolder root_;
    ByteSet bundle_ = sampleBundle();
};

TEST_F(RuntimeCache, UnpacksOnceThenUsesTheFolder) {
    // The first call unpacks into <base>/<key>, keeps the 0755 mode from the archive, and leaves
    // the base at 0700.
    const PreparedRuntime first = prepare({base("cache")});
    ASSERT_EQ(first.problem, "");
    EXPECT_EQ(first.folder, base("cache") + "/" + key());
    EXPECT_EQ(readText(first.folder + "/runtime"), "#!/bin/sh\necho hi\n");
    EXPECT_EQ(fs::status(first.folder + "/runtime").permissions() & fs::perms::all,
              fs::perms(0755));
    EXPECT_EQ(fs::status(base("cache")).permissions() & fs::perms::all, fs::perms(0700));
    EXPECT_TRUE(runtimeIsComplete(first.folder, ::geteuid()));
    // The same inode after the second prepare shows the existing file was used rather than written
    // again.
    struct stat before, after;
    ::stat((first.folder + "/lib/libx.so.1").c_str(), &before);
    EXPECT_EQ(prepare({base("cache")}).folder, first.folder);
    ::stat((first.folder + "/lib/libx.so.1").c_str(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino) << "not unpacked again";
}

TEST_F(RuntimeCache, UnsafeBasesArePassedOverForTheNext) {
    // Sets up one base of each unsafe kind. Each must be refused with its reason and passed over
    // for "good".
    fs::create_directory(base("target"));
    fs::create_directory_symlink(base("target"), base("link"));
    writeText(base("file"), "x");
    fs::create_directory(base("open"));
    fs::permissions(base("open"), fs::perms(0777));
    std::map<std::string, std::string> refused = {
        {"link", "it is a link"}, {"file", "it is no folder"}, {"open", "others may write to it"}};
    // Giving a folder to another owner needs chown, so that case runs only as root.
    if (::geteuid() == 0) {
        fs::create_directory(base("foreign"));
        ASSERT_EQ(::chown(base("foreign").c_str(), 65534, 65534), 0);
        refused["foreign"] = "it belongs to another user";
    }
    for (const auto& [name, reason] : refused) {
        EXPECT_EQ(claimFolder(base(name), ::geteuid()), reason) << name;
        const PreparedRuntime prepared = prepare({base(name), base("good")});
        EXPECT_EQ(prepared.folder, base("good") + "/" + key()) << name;
    }
    // The link's target stays empty, so nothing was unpacked through the link.
    EXPECT_TRUE(fs::is_empty(base("target")));
    // With no usable base, folder is empty, and problem joins each "base: reason" with "; " in the
    // order tried.
    const PreparedRuntime none = prepare({base("link"), base("file")});
    EXPECT_EQ(none.folder, "");
    EXPECT_EQ(none.problem, base("link") + ": it is a link; " + base("file") + ": it is no folder");
}

// Sets both the access and modification times to now minus the given seconds.
void age(const std::string& path, time_t seconds) {
    const struct timespec times[2] = {{std::time(nullptr) - seconds, 0},
                                      {std::time(nullptr) - seconds, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// After prepare, the 40-day-old 32-character folder and the two-hour-old ".tmp-old" and
// ".stale-old" folders are gone. The fresh 32-character folder, ".tmp-new" and "notes", though 400
// days old, remain along with the new key folder.
TEST_F(RuntimeCache, UnpackingRemovesUnusedVersionsAndLeftovers) {
    const std::string cache = base("cache");
    const std::string other = std::string(32, 'a');
    for (const std::string& name :
         {other, std::string(32, 'b'), key() + ".tmp-old", key() + ".tmp-new", key() + ".stale-old",
          std::string("notes")}) {
        fs::create_directories(cache + "/" + name + "/sub");
    }
    ::chmod(cache.c_str(), 0700);
    age(cache + "/" + other, 40 * 24 * 3600);
    age(cache + "/" + key() + ".tmp-old", 2 * 3600);
    age(cache + "/" + key() + ".stale-old", 2 * 3600);
    age(cache + "/notes", 400 * 24 * 3600);
    ASSERT_NE(prepare({cache}).folder, "");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(cache)) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    std::vector<std::string> kept = {key(), key() + ".tmp-new", "notes", std::string(32, 'b')};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(left, kept);
}

TEST_F(RuntimeCache, CheckedFilesAreRememberedWithinABound) {
    const std::string folder = prepare({base("cache")}).folder;
    ASSERT_NE(folder, "");
    struct stat info;
    ::stat(folder.c_str(), &info);
    // Seventy identities differing only in inode are marked, more than the store keeps. The last
    // one is still known, but the first was cleared, and "checked" holds at most 64 entries.
    for (int i = 0; i < 70; ++i) {
        info.st_ino = ino_t(1000 + i);
        markChecked(folder, fileIdentity(info));
    }
    EXPECT_TRUE(wasChecked(folder, fileIdentity(info)));
    info.st_ino = 1000;
    EXPECT_FALSE(wasChecked(folder, fileIdentity(info))) << "cleared once the bound was reached";
    EXPECT_LE(std::distance(fs::directory_iterator(folder + "/checked"), {}), 64);
    // A changed ctime alone makes the identity unknown, so a changed file is checked again.
    info.st_ctim.tv_nsec += 1;  // the file was changed
    EXPECT_FALSE(wasChecked(folder, fileIdentity(info)));
}

}  // namespace
}  // namespace quillet

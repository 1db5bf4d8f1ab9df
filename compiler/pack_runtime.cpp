// Build tool: packs the files a standalone executable carries into the
// compressed runtime bundle.
//
//   quillet_pack_runtime LIST OUT [--rewrite FILE OLD NEW]...
//
// LIST holds one "DEST<TAB>SOURCE" line per file. --rewrite replaces every
// OLD by NEW of the same length in the packed copy of FILE (a DEST, or the
// same file as a SOURCE, links followed), and fails when FILE is not packed
// or holds no OLD.

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "compiler/runtime_bundle.h"

namespace {

// One --rewrite request. `used` records that some listed file matched and held `from`; it is
// checked only after the whole list is read.
struct Rewrite {
    std::string file, from, to;
    bool used = false;
};

// Returns the path unchanged when it cannot be resolved, for example when the file does not exist.
std::string realPath(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    const std::string out = resolved ? resolved : path;
    std::free(resolved);
    return out;
}

bool fail(const std::string& message) {
    std::fprintf(stderr, "quillet_pack_runtime: %s\n", message.c_str());
    return false;
}

bool readFile(const std::string& path, quillet::ByteSet& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

// Searches a string copy but writes into `data` at the same offsets. That works only because main
// requires `to` to be as long as `from`. The search resumes after each match, so matches never
// overlap: "aaa" searched for "aa" is replaced once.
std::size_t replaceAll(quillet::ByteSet& data, const std::string& from, const std::string& to) {
    std::size_t count = 0;
    std::string text(data.begin(), data.end());
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        std::copy(to.begin(), to.end(), data.begin() + std::ptrdiff_t(at));
        at += from.size();
        ++count;
    }
    return count;
}

bool loadList(const std::string& listPath, std::vector<Rewrite>& rewrites,
              std::vector<quillet::BundleFile>& files) {
    std::ifstream list(listPath);
    if (!list) return fail("cannot read " + listPath);
    for (std::string line; std::getline(list, line);) {
        if (line.empty()) continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) return fail("no tab in line: " + line);
        quillet::BundleFile file;
        file.path = line.substr(0, tab);
        const std::string source = line.substr(tab + 1);
        struct stat info;
        if (!quillet::isSafeRelativePath(file.path)) return fail("bad path " + file.path);
        if (::stat(source.c_str(), &info) != 0 || !readFile(source, file.data)) {
            return fail("cannot read " + source);
        }
        // An owner-execute bit gives 0755, anything else gives 0644; all other permission bits are
        // dropped.
        file.mode = (info.st_mode & 0100) ? 0755 : 0644;
        for (Rewrite& r : rewrites) {
            // A rewrite applies when FILE equals the DEST as written or the resolved SOURCE. main
            // resolves absolute FILE arguments, so both sides compare as real paths.
            if (r.file != file.path && r.file != realPath(source)) continue;
            if (replaceAll(file.data, r.from, r.to) == 0)
                return fail("no " + r.from + " in " + source);
            r.used = true;
        }
        files.push_back(std::move(file));
    }
    // A rewrite that matched no line is an error, so a misspelt FILE is not silently ignored.
    for (const Rewrite& r : rewrites) {
        if (!r.used) return fail(r.file + " is not packed, so it cannot be rewritten");
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s LIST OUT [--rewrite PATH OLD NEW]...\n", argv[0]);
        return 2;
    }
    std::vector<Rewrite> rewrites;
    // Arguments after OUT come in groups of four (--rewrite FILE OLD NEW); with argc 7 there is
    // one group, at i=3, which needs argv[6].
    for (int i = 3; i < argc; i += 4) {
        if (std::string(argv[i]) != "--rewrite" || i + 3 >= argc) {
            fail("bad arguments after the output file");
            return 2;
        }
        const std::string target = argv[i + 1];
        // Only absolute targets are resolved; relative ones must equal a DEST exactly.
        Rewrite r{target[0] == '/' ? realPath(target) : target, argv[i + 2], argv[i + 3]};
        if (r.from.size() != r.to.size()) {
            fail("a rewrite must keep the length: " + r.from + " / " + r.to);
            return 2;
        }
        rewrites.push_back(r);
    }
    std::vector<quillet::BundleFile> files;
    if (!loadList(argv[1], rewrites, files)) return 1;
    const quillet::ByteSet archive = quillet::packArchive(files);
    const quillet::ByteSet bundle = quillet::makeBundle(archive, 19);
    // fail always returns false, so this branch exits with status 1.
    if (bundle.empty()) return fail("compression failed") ? 0 : 1;
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bundle.data()), std::streamsize(bundle.size()));
    if (!out.flush()) return fail(std::string("cannot write ") + argv[2]) ? 0 : 1;
    std::printf("runtime bundle: %zu files, %zu bytes, compressed to %zu\n", files.size(),
                archive.size(), bundle.size());
    return 0;
}

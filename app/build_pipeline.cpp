/*
 * Prepares the files of one build in the project's Debug folder, cleans them up afterwards and
 * judges the result. beginBuild checks the folder and the file name, removes the old executable,
 * and writes the script, the compiler image as c.exe and the batch file c.bat through a
 * FolderHandle that refuses links; it returns the batch path. endBuild records the run, removes
 * c.bat and c.exe, and decides whether an executable was written. buildProject runs a caller's
 * RunBatch between the two. Messages are appended to report.messages in the order they arise.
 */
#include "app/build_pipeline.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "app/batch_file.h"
#include "app/safe_file.h"
#include "text/encoding.h"

namespace quillet {
namespace {

std::string onDisk(const Text& path) {
    // Folder and names arrive as Text and pass through ansiToUtf8 and bytesToText to the spelling
    // used on disk.
    return bytesToText(ansiToUtf8(path));
}

std::span<const std::uint8_t> bytesOf(const Text& text) {
    // A view over the text's bytes: the text must outlive the span.
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

struct Say {
    BuildReport& report;
    void say(const std::string& line) { report.messages.push_back(line); }
};

bool holdsLineBreak(const Text& text) {
    // The length 3 keeps NUL in the set; a constructor from the bare literal would stop at the
    // NUL.
    return text.find_first_of(std::string("\r\n\0", 3)) != Text::npos;
}

// The files of one build, all in the project's Debug folder, held open so
// that nothing is written or deleted anywhere else.
class Build {
  public:
    // The folder is opened here, with links refused; open() only reports the outcome.
    Build(BuildReport& report, const Text& debugDir)
        : report_(report),
          debugDir_(debugDir),
          folder_(onDisk(debugDir), FolderHandle::Link::Refuse) {}

    bool open() {
        // No second attempt: a folder that failed in the constructor stays failed.
        if (folder_.isOpen()) return true;
        say("无法使用目录 " + onDisk(debugDir_) + "：" + folder_.error());
        return false;
    }

    bool write(const Text& name, std::span<const std::uint8_t> bytes, mode_t mode) {
        // An empty reason means success.
        const std::string reason = folder_.replaceFile(onDisk(name), bytes, mode);
        if (reason.empty()) return true;
        say("无法写入 " + onDisk(debugDir_ + "/" + name) + "：" + reason);
        return false;
    }

    bool remove(const Text& name) {
        const std::string reason = folder_.removeFile(onDisk(name));
        if (reason.empty()) return true;
        say("无法删除 " + onDisk(debugDir_ + "/" + name) + "：" + reason);
        return false;
    }

    bool holdsRegularFile(const Text& name) const { return folder_.holdsRegularFile(onDisk(name)); }

    void say(const std::string& line) { report_.messages.push_back(line); }

  private:
    BuildReport& report_;
    Text debugDir_;
    FolderHandle folder_;
};

// The project folder above Debug must be a folder of its own, not a link.
bool projectFolderIsReal(const Text& debugDir) {
    const std::string path = onDisk(debugDir);
    const std::size_t slash = path.rfind('/');
    // No slash, or only the root slash as in "/Debug", leaves no parent to check.
    if (slash == std::string::npos || slash == 0) return true;
    struct stat info {};
    // lstat does not follow links, so a symlinked project folder fails S_ISDIR.
    return lstat(path.substr(0, slash).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

Text executableName(const Text& sourceFileName) {
    // Only a last ".php", in any case, is cut: "hello.PHP" gives "hello", "a.txt" stays, "abc"
    // gives stem 0 and stays, ".php" gives "", which is refused below.
    const std::size_t stem = sourceFileName.size() >= 4 ? sourceFileName.size() - 4 : 0;
    Text extension = sourceFileName.substr(stem);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".php" ? sourceFileName.substr(0, stem) : sourceFileName;
}

std::optional<std::string> beginBuild(const BuildInput& input, BuildReport& report) {
    Say build{report};
    // No Debug folder means no project yet.
    if (input.debugDir.empty()) {
        build.say("还没有工程：请先用“文件 → 新建工程”建立工程，再生成。");
        return std::nullopt;
    }
    if (holdsLineBreak(input.debugDir) || holdsLineBreak(input.sourceFileName)) {
        build.say("工程路径或文件名含有换行符，无法生成。");
        return std::nullopt;
    }
    const Text executable = executableName(input.sourceFileName);
    // An empty name, "." or ".." would name the folder or its parent, and a "/" would reach
    // outside it.
    if (executable.empty() || executable == "." || executable == ".." ||
        input.sourceFileName.find('/') != Text::npos) {
        // Every file of the build stays inside the Debug folder.
        build.say("文件名 " + onDisk(input.sourceFileName) + " 不是一个有效的文件名，无法生成。");
        return std::nullopt;
    }
    if (executable == "c.exe" || executable == "c.bat") {
        // The build deletes both when it ends: the executable would go with them.
        build.say("文件名 " + onDisk(input.sourceFileName) +
                  " 会与生成时的临时文件同名，请换一个工程名。");
        return std::nullopt;
    }

    // Checked before the folder is opened.
    if (!projectFolderIsReal(input.debugDir)) {
        build.say("工程目录不存在，或是符号链接：" + onDisk(input.debugDir) + "/..");
        return std::nullopt;
    }
    Build files(report, input.debugDir);
    if (!files.open()) return std::nullopt;
    // A failed build must not leave the previous executable beside the new
    // script, where it would pass for the result.
    if (!files.remove(executable)) return std::nullopt;
    // Script first, then the compiler image as an executable (0755), then the batch file.
    if (!files.write(input.sourceFileName, bytesOf(input.script), 0644)) return std::nullopt;
    if (!files.write("c.exe", input.compilerImage, 0755)) return std::nullopt;
    if (!files.write("c.bat", bytesOf(batchText(input.debugDir, input.sourceFileName)), 0644)) {
        // With no batch file the compiler image is removed; the script stays.
        files.remove("c.exe");
        return std::nullopt;
    }
    // Spelled as on disk, ready for readBatchFile to open.
    return onDisk(input.debugDir + "/c.bat");
}

void endBuild(const BuildInput& input, const BatchRun& run, BuildReport& report) {
    // A new Build opens the folder again; if that fails, open() adds the reason and the temporary
    // files stay.
    Build files(report, input.debugDir);
    const Text executable = executableName(input.sourceFileName);
    report.ran = run.started;
    report.compilerOutput = run.output;
    if (!run.error.empty()) files.say("无法运行编译器：" + run.error);
    if (run.signal != 0) files.say("编译器异常退出（信号 " + std::to_string(run.signal) + "）");

    if (files.open()) {
        files.remove("c.bat");
        files.remove("c.exe");
    }
    report.executablePath = onDisk(input.debugDir + "/" + executable);
    // All four must hold: a compiler exiting 0 without writing the file, or one ended by a signal,
    // gives no executable.
    report.executableWritten =
        run.started && run.exitStatus == 0 && run.signal == 0 && files.holdsRegularFile(executable);
    if (!report.executableWritten) {
        files.say("没有生成可执行文件。");
    } else if (input.replacedChars) {
        files.say("已生成可执行文件，但脚本中 GBK 无法表示的字符已变成“?”：" +
                  report.executablePath);
    } else {
        files.say("已生成可执行文件：" + report.executablePath);
    }
}

BuildReport buildProject(const BuildInput& input, const RunBatch& runBatch) {
    BuildReport report;
    // endBuild runs only when beginBuild gave a batch path, and runBatch gets that path.
    if (const auto batch = beginBuild(input, report)) endBuild(input, runBatch(*batch), report);
    return report;
}

}  // namespace quillet

/*
 * Runs builds and programs as QProcess children on the event loop, one at a time. build and run
 * act only from Idle. startBuild writes the files through beginBuild, reads back the batch file
 * and starts its program. When the child ends, onChildEnded or onChildError turns the result into
 * a BatchRun for finishBuild or finishProgram, chosen by state_. finishBuild records lastGood_
 * once an executable is written, and may start it at once for run. stop sends SIGTERM to the
 * child's process group and arms killTimer_ to send SIGKILL after kStopGraceMs.
 */
#include "app/build_loop.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <cstring>

#include "app/output_panel.h"
#include "app/qt_text.h"

namespace quillet {
namespace {

QString local(const std::string& path) {
    return QString::fromStdString(path);
}

std::filesystem::path scriptPath(const BuildInput& input) {
    // The script's path as the panel names it at the start of its output.
    return fileSystemPath(input.debugDir + "/" + input.sourceFileName);
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link to a regular file counts as one.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

BuildLoop::BuildLoop(OutputPanel& panel, QObject* parent) : QObject(parent), panel_(panel) {
    // Single shot: one SIGKILL per stop, and onChildEnded stops the timer when the child ends
    // first.
    killTimer_.setSingleShot(true);
    killTimer_.setInterval(kStopGraceMs);
    connect(&killTimer_, &QTimer::timeout, this, [this] { signalChildren(SIGKILL); });
}

BuildLoop::~BuildLoop() {
    if (!child_) return;
    // Closing the window ends the child at once; a build still cleans up.
    child_->disconnect(this);
    signalChildren(SIGKILL);
    child_->waitForFinished(1000);
    if (state_ == State::Building) {
        BuildReport ignored;
        // An empty BatchRun has started false, so endBuild records no executable but still removes
        // c.bat and c.exe; its messages go to a report that is dropped.
        endBuild(building_, BatchRun{}, ignored);
    }
}

void BuildLoop::setState(State state) {
    // Emits only on a real change.
    if (state_ == state) return;
    state_ = state;
    emit stateChanged(state);
}

bool BuildLoop::upToDate(const BuildInput& input) const {
    // Any change to the script text, the folder or the file name, a removed executable or a
    // cleared lastGood_ forces a build.
    return lastGood_ && lastGood_->script == input.script &&
           lastGood_->debugDir == input.debugDir &&
           lastGood_->sourceFileName == input.sourceFileName &&
           isRegularFile(lastGood_->executable);
}

void BuildLoop::build(const BuildInput& input) {
    // Ignored while a build or a program is running.
    if (state_ == State::Idle) startBuild(input, false);
}

void BuildLoop::run(const BuildInput& input) {
    if (state_ != State::Idle) return;
    if (!upToDate(input)) {
        startBuild(input, true);
        return;
    }
    // Up to date: the build is skipped and the executable runs in the Debug folder.
    panel_.begin(scriptPath(input));
    startProgram(lastGood_->executable, fileSystemPath(input.debugDir));
}

void BuildLoop::startBuild(const BuildInput& input, bool thenRun) {
    // building_ is kept for finishBuild and the destructor.
    building_ = input;
    report_ = BuildReport{};
    runAfterBuild_ = thenRun;
    stopping_ = false;
    // Cleared before building, so a failed or stopped build leaves nothing that passes for up to
    // date.
    lastGood_.reset();
    panel_.begin(scriptPath(input));
    panel_.note(QStringLiteral("生成 %1").arg(fromText(input.sourceFileName)));
    setState(State::Building);

    // nullopt means beginBuild refused or could not write, with its reasons in report_; no child
    // is started.
    const auto batch = beginBuild(building_, report_);
    if (!batch) {
        showReport(0);
        setState(State::Idle);
        // An empty list: the refusal names no script lines.
        emit buildFailed({});
        return;
    }
    // The batch file just written is read back and its program started directly, without a shell.
    BatchCommand command = readBatchFile(*batch);
    if (!command.error.empty()) {
        BatchRun run;
        run.error = command.error;
        finishBuild(run);
        return;
    }
    const std::string program = batchProgram(command);
    // batchProgram has used args[0] already; QProcess takes the program apart from its arguments.
    command.args.erase(command.args.begin());
    start(program, command.args, command.dir);
}

void BuildLoop::finishBuild(const BatchRun& run) {
    // Messages before endBuild were shown already or are none, so showReport(shown) shows only
    // those endBuild adds.
    const std::size_t shown = report_.messages.size();
    endBuild(building_, run, report_);
    if (stopping_) panel_.note(QStringLiteral("已停止。"), OutputPanel::Note::Problem);
    showReport(shown);
    if (!report_.executableWritten) {
        setState(State::Idle);
        emit buildFailed(panel_.errorLines());
        return;
    }
    // Records the input that made this executable, for upToDate.
    lastGood_ = Built{building_.script, building_.debugDir, building_.sourceFileName,
                      report_.executablePath};
    // stop clears runAfterBuild_, and the stopping_ check also keeps a stopped build from running.
    if (runAfterBuild_ && !stopping_) {
        startProgram(report_.executablePath, fileSystemPath(building_.debugDir));
        return;
    }
    setState(State::Idle);
}

void BuildLoop::showReport(std::size_t from) {
    // Info only for a written executable with no replaced characters; otherwise every message, the
    // success line included, shows as a problem.
    const auto kind = report_.executableWritten && !building_.replacedChars
                          ? OutputPanel::Note::Info
                          : OutputPanel::Note::Problem;
    for (std::size_t i = from; i < report_.messages.size(); ++i)
        panel_.note(QString::fromStdString(report_.messages[i]), kind);
}

void BuildLoop::startProgram(const std::string& executable, const std::string& folder) {
    // A new child starts with no stop pending.
    stopping_ = false;
    panel_.note(QStringLiteral("运行 %1").arg(local(executable)));
    setState(State::Running);
    start(executable, {}, folder);
}

void BuildLoop::finishProgram(const BatchRun& run) {
    using Note = OutputPanel::Note;
    if (stopping_) panel_.note(QStringLiteral("已停止。"), Note::Problem);
    if (!run.started) {
        panel_.note(QStringLiteral("无法运行程序：%1").arg(local(run.error)), Note::Problem);
    } else if (run.signal != 0) {
        panel_.note(QStringLiteral("进程已被信号 %1（%2）结束")
                        .arg(run.signal)
                        .arg(QString::fromLocal8Bit(strsignal(run.signal))),
                    Note::Problem);
    } else {
        panel_.note(QStringLiteral("进程已结束，退出代码 %1").arg(run.exitStatus),
                    run.exitStatus == 0 ? Note::Info : Note::Problem);
    }
    setState(State::Idle);
}

void BuildLoop::start(const std::string& program, const std::vector<std::string>& args,
                      const std::string& folder) {
    // Assigning replaces child_; releaseChild has already nulled it after the last child ended.
    child_ = std::make_unique<QProcess>();
    QProcess& child = *child_;
    const QDir dir(local(folder));
    // The program is resolved against the folder: "./c.exe" in "/p/Debug" becomes
    // "/p/Debug/c.exe"; an absolute path stays, and cleanPath drops "./".
    child.setProgram(QDir::cleanPath(dir.absoluteFilePath(local(program))));
    QStringList arguments;
    for (const std::string& arg : args) arguments << local(arg);
    child.setArguments(arguments);
    child.setWorkingDirectory(dir.absolutePath());
    child.setStandardInputFile(QProcess::nullDevice());  // a read gets end of file
    // A group of its own, so that stopping also reaches what it started.
    child.setChildProcessModifier([] { ::setpgid(0, 0); });

    // The lambdas capture child by reference; releaseChild disconnects them before the object is
    // deleted.
    connect(&child, &QProcess::readyReadStandardOutput, this, [this, &child] {
        panel_.append(OutputPanel::Stream::Out, child.readAllStandardOutput().toStdString());
    });
    connect(&child, &QProcess::readyReadStandardError, this, [this, &child] {
        panel_.append(OutputPanel::Stream::Err, child.readAllStandardError().toStdString());
    });
    connect(&child, &QProcess::finished, this, &BuildLoop::onChildEnded);
    connect(&child, &QProcess::errorOccurred, this, &BuildLoop::onChildError);
    child.start();
}

void BuildLoop::onChildEnded(int code, QProcess::ExitStatus status) {
    // Stopped here, so a pending SIGKILL cannot reach a later child.
    killTimer_.stop();
    // Output still buffered at the end is read before the child is released.
    panel_.append(OutputPanel::Stream::Out, child_->readAllStandardOutput().toStdString());
    panel_.append(OutputPanel::Stream::Err, child_->readAllStandardError().toStdString());
    panel_.endStreams();
    BatchRun run;
    run.started = true;
    if (status == QProcess::NormalExit) {
        run.exitStatus = code;
    } else {
        run.signal = code;  // on a crash Qt reports the signal as the code
    }
    // Released before finishing, because finishBuild may start the program, which needs child_
    // free.
    releaseChild();
    if (state_ == State::Building) {
        finishBuild(run);
    } else {
        finishProgram(run);
    }
}

void BuildLoop::onChildError(QProcess::ProcessError error) {
    // Every other error ends in finished() as well.
    if (error != QProcess::FailedToStart) return;
    BatchRun run;
    // The message is taken while child_ is still there to ask.
    run.error = child_->program().toStdString() + ": " + child_->errorString().toStdString();
    releaseChild();
    if (state_ == State::Building) {
        finishBuild(run);
    } else {
        finishProgram(run);
    }
}

void BuildLoop::releaseChild() {
    // It is still sending the signal that brought us here: delete it later,
    // and hear nothing more from it.
    child_->disconnect(this);
    // release() empties child_ at once, so start can make the next child while the old one awaits
    // deletion.
    child_.release()->deleteLater();
}

void BuildLoop::stop() {
    // A second stop during the grace period does nothing.
    if (!child_ || stopping_) return;
    stopping_ = true;
    // A stopped build must not go on to run the program.
    runAfterBuild_ = false;
    signalChildren(SIGTERM);
    killTimer_.start();
}

void BuildLoop::signalChildren(int signal) {
    if (!child_) return;
    const qint64 pid = child_->processId();
    if (pid <= 0) return;
    // A negative pid reaches the whole group that setpgid made; if that fails, the child alone
    // gets the signal.
    if (::kill(static_cast<pid_t>(-pid), signal) != 0) ::kill(static_cast<pid_t>(pid), signal);
}

}  // namespace quillet

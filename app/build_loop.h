#pragma once

#include <QList>
#include <QObject>
#include <QProcess>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>

#include "app/batch_runner.h"
#include "app/build_pipeline.h"

namespace quillet {

class OutputPanel;

// "生成" and "运行": the compiler and then the program run as children of
// the event loop, never waited for, with their output streaming into the
// panel. One child at a time.
class BuildLoop : public QObject {
    Q_OBJECT

  public:
    enum class State { Idle, Building, Running };
    static constexpr int kStopGraceMs = 2000;  // from SIGTERM to SIGKILL

    explicit BuildLoop(OutputPanel& panel, QObject* parent = nullptr);
    ~BuildLoop() override;

    // Writes the files, runs the compiler and cleans up, as "生成" does.
    void build(const BuildInput& input);
    // Runs the executable in its Debug folder, building it first when the
    // script or the project changed since the last good build.
    void run(const BuildInput& input);
    // Ends the compiler or the program: SIGTERM, then SIGKILL.
    void stop();

    State state() const { return state_; }
    // The last good build made this input's executable, and it is still there.
    bool upToDate(const BuildInput& input) const;

  signals:
    void stateChanged(quillet::BuildLoop::State state);
    // A build ended without an executable; the script lines its errors name.
    void buildFailed(const QList<int>& errorLines);

  private:
    struct Built {
        Text script, debugDir, sourceFileName;
        std::string executable;  // as the file system spells it
    };

    void startBuild(const BuildInput& input, bool thenRun);
    void finishBuild(const BatchRun& run);
    void startProgram(const std::string& executable, const std::string& folder);
    void finishProgram(const BatchRun& run);
    void start(const std::string& program, const std::vector<std::string>& args,
               const std::string& folder);
    void onChildEnded(int code, QProcess::ExitStatus status);
    void onChildError(QProcess::ProcessError error);
    void showReport(std::size_t from);
    void releaseChild();
    void signalChildren(int signal);
    void setState(State state);

    OutputPanel& panel_;
    State state_ = State::Idle;
    std::unique_ptr<QProcess> child_;
    QTimer killTimer_;
    bool stopping_ = false;
    bool runAfterBuild_ = false;
    BuildInput building_;
    BuildReport report_;
    std::optional<Built> lastGood_;
};

}  // namespace quillet

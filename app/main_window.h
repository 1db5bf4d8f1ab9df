#pragma once

#include <QMainWindow>

#include <memory>

#include "app/build_loop.h"
#include "app/error_lines.h"
#include "ui_main_window.h"

namespace quillet {

// The start-up window: project tree, code box, debug output and the menu.
class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit MainWindow(QWidget* parent = nullptr);

    const Ui::MainWindow& controls() const { return ui; }
    const BuildLoop& buildLoop() const { return *buildLoop_; }
    const ErrorLines& errorLines() const { return *errorLines_; }

    void layoutMainWindow();
    void onCodeBoxUpdate();
    void onNewProjectMenu();
    void onBuildMenu();
    void onRunMenu();
    void onSettingsMenu();
    void onAboutMenu();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void onMainWindowCreated();
    BuildInput buildInput() const;

    Ui::MainWindow ui;
    std::unique_ptr<ErrorLines> errorLines_;
    std::unique_ptr<BuildLoop> buildLoop_;
};

}  // namespace quillet

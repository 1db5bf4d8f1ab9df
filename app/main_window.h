/*
 * Declares the main window. It owns the editing helpers, the document file and the build loop
 * through unique pointers and exposes them by reference.
 */
#pragma once

#include <QMainWindow>

#include <memory>
#include <optional>

#include "app/auto_indent.h"
#include "app/brace_highlight.h"
#include "app/build_loop.h"
#include "app/caret_status.h"
#include "app/document_file.h"
#include "app/error_lines.h"
#include "app/find_window.h"
#include "app/line_number_margin.h"
#include "ui_main_window.h"

namespace quillet {

// The start-up window: project tree, code box, debug output and the menu.
class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit MainWindow(QWidget* parent = nullptr);

    const Ui::MainWindow& controls() const { return ui; }
    // Each accessor dereferences a pointer that the constructor fills, so the accessors hold from
    // construction on.
    const BuildLoop& buildLoop() const { return *buildLoop_; }
    const ErrorLines& errorLines() const { return *errorLines_; }
    FindWindow& findWindow() { return *findWindow_; }
    const CaretStatus& caretStatus() const { return *caretStatus_; }
    DocumentFile& document() { return *document_; }

    void layoutMainWindow();
    void onCodeBoxUpdate();
    void onNewProjectMenu();
    void onBuildMenu();
    void onRunMenu();
    void onSettingsMenu();
    void onAboutMenu();
    void onGoToLineMenu();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void onMainWindowCreated();
    void setUpEditing();
    std::optional<BuildInput> buildInput();
    void showProject();
    void takeProjectOf(const QString& scriptPath);

    Ui::MainWindow ui;
    // These pointers are filled in the constructor body in its own order, not in declaration
    // order; only their destruction follows the declaration order.
    std::unique_ptr<ErrorLines> errorLines_;
    std::unique_ptr<BuildLoop> buildLoop_;
    std::unique_ptr<FindWindow> findWindow_;
    std::unique_ptr<AutoIndent> autoIndent_;
    std::unique_ptr<BraceHighlight> braceHighlight_;
    std::unique_ptr<LineNumberMargin> lineNumberMargin_;
    std::unique_ptr<CaretStatus> caretStatus_;
    // Declared last, document_ is destroyed first, before the helpers that hold the same box.
    std::unique_ptr<DocumentFile> document_;
};

}  // namespace quillet

/*
 * Builds the main window: it lays out the code box, project tree and output tabs, creates the
 * helpers for editing, the document file and the build loop, and wires the menu actions and
 * signals to them. Closing, session end and a new project each pass through
 * DocumentFile::askToSave first, so unsaved text is offered for saving before it can be lost.
 * Building goes through buildInput, which converts the box to GBK bytes and asks before characters
 * are replaced or a saved script is emptied. The build loop's state then drives the menu captions
 * and the error marks.
 */
#include "app/main_window.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QSessionManager>

#include "app/about_window.h"
#include "app/edit_actions.h"
#include "app/globals.h"
#include "app/go_to_line.h"
#include "app/main_actions.h"
#include "app/new_project_window.h"
#include "app/output_panel.h"
#include "app/project_rules.h"
#include "app/qt_text.h"
#include "app/questions.h"
#include "app/settings_window.h"
#include "app/widget_geometry.h"
#include "editor/main_window_look.h"
#include "resources/compiler_image.h"

namespace quillet {

namespace {

constexpr int kLineNumberMargin = 1;  // where the editor's set-up puts the line numbers

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    ui.setupUi(this);
    placeWindow(*this, {50, 50}, {660, 398});
    setUpMainActions(ui);
    errorLines_ = std::make_unique<ErrorLines>(*ui.代码编辑框1);
    buildLoop_ = std::make_unique<BuildLoop>(*ui.编辑框_调试输出);
    document_ = std::make_unique<DocumentFile>(*ui.代码编辑框1, *this);

    connect(ui.菜单项_新建工程, &QAction::triggered, this, &MainWindow::onNewProjectMenu);
    connect(ui.菜单项_打开, &QAction::triggered, document_.get(), &DocumentFile::onOpenMenu);
    connect(ui.菜单项_保存, &QAction::triggered, document_.get(), &DocumentFile::onSaveMenu);
    connect(ui.菜单项_退出, &QAction::triggered, this, &QWidget::close);
    connect(document_.get(), &DocumentFile::scriptOfProject, this, &MainWindow::takeProjectOf);
    connect(ui.代码编辑框1, &CodeStyleEdit::zeroBytesLeftOut, this, [this](int count) {
        tell(*this, QStringLiteral("粘贴的文本中有 %1 个 NUL 字符（\\0）。"
                                   "编辑框不能保存它们，已将它们删去，其余文本都已粘贴。")
                        .arg(count));
    });
    // The question is asked only for a modified document, and only when the session manager allows
    // interaction. The session is released after the answer, and it is cancelled when askToSave
    // returns false.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& session) {
        // The session is ending: the same question as closing the window.
        if (!document_->isModified()) return;
        if (!session.allowsInteraction()) return;
        const bool goOn = document_->askToSave();
        session.release();
        if (!goOn) session.cancel();
    });
    connect(ui.菜单项_生成, &QAction::triggered, this, &MainWindow::onBuildMenu);
    connect(ui.菜单项_运行, &QAction::triggered, this, &MainWindow::onRunMenu);
    connect(ui.菜单项_配置, &QAction::triggered, this, &MainWindow::onSettingsMenu);
    connect(ui.菜单项_关于, &QAction::triggered, this, &MainWindow::onAboutMenu);
    connect(ui.菜单项_转到行, &QAction::triggered, this, &MainWindow::onGoToLineMenu);
    connect(ui.代码编辑框1, &CodeStyleEdit::updated, this, &MainWindow::onCodeBoxUpdate);
    connect(ui.编辑框_调试输出, &OutputPanel::lineChosen, errorLines_.get(), &ErrorLines::goTo);
    // Marks from the last build are cleared when a new build starts; any state other than Idle
    // counts as busy for the menu.
    connect(buildLoop_.get(), &BuildLoop::stateChanged, this, [this](BuildLoop::State state) {
        if (state == BuildLoop::State::Building) errorLines_->clearMarks();
        showBuildBusy(ui, state != BuildLoop::State::Idle);
    });
    // The caret jumps to the first reported line; an empty list leaves it where it is.
    connect(buildLoop_.get(), &BuildLoop::buildFailed, this, [this](const QList<int>& lines) {
        errorLines_->mark(lines);
        if (!lines.isEmpty()) errorLines_->goTo(lines.first());
    });

    onMainWindowCreated();
}

void MainWindow::onMainWindowCreated() {
    CodeStyleEdit& box = *ui.代码编辑框1;
    // editor is handed to the box as it is, possibly null. attach only runs when there is an
    // editor, and it is passed this window's address as an integer handle.
    box.reportTo(editor.get());
    if (editor) {
        editor->attach(reinterpret_cast<std::intptr_t>(this), box.boxId(),
                       mainWindowLook::kStyle1SizeIncrease, mainWindowLook::fontName(),
                       mainWindowLook::kFontSize);
    }
    setUpEditing();
}

// What every editor has beyond the colouring: find, indentation, braces, the
// margin that fits its numbers, the caret's place in the status bar.
void MainWindow::setUpEditing() {
    CodeStyleEdit& box = *ui.代码编辑框1;
    connectEditActions(ui, *this, box);
    findWindow_ = std::make_unique<FindWindow>(box, this);
    connect(ui.菜单项_查找, &QAction::triggered, this, [this] { findWindow_->showFor(false); });
    connect(ui.菜单项_替换, &QAction::triggered, this, [this] { findWindow_->showFor(true); });
    connect(ui.菜单项_查找下一个, &QAction::triggered, this,
            [this] { findWindow_->findAgain(true); });
    connect(ui.菜单项_查找上一个, &QAction::triggered, this,
            [this] { findWindow_->findAgain(false); });
    autoIndent_ = std::make_unique<AutoIndent>(box);
    braceHighlight_ = std::make_unique<BraceHighlight>(box);
    lineNumberMargin_ = std::make_unique<LineNumberMargin>(box, kLineNumberMargin);
    caretStatus_ = std::make_unique<CaretStatus>(box, *statusBar());
    // Opening or saving a file comes with an update of the box.
    connect(&box, &QsciScintillaBase::SCN_UPDATEUI, this, [this] {
        // The label is refreshed on every UI update of the box from the document's current
        // encoding; anything other than UTF-8 shows as GBK.
        caretStatus_->setEncoding(document_->encoding() == ScriptEncoding::Utf8
                                      ? QStringLiteral("UTF-8")
                                      : QStringLiteral("GBK"));
    });
}

void MainWindow::onGoToLineMenu() {
    askAndGoToLine(this, *ui.代码编辑框1);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    layoutMainWindow();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!document_->askToSave()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// Places the widgets from the outer size: the code box sits right of the code tabs, and the bottom
// tabs take the full width, with 50 pixels left below them. For 660 by 398 with bottom tabs 120
// high, the box and tabs are 228 high and the bottom tabs start at y 228.
void MainWindow::layoutMainWindow() {
    const int w = outerSize(*this).width();
    const int h = outerSize(*this).height();
    QWidget& box = *ui.代码编辑框1;
    QWidget& codeTabs = *ui.高级选择夹1;
    QWidget& bottomTabs = *ui.高级选择夹2;

    setLeft(box, codeTabs.width());
    setTop(box, 0);
    setWidth(box, w - codeTabs.width());
    setHeight(box, h - bottomTabs.height() - 50);
    setTop(codeTabs, 0);
    setLeft(codeTabs, 0);
    setHeight(codeTabs, h - (bottomTabs.height() + 50));
    setTop(bottomTabs, h - bottomTabs.height() - 50);
    setLeft(bottomTabs, 0);
    setWidth(bottomTabs, w);
    // The tree is 30 pixels shorter than the tabs it sits in. It reads codeTabs' height, which is
    // set just above, so it must come after that line.
    setHeight(*ui.树型框_代码, codeTabs.height() - 30);
}

void MainWindow::onCodeBoxUpdate() {
    // The box raises its update from inside its paint, where the document
    // must not change: colour right after it instead.
    QMetaObject::invokeMethod(
        this,
        [] {
            if (editor) editor->colourAllLines();
        },
        Qt::QueuedConnection);
}

void MainWindow::onSettingsMenu() {
    SettingsWindow window;
    window.exec();
}

void MainWindow::onAboutMenu() {
    AboutWindow window;
    window.exec();
}

void MainWindow::onNewProjectMenu() {
    // A declined save question ends here, before the dialog shows. After the dialog, its problems
    // go to the debug output whether or not it was accepted, and the tree is refreshed either way.
    if (!document_->askToSave()) return;
    NewProjectWindow window;
    window.exec();
    for (const QString& problem : window.problems()) ui.编辑框_调试输出->appendPlainText(problem);
    if (window.result() == QDialog::Accepted) {
        // An existing project's script is loaded; a new one takes the box's text.
        const QString script = window.projectScript();
        // If the project existed but its script fails to open, the path is adopted as if the
        // project were new.
        if (!window.openedExisting() || !document_->open(script)) document_->adopt(script);
    }
    showProject();
}

// Adds an item named after the current source file under the first top-level item, or as a
// top-level item when the tree is empty. Each call adds a new item.
void MainWindow::showProject() {
    // The new item goes below item number 0, "工程文件".
    QTreeWidget& tree = *ui.树型框_代码;
    auto* item = new QTreeWidgetItem(QStringList(fromText(sourceFileName)));  // owned by the tree
    if (QTreeWidgetItem* first = tree.topLevelItem(0)) {
        first->addChild(item);
    } else {
        tree.addTopLevelItem(item);
    }
    tree.topLevelItem(0)->setExpanded(true);
}

// A script outside any project changes nothing. If the Debug path and name hold a character GBK
// lacks, the first such character is shown and the current project stays.
void MainWindow::takeProjectOf(const QString& scriptPath) {
    const auto project = projectOfScript(scriptPath);
    if (!project) return;
    const QString debug = project->folder + "/Debug";
    if (const auto c = firstCharGbkLacks(debug + project->name)) {
        tell(*this, QStringLiteral("工程路径中的字符“%1”无法用 GBK 编码表示，"
                                   "不能作为当前工程生成。")
                        .arg(QString::fromUcs4(&*c, 1)));
        return;
    }
    const Text newDebugDir = toText(debug);
    const Text newSource = toText(project->name + ".php");
    // An unchanged project returns here without adding another tree item.
    if (newDebugDir == debugDir && newSource == sourceFileName) return;
    debugDir = newDebugDir;
    sourceFileName = newSource;
    showProject();
}

// Returns nothing when the user declines either question: characters GBK cannot hold becoming "?",
// or an empty box emptying a non-empty saved script in Debug. Otherwise the input carries the GBK
// bytes, the project paths and the compiler image, with replacedChars set when any character was
// replaced.
std::optional<BuildInput> MainWindow::buildInput() {
    const EncodedScript script = toGbkScript(ui.代码编辑框1->wholeText());
    if (!script.unheld.empty() &&
        !confirm(*this,
                 QStringLiteral("生成的脚本是 GBK 编码，下列字符无法保留，将变成“?”：\n%1\n\n"
                                "仍然生成吗？")
                     .arg(describeUnheld(script.unheld)),
                 QStringLiteral("仍然生成")))
        return std::nullopt;
    if (script.bytes.empty() && !debugDir.empty()) {
        // An empty box would cut the saved script to nothing.
        const QFileInfo saved(
            QString::fromStdString(fileSystemPath(debugDir + "/" + sourceFileName)));
        if (saved.isFile() && saved.size() > 0 &&
            !confirm(*this,
                     QStringLiteral("代码编辑框是空的。生成会把 %1 清空，仍然生成吗？")
                         .arg(saved.filePath()),
                     QStringLiteral("仍然生成")))
            return std::nullopt;
    }
    BuildInput input{script.bytes, debugDir, sourceFileName, compilerImage()};
    input.replacedChars = !script.unheld.empty();
    return input;
}

void MainWindow::onBuildMenu() {
    // A build is ignored while the loop is busy; showBuildBusy also disables the item then.
    if (buildLoop_->state() != BuildLoop::State::Idle) return;
    if (const auto input = buildInput()) buildLoop_->build(*input);
}

// While the loop is busy, the same item stops it. When idle, a script up to date with the last
// build runs without questions; otherwise buildInput asks, and a declined question runs nothing.
void MainWindow::onRunMenu() {
    if (buildLoop_->state() != BuildLoop::State::Idle) {
        buildLoop_->stop();
        return;
    }
    // Nothing to build, so nothing to ask about.
    const BuildInput current{toGbkScript(ui.代码编辑框1->wholeText()).bytes, debugDir,
                             sourceFileName, compilerImage()};
    if (buildLoop_->upToDate(current)) {
        buildLoop_->run(current);
    } else if (const auto input = buildInput()) {
        buildLoop_->run(*input);
    }
}

}  // namespace quillet

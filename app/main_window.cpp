#include "app/main_window.h"

#include <QResizeEvent>

#include "app/about_window.h"
#include "app/globals.h"
#include "app/main_actions.h"
#include "app/new_project_window.h"
#include "app/output_panel.h"
#include "app/qt_text.h"
#include "app/settings_window.h"
#include "app/widget_geometry.h"
#include "editor/main_window_look.h"
#include "resources/compiler_image.h"

namespace quillet {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    ui.setupUi(this);
    placeWindow(*this, {50, 50}, {660, 398});
    setUpMainActions(ui);
    errorLines_ = std::make_unique<ErrorLines>(*ui.代码编辑框1);
    buildLoop_ = std::make_unique<BuildLoop>(*ui.编辑框_调试输出);

    connect(ui.菜单项_新建工程, &QAction::triggered, this, &MainWindow::onNewProjectMenu);
    connect(ui.菜单项_生成, &QAction::triggered, this, &MainWindow::onBuildMenu);
    connect(ui.菜单项_运行, &QAction::triggered, this, &MainWindow::onRunMenu);
    connect(ui.菜单项_配置, &QAction::triggered, this, &MainWindow::onSettingsMenu);
    connect(ui.菜单项_关于, &QAction::triggered, this, &MainWindow::onAboutMenu);
    connect(ui.代码编辑框1, &CodeStyleEdit::updated, this, &MainWindow::onCodeBoxUpdate);
    connect(ui.编辑框_调试输出, &OutputPanel::lineChosen, errorLines_.get(), &ErrorLines::goTo);
    connect(buildLoop_.get(), &BuildLoop::stateChanged, this, [this](BuildLoop::State state) {
        if (state == BuildLoop::State::Building) errorLines_->clearMarks();
        showBuildBusy(ui, state != BuildLoop::State::Idle);
    });
    connect(buildLoop_.get(), &BuildLoop::buildFailed, this, [this](const QList<int>& lines) {
        errorLines_->mark(lines);
        if (!lines.isEmpty()) errorLines_->goTo(lines.first());
    });

    onMainWindowCreated();
}

void MainWindow::onMainWindowCreated() {
    CodeStyleEdit& box = *ui.代码编辑框1;
    box.reportTo(editor.get());
    if (editor) {
        editor->attach(reinterpret_cast<std::intptr_t>(this), box.boxId(),
                       mainWindowLook::kStyle1SizeIncrease, mainWindowLook::fontName(),
                       mainWindowLook::kFontSize);
    }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    layoutMainWindow();
}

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
    NewProjectWindow window;
    window.exec();
    for (const QString& problem : window.problems()) ui.编辑框_调试输出->appendPlainText(problem);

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

BuildInput MainWindow::buildInput() const {
    return BuildInput{editor ? editor->getText() : Text(), debugDir, sourceFileName,
                      compilerImage()};
}

void MainWindow::onBuildMenu() {
    buildLoop_->build(buildInput());
}

void MainWindow::onRunMenu() {
    if (buildLoop_->state() == BuildLoop::State::Idle) {
        buildLoop_->run(buildInput());
    } else {
        buildLoop_->stop();
    }
}

}  // namespace quillet

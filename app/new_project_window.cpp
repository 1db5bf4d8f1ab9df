/*
 * Runs the modal new-project dialog. It checks the path and name, then either creates the project
 * folder and its Debug folder or opens a project that is already there. On success it sets the
 * global debugDir and sourceFileName and records the script path for the caller. Folder creation
 * failures are collected in problems_ and do not stop the dialog.
 */
#include "app/new_project_window.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <cerrno>
#include <cstring>

#include "app/globals.h"
#include "app/project_rules.h"
#include "app/qt_text.h"
#include "app/questions.h"
#include "app/widget_geometry.h"

namespace quillet {

NewProjectWindow::NewProjectWindow(QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
    setModal(true);
    placeWindow(*this, {50, 50}, {515, 335});
    ui.按钮1->setText(QStringLiteral("…"));
    ui.按钮1->setToolTip(QStringLiteral("选择工程路径"));
    connect(ui.按钮1, &QPushButton::clicked, this, &NewProjectWindow::onBrowseClicked);
    connect(ui.按钮2, &QPushButton::clicked, this, &NewProjectWindow::onFinishClicked);
    connect(ui.按钮3, &QPushButton::clicked, this, &NewProjectWindow::onOpenFolderClicked);
    onNewProjectWindowCreated();
}

void NewProjectWindow::onNewProjectWindowCreated() {
    // The picture group starts with no pictures, so the single list item gets its text but no
    // icon. The index check below keeps it from reading past the end.
    projectIcons = std::make_unique<PictureGroup>(PictureGroup{QSize(64, 64), {}});

    QListWidget& list = *ui.超级列表框1;
    list.addItem(new QListWidgetItem());  // owned by the list
    const int i = list.count() - 1;
    list.setIconSize(projectIcons->cellSize);
    list.item(i)->setText(QStringLiteral("PHP工程"));
    const auto picture = static_cast<std::size_t>(i);
    if (picture < projectIcons->pictures.size())
        list.item(i)->setIcon(QIcon(projectIcons->pictures[picture]));

    ui.编辑框_工程路径->setText(defaultProjectPath(QCoreApplication::applicationDirPath()));
}

void NewProjectWindow::makeDirectory(const Text& path) {
    // Only the last component is made. A folder that is there already is
    // simply taken over; any other failure is worth telling.
    if (mkdir(fileSystemPath(path).c_str(), 0777) == 0 || errno == EEXIST) return;
    problems_ << QStringLiteral("无法创建目录 %1：%2")
                     .arg(fromText(path), QString::fromLocal8Bit(std::strerror(errno)));
}

void NewProjectWindow::refuse(const QString& why) {
    tell(*this, why, QStringLiteral("新建工程"));
}

void NewProjectWindow::onFinishClicked() {
    const QString path = ui.编辑框_工程路径->text();
    const QString name = ui.编辑框_名称->text();
    // Path problems are reported before name problems, one at a time.
    QString problem = projectPathProblem(path);
    if (problem.isEmpty()) problem = projectNameProblem(name);
    if (!problem.isEmpty()) {
        refuse(problem);
        return;
    }
    // A path without a trailing "/" runs into the name, as it always has.
    const QString folder = path + name;
    // A folder counts as an existing project when projectOfFolder recognises it or its script file
    // is there. For path /w/ and name a, these checks look at /w/a and /w/a/a.php.
    if (projectOfFolder(folder) || QFileInfo(folder + "/" + name + ".php").isFile()) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("新建工程"),
                        QStringLiteral("%1 已经是一个工程。要打开它吗？").arg(folder),
                        QMessageBox::NoButton, this);
        QPushButton* open = box.addButton(QStringLiteral("打开"), QMessageBox::AcceptRole);
        box.setDefaultButton(box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole));
        box.exec();
        // Debug is created before opening, because openProjectFolder's refusal names a Debug
        // folder as what marks a project. Any other choice leaves the dialog open.
        if (box.clickedButton() == open) {
            makeDirectory(toText(folder + "/Debug"));
            openProjectFolder(folder);
        }
        return;
    }
    // A failed creation is noted but does not stop acceptance. The globals and the script path are
    // set from the same path plus name.
    makeDirectory(toText(path) + toText(name));
    makeDirectory(toText(path) + toText(name) + "/Debug");
    debugDir = toText(path) + toText(name) + "/Debug";
    sourceFileName = toText(name) + ".php";
    script_ = folder + "/" + name + ".php";
    openedExisting_ = false;
    accept();
}

QString NewProjectWindow::chooseFolder(const QString& title) {
    QFileDialog dialog(this, title, ui.编辑框_工程路径->text());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // An empty string means the dialog was cancelled or nothing was chosen; both callers test for
    // it.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

void NewProjectWindow::onBrowseClicked() {
    const QString folder = chooseFolder(QStringLiteral("工程路径"));
    if (!folder.isEmpty())
        ui.编辑框_工程路径->setText(folder.endsWith('/') ? folder : folder + "/");
}

void NewProjectWindow::onOpenFolderClicked() {
    const QString folder = chooseFolder(QStringLiteral("打开工程目录"));
    if (!folder.isEmpty()) openProjectFolder(folder);
}

bool NewProjectWindow::openProjectFolder(const QString& folder) {
    const auto project = projectOfFolder(folder);
    if (!project) {
        refuse(QStringLiteral("%1 不是工程目录：工程目录里有一个 Debug 目录。").arg(folder));
        return false;
    }
    const QString debug = project->folder + "/Debug";
    QString problem = projectPathProblem(debug);
    if (problem.isEmpty()) problem = projectNameProblem(project->name);
    if (!problem.isEmpty()) {
        refuse(problem);
        return false;
    }
    debugDir = toText(debug);
    sourceFileName = toText(project->name + ".php");
    // The project's own script, else the copy the last build left in Debug.
    script_ = QFileInfo(project->script()).isFile() || !QFileInfo(project->debugScript()).isFile()
                  ? project->script()
                  : project->debugScript();
    openedExisting_ = QFileInfo(script_).isFile();
    accept();
    return true;
}

}  // namespace quillet

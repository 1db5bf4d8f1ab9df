#pragma once

#include <QDialog>
#include <QStringList>

#include "text/text_types.h"
#include "ui_new_project_window.h"

namespace quillet {

// "新建工程": names a project and where it lives, and creates its folders,
// or opens a project that is there already.
class NewProjectWindow : public QDialog {
    Q_OBJECT

  public:
    explicit NewProjectWindow(QWidget* parent = nullptr);

    const Ui::NewProjectWindow& controls() const { return ui; }
    // Folders that could not be created, with the reason, for the "调试" tab.
    const QStringList& problems() const { return problems_; }
    // After acceptance: the project's script, and whether the project was
    // there already (its script is then to be loaded, not replaced).
    const QString& projectScript() const { return script_; }
    bool openedExisting() const { return openedExisting_; }

    void onFinishClicked();
    // `按钮1`: a folder for 工程路径.
    void onBrowseClicked();
    // `按钮3` "打开工程目录": an existing project folder.
    void onOpenFolderClicked();
    // Makes the project in this folder the current one and closes.
    bool openProjectFolder(const QString& folder);

  private:
    void onNewProjectWindowCreated();
    void makeDirectory(const Text& path);
    void refuse(const QString& why);
    QString chooseFolder(const QString& title);

    Ui::NewProjectWindow ui;
    QStringList problems_;
    QString script_;
    bool openedExisting_ = false;
};

}  // namespace quillet

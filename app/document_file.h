#pragma once

#include <QObject>
#include <QString>

#include "app/script_text.h"

class QWidget;

namespace quillet {

class CodeStyleEdit;

// The code box's file: "打开", "保存", the question before unsaved text is
// left behind, and the encoding each file came in.
class DocumentFile : public QObject {
    Q_OBJECT

  public:
    DocumentFile(CodeStyleEdit& box, QWidget& window);

    // Unsaved: edited since the last open or save, or text that no file holds.
    bool isModified() const;
    const QString& path() const { return path_; }
    ScriptEncoding encoding() const { return encoding_; }

    // "打开": asks about unsaved text, then for a file, and loads it.
    void onOpenMenu();
    // "保存": into the file, or one the user names when there is none yet.
    bool onSaveMenu();
    // Loads a file into the box; tells the user why when it cannot.
    bool open(const QString& path);
    // Writes the box's text to a file; tells the user why when it cannot.
    bool saveTo(const QString& path);
    // "代码已修改，是否保存？" when there is unsaved text: whether to go on.
    bool askToSave();
    // The box's text becomes the new script of a project not yet saved.
    void adopt(const QString& path);

  signals:
    // A file was opened or saved where a project keeps its script.
    void scriptOfProject(const QString& path);

  private:
    void tell(const QString& text) const;
    bool mayLoseCharacters(const EncodedScript& script) const;
    void noteFile(const QString& path);

    CodeStyleEdit& box_;
    QWidget& window_;
    QString path_;
    ScriptEncoding encoding_ = ScriptEncoding::Gbk;
    bool bom_ = false;
    bool unsavedText_ = false;  // text no file holds, though nothing was edited
};

// The lines and characters GBK cannot hold, as told to the user.
QString describeUnheld(const std::vector<UnheldChars>& unheld);

}  // namespace quillet

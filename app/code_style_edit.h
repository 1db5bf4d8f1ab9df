#pragma once

#include <Qsci/qsciscintillabase.h>

#include <string>
#include <string_view>

#include "editor/code_box.h"

namespace quillet {

class SyntaxEditor;

// The code edit box: a bare engine (no lexer) whose update notification is
// its event 0, and whose edits and input-method state are reported to the
// syntax editor that drives it.
class CodeStyleEdit : public QsciScintillaBase {
    Q_OBJECT
    Q_PROPERTY(bool utf8 READ isUtf8 WRITE setUtf8)

  public:
    explicit CodeStyleEdit(QWidget* parent = nullptr);

    // The direct-call entry through which the syntax editor drives this box.
    BoxId boxId() const { return boxId_; }

    bool isUtf8() const;
    void setUtf8(bool on);

    // The editor told of every edit and composition; nullptr stops it.
    void reportTo(SyntaxEditor* editor) { editor_ = editor; }

    // Replaces the whole text with a file's. The editor only restyles it (the
    // file stays as it is until the user edits a line), undo starts afresh
    // and the text counts as saved.
    void loadText(std::string_view utf8);
    // The whole text, zero bytes included.
    std::string wholeText() const;
    // Changed since the save point: undo back to it and the text is unchanged.
    bool isModified() const;
    void setSavePoint();

  signals:
    // Text, styling or selection changed. Raised from inside the box's paint.
    void updated();
    // Pasted or dropped text held zero bytes, which were left out.
    void zeroBytesLeftOut(int count);

  protected:
    void inputMethodEvent(QInputMethodEvent* event) override;
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;

  private:
    BoxId boxId_;
    SyntaxEditor* editor_ = nullptr;  // not owned
    bool loading_ = false;
};

}  // namespace quillet

#pragma once

#include <QObject>

namespace quillet {

class CodeStyleEdit;

// Indentation as the user types: Enter keeps the line's indentation and adds
// a level after "{"; a "}" typed into a blank indented line takes a level
// back. Each is one undo step together with its key.
class AutoIndent : public QObject {
    Q_OBJECT

  public:
    explicit AutoIndent(CodeStyleEdit& box);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void newLine();
    bool closeBrace();

    CodeStyleEdit& box_;
};

}  // namespace quillet

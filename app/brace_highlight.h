#pragma once

#include <QObject>

namespace quillet {

class CodeStyleEdit;

// With the caret beside ( ) [ ] { }, lights the brace and its partner, or
// shows a brace without a partner as bad. The engine draws these over the
// text's own styles and leaves the style bytes alone.
class BraceHighlight : public QObject {
    Q_OBJECT

  public:
    explicit BraceHighlight(CodeStyleEdit& box);

    void update();

  private:
    CodeStyleEdit& box_;
    long fontFrom_ = -1;  // the style whose font the brace styles have
};

}  // namespace quillet

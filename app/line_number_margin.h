#pragma once

#include <QObject>

namespace quillet {

class CodeStyleEdit;

// Keeps the line-number margin as wide as the widest line number, and never
// narrower than the width it was given.
class LineNumberMargin : public QObject {
    Q_OBJECT

  public:
    LineNumberMargin(CodeStyleEdit& box, int margin);

    void fit();

  private:
    CodeStyleEdit& box_;
    int margin_;
    int least_;
    int digits_ = 0;
    int zoom_ = 0;
};

}  // namespace quillet

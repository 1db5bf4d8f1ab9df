#pragma once

#include <QObject>
#include <QString>
#include <utility>

class QLabel;
class QStatusBar;

namespace quillet {

class CodeStyleEdit;

// The status bar's view of the code box: 行 N，列 M (a Chinese character is
// one column), the file's encoding, and the selection's length. Each update
// costs what the caret's line and the selection cost, not the document.
class CaretStatus : public QObject {
    Q_OBJECT

  public:
    CaretStatus(CodeStyleEdit& box, QStatusBar& bar);

    void update();
    void setEncoding(const QString& name);
    QString text() const;  // everything shown, for a reader of the bar

  private:
    CodeStyleEdit& box_;
    QLabel* place_;                          // owned by the bar
    QLabel* selection_;                      // owned by the bar
    QLabel* encoding_;                       // owned by the bar
    std::pair<long, long> counted_{-1, -1};  // the selection whose length is shown
};

}  // namespace quillet

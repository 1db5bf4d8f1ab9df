#pragma once

#include <QList>
#include <QObject>

namespace quillet {

class CodeStyleEdit;

// The places in the code box that the build's messages name: the caret is
// taken to such a line, and error lines are marked in the margin until
// that line is next edited.
class ErrorLines : public QObject {
    Q_OBJECT

  public:
    static constexpr int kMarker = 4;  // any marker number the box does not fold with

    explicit ErrorLines(CodeStyleEdit& box);

    // Moves the caret to the start of a line (from 1) and gives the box the focus.
    void goTo(int line);
    void mark(const QList<int>& lines);
    void clearMarks();
    bool isMarked(int line) const;

  private:
    void onEdit(int position, int type);
    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;

    CodeStyleEdit& box_;
};

}  // namespace quillet

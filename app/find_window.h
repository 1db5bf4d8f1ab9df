#pragma once

#include <QDialog>

#include "app/text_finder.h"
#include "ui_find_window.h"

namespace quillet {

// "查找" and "替换": one small window beside the main window, not modal, so
// the user can go on typing while it is open.
class FindWindow : public QDialog {
    Q_OBJECT

  public:
    FindWindow(CodeStyleEdit& box, QWidget* parent);

    const Ui::FindWindow& controls() const { return ui; }

    // Shows the window, with the replace row or without it, ready to type.
    void showFor(bool replacing);
    // F3 and Shift+F3: the next or previous match, or the window when there
    // is nothing to find yet.
    void findAgain(bool forward);

    void findNext(bool forward);
    void replaceOne();
    void replaceAll();

  private:
    SearchOptions options() const;
    void tell(TextFinder::Result result, bool forward);

    Ui::FindWindow ui;
    TextFinder finder_;
};

}  // namespace quillet

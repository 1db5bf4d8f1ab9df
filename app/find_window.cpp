/*
 * A non-modal find and replace dialog that drives a TextFinder over the code box. Each button
 * reads the current search text and the two option boxes, and the outcome goes to the hint label.
 * That label is cleared when the search text changes or the dialog is shown again. One dialog
 * serves both tasks, with the replace widgets hidden while finding.
 */
#include "app/find_window.h"

#include "app/code_style_edit.h"

namespace quillet {

FindWindow::FindWindow(CodeStyleEdit& box, QWidget* parent) : QDialog(parent), finder_(box) {
    ui.setupUi(this);
    setModal(false);
    connect(ui.按钮_查找下一个, &QPushButton::clicked, this, [this] { findNext(true); });
    connect(ui.按钮_查找上一个, &QPushButton::clicked, this, [this] { findNext(false); });
    connect(ui.按钮_替换, &QPushButton::clicked, this, &FindWindow::replaceOne);
    connect(ui.按钮_全部替换, &QPushButton::clicked, this, &FindWindow::replaceAll);
    connect(ui.编辑框_查找, &QLineEdit::textChanged, ui.标签_提示, &QLabel::clear);
}

SearchOptions FindWindow::options() const {
    return {ui.选择框_区分大小写->isChecked(), ui.选择框_全字匹配->isChecked()};
}

void FindWindow::showFor(bool replacing) {
    setWindowTitle(replacing ? QStringLiteral("替换") : QStringLiteral("查找"));
    for (QWidget* w :
         {static_cast<QWidget*>(ui.标签_替换), static_cast<QWidget*>(ui.编辑框_替换),
          static_cast<QWidget*>(ui.按钮_替换), static_cast<QWidget*>(ui.按钮_全部替换)})
        w->setVisible(replacing);
    ui.标签_提示->clear();
    show();
    raise();
    activateWindow();
    ui.编辑框_查找->setFocus(Qt::OtherFocusReason);
    // Selecting the previous search text lets the user type over it at once.
    ui.编辑框_查找->selectAll();
}

void FindWindow::findAgain(bool forward) {
    // With no search text, "find again" opens the find dialog rather than searching for nothing.
    if (ui.编辑框_查找->text().isEmpty()) {
        showFor(false);
        return;
    }
    findNext(forward);
}

void FindWindow::tell(TextFinder::Result result, bool forward) {
    switch (result) {
        case TextFinder::Result::Found:
            ui.标签_提示->clear();
            break;
        case TextFinder::Result::FoundAfterWrap:
            ui.标签_提示->setText(forward ? QStringLiteral("已到文件末尾，从头继续查找")
                                          : QStringLiteral("已到文件开头，从末尾继续查找"));
            break;
        case TextFinder::Result::NotFound:
            ui.标签_提示->setText(QStringLiteral("未找到"));
            break;
    }
}

void FindWindow::findNext(bool forward) {
    tell(finder_.find(ui.编辑框_查找->text(), options(), forward), forward);
}

void FindWindow::replaceOne() {
    // A replacement is reported as a forward search, so a wrap is described as reaching the end of
    // the file.
    tell(finder_.replace(ui.编辑框_查找->text(), ui.编辑框_替换->text(), options()), true);
}

void FindWindow::replaceAll() {
    const int count = finder_.replaceAll(ui.编辑框_查找->text(), ui.编辑框_替换->text(), options());
    // No replacements reads as 未找到, the same as a failed find.
    ui.标签_提示->setText(count == 0 ? QStringLiteral("未找到")
                                     : QStringLiteral("已替换 %1 处").arg(count));
}

}  // namespace quillet

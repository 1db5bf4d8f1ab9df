/*
 * Modal warning boxes that ask or tell the user something and wait for the answer.
 */
#include "app/questions.h"

#include <QMessageBox>
#include <QPushButton>

namespace quillet {

bool confirm(QWidget& parent, const QString& text, const QString& goOn) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quillet"), text, QMessageBox::NoButton,
                    &parent);
    QPushButton* go = box.addButton(goOn, QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    // Escape or closing the box counts as 取消, so only a click on the going-on button returns true.
    return box.clickedButton() == go;
}

void tell(QWidget& parent, const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, &parent);
    box.setDefaultButton(box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole));
    box.exec();
}

}  // namespace quillet

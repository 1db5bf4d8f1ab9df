#pragma once

#include <QString>

class QWidget;

namespace quillet {

// Asks before something the user may not want: a button that goes on, and
// "取消", which is the default. Whether to go on.
bool confirm(QWidget& parent, const QString& text, const QString& goOn);

// Tells the user something that went wrong, with one button "确定".
void tell(QWidget& parent, const QString& text, const QString& title = QStringLiteral("Quillet"));

}  // namespace quillet

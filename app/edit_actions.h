#pragma once

#include "ui_main_window.h"

namespace quillet {

class CodeStyleEdit;

// The 编辑 menu's plain items (undo to select all) act on the code box, and
// undo and redo are enabled only when there is something to take back or
// bring back. Zooming the box (Ctrl++, Ctrl+-, Ctrl+0) lives here too.
void connectEditActions(const Ui::MainWindow& ui, QWidget& window, CodeStyleEdit& box);

}  // namespace quillet

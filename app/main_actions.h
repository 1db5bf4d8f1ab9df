#pragma once

#include "ui_main_window.h"

namespace quillet {

// The main window's menu items beyond their definitions: shortcut keys and
// enabling, all set here. Captions come from the window definition.
void setUpMainActions(const Ui::MainWindow& ui);

// While a child of the build loop runs, "生成" waits and "运行" stops it.
void showBuildBusy(const Ui::MainWindow& ui, bool busy);

}  // namespace quillet

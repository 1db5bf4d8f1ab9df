/*
 * Sets up the modal about dialog, puts the version into the label's text placeholder and places
 * the window.
 */
#include "app/about_window.h"

#include "app/version.h"
#include "app/widget_geometry.h"

namespace quillet {

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
    ui.透明标签1->setText(ui.透明标签1->text().arg(QStringLiteral(QUILLET_VERSION)));
    setModal(true);
    placeWindow(*this, {50, 50}, {380, 250});
}

}  // namespace quillet

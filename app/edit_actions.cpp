/*
 * Connects the 编辑 menu's items and three shortcut-only zoom actions to engine messages on the code
 * box. The enabled state of undo and redo is read again after every modification and every screen
 * update. It is also read once at the start, so the menu is right before any edit.
 */
#include "app/edit_actions.h"

#include "app/code_style_edit.h"

namespace quillet {

namespace {

using Sci = QsciScintillaBase;

void sendOnTrigger(QAction* item, CodeStyleEdit& box, unsigned int message) {
    QObject::connect(item, &QAction::triggered, &box, [&box, message] {
        box.SendScintilla(message);
        // A menu click takes the focus, so it is handed back to the box and typing continues
        // there.
        box.setFocus(Qt::OtherFocusReason);
    });
}

void addZoomKey(QWidget& window, CodeStyleEdit& box, const QList<QKeySequence>& keys,
                unsigned int message) {
    // Appears in no menu, so it is added to the window for its shortcuts to fire at all.
    auto* action = new QAction(&window);  // owned by the window
    action->setShortcuts(keys);
    window.addAction(action);
    QObject::connect(action, &QAction::triggered, &box, [&box, message] {
        // SCI_SETZOOM with 0 sets the zoom back to normal. Zooming in and out take no argument.
        if (message == Sci::SCI_SETZOOM) {
            box.SendScintilla(message, 0UL);
        } else {
            box.SendScintilla(message);
        }
    });
}

}  // namespace

void connectEditActions(const Ui::MainWindow& ui, QWidget& window, CodeStyleEdit& box) {
    sendOnTrigger(ui.菜单项_撤销, box, Sci::SCI_UNDO);
    sendOnTrigger(ui.菜单项_重做, box, Sci::SCI_REDO);
    sendOnTrigger(ui.菜单项_剪切, box, Sci::SCI_CUT);
    sendOnTrigger(ui.菜单项_复制, box, Sci::SCI_COPY);
    sendOnTrigger(ui.菜单项_粘贴, box, Sci::SCI_PASTE);
    sendOnTrigger(ui.菜单项_全选, box, Sci::SCI_SELECTALL);

    auto showUndoState = [undo = ui.菜单项_撤销, redo = ui.菜单项_重做, &box] {
        undo->setEnabled(box.SendScintilla(Sci::SCI_CANUNDO) != 0);
        redo->setEnabled(box.SendScintilla(Sci::SCI_CANREDO) != 0);
    };
    QObject::connect(&box, &QsciScintillaBase::SCN_MODIFIED, &box, showUndoState);
    QObject::connect(&box, &QsciScintillaBase::SCN_UPDATEUI, &box, showUndoState);
    showUndoState();

    // Ctrl+= sits beside the standard zoom-in sequence so that zooming in works without Shift.
    addZoomKey(window, box, {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)},
               Sci::SCI_ZOOMIN);
    addZoomKey(window, box, {QKeySequence::ZoomOut}, Sci::SCI_ZOOMOUT);
    addZoomKey(window, box, {QKeySequence(Qt::CTRL | Qt::Key_0)}, Sci::SCI_SETZOOM);
}

}  // namespace quillet

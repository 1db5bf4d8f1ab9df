/*
 * Assigns keyboard shortcuts to the main window's menu actions from one table. It also switches
 * the build and run items while a build is busy.
 */
#include "app/main_actions.h"

#include <QKeySequence>

namespace quillet {

void setUpMainActions(const Ui::MainWindow& ui) {
    const struct {
        QAction* item;
        QKeySequence key;
    } keys[] = {
        {ui.菜单项_新建工程, QKeySequence::New},
        {ui.菜单项_打开, QKeySequence::Open},
        {ui.菜单项_保存, QKeySequence::Save},
        {ui.菜单项_退出, QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {ui.菜单项_撤销, QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {ui.菜单项_重做, QKeySequence(Qt::CTRL | Qt::Key_Y)},
        {ui.菜单项_剪切, QKeySequence(Qt::CTRL | Qt::Key_X)},
        {ui.菜单项_复制, QKeySequence(Qt::CTRL | Qt::Key_C)},
        {ui.菜单项_粘贴, QKeySequence(Qt::CTRL | Qt::Key_V)},
        {ui.菜单项_全选, QKeySequence(Qt::CTRL | Qt::Key_A)},
        {ui.菜单项_查找, QKeySequence(Qt::CTRL | Qt::Key_F)},
        {ui.菜单项_查找下一个, QKeySequence(Qt::Key_F3)},
        {ui.菜单项_查找上一个, QKeySequence(Qt::SHIFT | Qt::Key_F3)},
        {ui.菜单项_替换, QKeySequence(Qt::CTRL | Qt::Key_H)},
        {ui.菜单项_转到行, QKeySequence(Qt::CTRL | Qt::Key_G)},
        {ui.菜单项_生成, QKeySequence(Qt::Key_F7)},
        {ui.菜单项_运行, QKeySequence(Qt::Key_F5)},
    };
    // New, open and save take the platform's standard bindings; the rest are fixed key
    // combinations.
    for (const auto& k : keys) k.item->setShortcut(k.key);
}

void showBuildBusy(const Ui::MainWindow& ui, bool busy) {
    ui.菜单项_生成->setEnabled(!busy);
    // The caption matches what onRunMenu does with the same item: it stops the loop while it is
    // not idle, and runs otherwise.
    ui.菜单项_运行->setText(busy ? QStringLiteral("停止") : QStringLiteral("运行"));
}

}  // namespace quillet

/*
 * Sets up the main window for tests and drives it: SetUp builds a fresh editor and the window and
 * waits until it is exposed, and TearDown destroys the window before tearDown(). Helpers poll the
 * build loop, read 编辑框_调试输出 and answer the new-project window.
 */
#include "support/main_window_fixture.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "app/globals.h"
#include "app/new_project_window.h"
#include "app/start_up.h"
#include "support/wait.h"

namespace quillet::testing {

void MainWindowFixture::SetUp() {
    editor = std::make_unique<SyntaxEditor>();
    window = std::make_unique<MainWindow>();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

void MainWindowFixture::TearDown() {
    window.reset();
    tearDown();
}

bool MainWindowFixture::waitForBuildLoop(int ms) {
    return waitUntil([&] { return window->buildLoop().state() == BuildLoop::State::Idle; }, ms);
}

QString MainWindowFixture::panelText() const {
    return window->controls().编辑框_调试输出->toPlainText();
}

void MainWindowFixture::newProject(const QString& path, const std::optional<QString>& name) {
    // Queued before the menu item is triggered, so it runs from the modal window's event loop,
    // where it expects that window to be the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* open = qobject_cast<NewProjectWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(open, nullptr);
        if (!name) {
            open->close();
            return;
        }
        open->controls().编辑框_工程路径->setText(path);
        open->controls().编辑框_名称->setText(*name);
        open->controls().按钮2->click();
    });
    window->controls().菜单项_新建工程->trigger();
}

}  // namespace quillet::testing

/*
 * Answers a test's modal windows by script. click, choose and closeWindow queue steps in order,
 * and a timer started in the constructor polls every 5 ms. Each poll looks at the active modal
 * widget and uses the front step when its kind fits that window: a button for a message box, a
 * path for a file dialog, or a close event for any window. A window that no step fits is failed
 * and rejected once it has stayed open 3 seconds. The destructor fails the test when any queued
 * step was never used.
 */
#include "support/dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <deque>

namespace quillet::testing {

struct DialogAnswers::State {
    enum class Kind { Click, Choose, Close };
    struct Step {
        Kind kind;
        QString text;
    };
    std::deque<Step> steps;
    QStringList seen;
    // A window already answered may still be open while it closes, and this stops a second step
    // from going to it.
    QPointer<QWidget> last;  // answered already
    QTimer timer;

    QPointer<QWidget> unanswered;  // open, and no answer fits it
    QElapsedTimer since;

    // A modal window that no answer fits would hold the test for ever.
    void giveUpOn(QWidget* modal) {
        if (modal != unanswered) {
            unanswered = modal;
            since.start();
            return;
        }
        if (since.elapsed() < 3000) return;
        auto* message = qobject_cast<QMessageBox*>(modal);
        ADD_FAILURE() << "unexpected modal window " << modal->metaObject()->className() << " "
                      << (message ? message->text() : modal->windowTitle()).toStdString();
        last = modal;
        // A window that is not a QDialog is marked answered but left open.
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    }

    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == last || !modal->isVisible()) return;
        auto* message = qobject_cast<QMessageBox*>(modal);
        auto* files = qobject_cast<QFileDialog*>(modal);
        // A Close step fits any window; Click needs a message box and Choose needs a file dialog.
        if (steps.empty() || (steps.front().kind == Kind::Click && !message) ||
            (steps.front().kind == Kind::Choose && !files)) {
            giveUpOn(modal);
            return;
        }
        const Step step = steps.front();
        steps.pop_front();
        last = modal;
        // seen records the message box text or the file dialog title for each window answered.
        if (message) seen << message->text();
        if (files) seen << files->windowTitle();
        if (step.kind == Kind::Close) {
            QCloseEvent close;
            QApplication::sendEvent(modal->windowHandle(), &close);
        } else if (message) {
            for (QAbstractButton* button : message->buttons()) {
                // The button must match the step's text exactly.
                if (button->text() != step.text) continue;
                button->click();
                return;
            }
            ADD_FAILURE() << "no button " << step.text.toStdString() << " on "
                          << message->text().toStdString();
            // When no button matches, the box is rejected so the test does not hang.
            message->reject();
        } else {
            files->selectFile(step.text);
            QMetaObject::invokeMethod(files, "accept");
        }
    }
};

DialogAnswers::DialogAnswers() : state_(std::make_shared<State>()) {
    State* state = state_.get();
    // The timer belongs to State, so it stops when State is destroyed and never calls poll on a
    // freed state.
    QObject::connect(&state->timer, &QTimer::timeout, [state] { state->poll(); });
    state->timer.start(5);
}

DialogAnswers::~DialogAnswers() {
    // Queued steps that no window used mean an expected dialog never appeared.
    EXPECT_TRUE(state_->steps.empty()) << state_->steps.size() << " answers were not asked for";
}

// Returns *this so steps can be chained in the order the windows will appear.
DialogAnswers& DialogAnswers::click(const QString& button) {
    state_->steps.push_back({State::Kind::Click, button});
    return *this;
}

DialogAnswers& DialogAnswers::choose(const QString& path) {
    state_->steps.push_back({State::Kind::Choose, path});
    return *this;
}

DialogAnswers& DialogAnswers::closeWindow() {
    state_->steps.push_back({State::Kind::Close, {}});
    return *this;
}

const QStringList& DialogAnswers::seen() const {
    return state_->seen;
}

bool DialogAnswers::done() const {
    return state_->steps.empty();
}

}  // namespace quillet::testing

#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace quillet::testing {

// Answers the modal windows that a step of a test opens, in order, the way a
// user would: each answer waits for the next modal window of its kind. What
// each window said is kept. Answers left over when the object goes are a
// failure of the test.
class DialogAnswers {
  public:
    DialogAnswers();
    ~DialogAnswers();

    // A message box: clicks the button with this caption.
    DialogAnswers& click(const QString& button);
    // A file dialog: chooses this path (a file, or a folder).
    DialogAnswers& choose(const QString& path);
    // Closes the modal window as the window manager would.
    DialogAnswers& closeWindow();

    // The texts of the message boxes and the titles of the file dialogs seen.
    const QStringList& seen() const;
    bool done() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace quillet::testing

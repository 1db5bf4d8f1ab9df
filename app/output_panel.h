#pragma once

#include <QList>
#include <QPlainTextEdit>
#include <QTimer>
#include <array>
#include <filesystem>
#include <string_view>

#include "app/output_stream.h"
#include "app/php_messages.h"

namespace quillet {

// The "调试" panel: what a build or a run says, as it comes. Lines that name
// a place in the script are coloured by severity, and a double-click or
// Enter on one asks to go there. A child's output is shown up to a limit,
// so an endless stream costs neither memory nor time.
class OutputPanel : public QPlainTextEdit {
    Q_OBJECT

  public:
    enum class Stream { Out, Err };
    enum class Note { Info, Problem };
    static constexpr qsizetype kShownLimit = 256 * 1024;  // characters of child output

    explicit OutputPanel(QWidget* parent = nullptr);

    // Empties the panel for a new build or run. Messages naming scriptPath
    // (a path on disk; a relative name is taken in its folder) lead there.
    void begin(const std::filesystem::path& scriptPath);
    void note(const QString& text, Note kind = Note::Info);
    void append(Stream stream, std::string_view bytes);
    // Shows what the streams still hold; called when the child has ended.
    void endStreams();

    // Script lines (from 1) named by error messages since begin, in order.
    const QList<int>& errorLines() const { return errorLines_; }
    // The script line a panel line leads to, or 0.
    int scriptLineAt(int panelLine) const;
    bool limitReached() const { return limitReached_; }

  signals:
    void lineChosen(int scriptLine);

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    struct StreamState {
        OutputStream stream;
        Severity message = Severity::None;  // of the message its lines continue
        int openBlock = -1;                 // block holding its unfinished line
        std::string lineBytes;              // of that line, as written
    };

    void show(Stream stream, const OutputPiece& piece);
    void showUnfinished(bool atEnd);
    void finishLine(StreamState& state, Stream stream, QTextBlock block);
    bool namesScript(const std::string& file) const;
    QTextCursor newLine();
    void keepNewestVisible(bool wasAtEnd);
    bool atEnd() const;

    std::array<StreamState, 2> streams_;
    std::filesystem::path script_;
    QList<int> errorLines_;
    qsizetype shown_ = 0;
    qint64 dropped_ = 0;
    bool limitReached_ = false;
    bool empty_ = true;
    QTimer unfinishedTimer_;
};

}  // namespace quillet

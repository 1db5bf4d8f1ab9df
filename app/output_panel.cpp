/*
 * Shows a build's stdout and stderr in a read-only text view. It splits each stream's bytes into
 * lines, colours PHP messages and records on each block the script line it names. append feeds
 * bytes to the stream's splitter and shows complete lines at once. An unfinished line shows after
 * a short delay or when too many bytes are held, and it continues in place if nothing came
 * between. begin resets all state for a run, and endStreams flushes what is left. A line naming
 * the script lets a double-click or Enter emit lineChosen, and past kShownLimit characters output
 * is only counted.
 */
#include "app/output_panel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>

namespace quillet {
namespace {

constexpr std::size_t kUnfinishedShownAt = 4096;  // bytes held before an unfinished line shows
constexpr int kUnfinishedDelayMs = 100;

QTextCharFormat formatFor(Severity severity, OutputPanel::Stream stream) {
    QTextCharFormat format;
    switch (severity) {
        case Severity::Error:
            format.setForeground(QColor(0xC0, 0x00, 0x00));
            format.setFontWeight(QFont::Bold);
            break;
        case Severity::Warning:
            format.setForeground(QColor(0xB0, 0x60, 0x00));
            format.setFontWeight(QFont::Bold);
            break;
        case Severity::None:
            // Plain stderr text is red but not bold; errors and warnings are bold.
            if (stream == OutputPanel::Stream::Err) format.setForeground(QColor(0xD0, 0x00, 0x00));
            break;
    }
    return format;
}

QTextCharFormat noteFormat(OutputPanel::Note kind) {
    QTextCharFormat format;
    format.setForeground(kind == OutputPanel::Note::Problem ? QColor(0xC0, 0x00, 0x00)
                                                            : QColor(0x20, 0x50, 0xA0));
    return format;
}

}  // namespace

OutputPanel::OutputPanel(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    // Read-only, yet the keyboard can move to a line and press Enter on it.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    unfinishedTimer_.setSingleShot(true);
    unfinishedTimer_.setInterval(kUnfinishedDelayMs);
    connect(&unfinishedTimer_, &QTimer::timeout, this, [this] { showUnfinished(false); });
}

void OutputPanel::begin(const std::filesystem::path& scriptPath) {
    clear();
    script_ = scriptPath;
    streams_ = {};
    errorLines_.clear();
    shown_ = 0;
    dropped_ = 0;
    limitReached_ = false;
    empty_ = true;
    unfinishedTimer_.stop();
}

bool OutputPanel::atEnd() const {
    const QScrollBar* bar = verticalScrollBar();
    return bar->value() == bar->maximum();
}

void OutputPanel::keepNewestVisible(bool wasAtEnd) {
    // Someone reading further up is left there.
    if (wasAtEnd) verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

QTextCursor OutputPanel::newLine() {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // The first line goes into the document's existing empty block; later lines open a new block.
    if (!empty_) cursor.insertBlock();
    empty_ = false;
    return cursor;
}

void OutputPanel::note(const QString& text, Note kind) {
    const bool wasAtEnd = atEnd();
    QTextCursor cursor = newLine();
    cursor.insertText(text, noteFormat(kind));
    // User state 0 marks the note as naming no script line.
    cursor.block().setUserState(0);
    keepNewestVisible(wasAtEnd);
}

void OutputPanel::append(Stream stream, std::string_view bytes) {
    // Once the limit is reached, bytes are only counted, for the closing note.
    if (limitReached_) {
        dropped_ += static_cast<qint64>(bytes.size());
        return;
    }
    const bool wasAtEnd = atEnd();
    StreamState& state = streams_[static_cast<std::size_t>(stream)];
    // One layout for the whole piece, not one per line.
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (const OutputPiece& piece : state.stream.feed(bytes)) show(stream, piece);
    // A held line reaching 4096 bytes is shown at once as an unfinished piece. A shorter one
    // starts the timer only if it is not already running, so steady output does not keep pushing
    // the timer back.
    if (state.stream.heldBytes() >= kUnfinishedShownAt) {
        show(stream, state.stream.takeUnfinished(false));
    } else if (state.stream.heldBytes() > 0 && !unfinishedTimer_.isActive()) {
        unfinishedTimer_.start();
    }
    edit.endEditBlock();
    keepNewestVisible(wasAtEnd);
}

void OutputPanel::endStreams() {
    unfinishedTimer_.stop();
    showUnfinished(true);
    if (dropped_ > 0)
        note(QStringLiteral("（另有 %1 字节输出没有显示）").arg(dropped_), Note::Problem);
}

void OutputPanel::showUnfinished(bool atEnd) {
    const bool wasAtEnd = this->atEnd();
    for (Stream stream : {Stream::Out, Stream::Err}) {
        StreamState& state = streams_[static_cast<std::size_t>(stream)];
        if (state.stream.heldBytes() == 0) continue;
        // Held bytes are taken even past the limit, so the stream does not keep them.
        OutputPiece piece = state.stream.takeUnfinished(atEnd);
        if (limitReached_) continue;
        // When the streams end, the last piece closes its line so that it gets parsed and
        // coloured.
        piece.endsLine = atEnd;
        show(stream, piece);
    }
    keepNewestVisible(wasAtEnd);
}

void OutputPanel::show(Stream stream, const OutputPiece& piece) {
    if (limitReached_) return;
    StreamState& state = streams_[static_cast<std::size_t>(stream)];
    // An unfinished line goes on where it stopped, if nothing came after it.
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // A piece continues the last block only if that block is this stream's open one; if the other
    // stream wrote after it, a new line starts.
    const bool goesOn = state.openBlock >= 0 && state.openBlock == cursor.blockNumber();
    if (!goesOn) {
        cursor = newLine();
        ++shown_;  // the line break counts too
    }
    QString text = piece.text;
    bool ends = piece.endsLine;
    // Truncation keeps the total at kShownLimit: with 10 characters left, a 25-character piece
    // keeps 10 and ends its line.
    if (shown_ + text.size() > kShownLimit) {
        text.truncate(std::max<qsizetype>(kShownLimit - shown_, 0));
        ends = true;
    }
    shown_ += text.size();

    cursor.insertText(text, formatFor(Severity::None, stream));
    // All bytes of the piece are kept, even when its text was cut, so the message is parsed from
    // the whole line.
    state.lineBytes += piece.bytes;
    state.openBlock = ends ? -1 : cursor.blockNumber();
    if (ends) finishLine(state, stream, cursor.block());

    if (shown_ >= kShownLimit) {
        limitReached_ = true;
        note(QStringLiteral("……输出太多，以下不再显示（只显示前 %1 个字符）。").arg(kShownLimit),
             Note::Problem);
    }
}

void OutputPanel::finishLine(StreamState& state, Stream stream, QTextBlock block) {
    // Paths are read from the bytes as written: they are the file system's.
    const PhpMessage message = readPhpMessage(state.lineBytes);
    state.lineBytes.clear();
    // A new severity starts a message; a continuation line keeps the previous severity, and any
    // other line resets it to none.
    if (message.severity != Severity::None) {
        state.message = message.severity;
    } else if (!message.continuation) {
        state.message = Severity::None;
    }
    const Severity severity = state.message;
    // Only lines whose file is the script get its line number as user state, and only errors are
    // added to errorLines_.
    const bool inScript = message.line > 0 && namesScript(message.file);
    block.setUserState(inScript ? message.line : 0);
    if (inScript && severity == Severity::Error) errorLines_.append(message.line);
    if (severity == Severity::None) return;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.setCharFormat(formatFor(severity, stream));
}

bool OutputPanel::namesScript(const std::string& file) const {
    if (script_.empty() || file.empty()) return false;
    std::filesystem::path named(file);
    if (named.is_relative()) named = script_.parent_path() / named;
    std::error_code error;
    if (std::filesystem::equivalent(named, script_, error)) return true;
    // When equivalent reports an error or false, the normalised paths are compared instead.
    return named.lexically_normal() == script_.lexically_normal();
}

int OutputPanel::scriptLineAt(int panelLine) const {
    const QTextBlock block = document()->findBlockByNumber(panelLine);
    // Blocks never given a state keep Qt's -1, which becomes 0, meaning no line.
    return block.isValid() ? std::max(block.userState(), 0) : 0;
}

void OutputPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    const int line = scriptLineAt(cursorForPosition(event->position().toPoint()).blockNumber());
    if (line <= 0) return QPlainTextEdit::mouseDoubleClickEvent(event);  // selects a word
    event->accept();
    emit lineChosen(line);
}

void OutputPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const int line = scriptLineAt(textCursor().blockNumber());
        if (line > 0) emit lineChosen(line);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

}  // namespace quillet

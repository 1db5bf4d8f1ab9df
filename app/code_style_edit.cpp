#include "app/code_style_edit.h"

#include <QInputMethodEvent>

#include "app/char_offsets.h"
#include "editor/scintilla_messages.h"
#include "editor/syntax_editor.h"

namespace quillet {

namespace {

// SendScintilla's overloads are ambiguous for plain integers.
long sendTo(const QsciScintillaBase& box, unsigned int message, unsigned long wParam = 0,
            long lParam = 0) {
    return box.SendScintilla(message, wParam, lParam);
}

}  // namespace

CodeStyleEdit::CodeStyleEdit(QWidget* parent) : QsciScintillaBase(parent) {
    boxId_.function = reinterpret_cast<DirectFunction>(sendTo(*this, sci::GetDirectFunction));
    boxId_.instance = static_cast<std::intptr_t>(sendTo(*this, sci::GetDirectPointer));

    // Only edits of the text concern the editor. The engine passes on every
    // notice that shares a bit with the mask, and the "performed by" bits are
    // shared by all (restyling a line included), so the mask holds the two
    // kinds of edit alone; their notices still carry who performed them.
    sendTo(*this, SCI_SETMODEVENTMASK, SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT);

    // Keeps the accessible text's offsets cheap at the end of long documents.
    if (charOffsetsFromIndex()) allocateCharIndex(*this);

    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { emit updated(); });
    connect(
        this, &QsciScintillaBase::SCN_MODIFIED, this,
        [this](int position, int type, const char*, int, int linesAdded, int, int, int, int, int) {
            // A loaded file is the user's text as it stands: reported as not
            // typed, so that it is restyled but never normalised.
            if (loading_) type = (type & ~SC_PERFORMED_USER) | SC_PERFORMED_UNDO;
            if (editor_) editor_->noteModification(position, type, linesAdded);
        });
}

bool CodeStyleEdit::isUtf8() const {
    return sendTo(*this, SCI_GETCODEPAGE) == SC_CP_UTF8;
}

void CodeStyleEdit::setUtf8(bool on) {
    sendTo(*this, SCI_SETCODEPAGE, on ? SC_CP_UTF8 : 0);
}

void CodeStyleEdit::loadText(std::string_view utf8) {
    loading_ = true;
    sendTo(*this, SCI_CLEARALL);
    sendTo(*this, SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()),
           reinterpret_cast<long>(utf8.data()));
    loading_ = false;
    sendTo(*this, SCI_EMPTYUNDOBUFFER);
    sendTo(*this, SCI_SETSAVEPOINT);
    sendTo(*this, SCI_GOTOPOS, 0);
}

std::string CodeStyleEdit::wholeText() const {
    const auto length = static_cast<std::size_t>(sendTo(*this, SCI_GETLENGTH));
    const auto* bytes = reinterpret_cast<const char*>(sendTo(*this, SCI_GETCHARACTERPOINTER));
    return bytes ? std::string(bytes, length) : std::string();
}

bool CodeStyleEdit::isModified() const {
    return sendTo(*this, SCI_GETMODIFY) != 0;
}

void CodeStyleEdit::setSavePoint() {
    sendTo(*this, SCI_SETSAVEPOINT);
}

QByteArray CodeStyleEdit::fromMimeData(const QMimeData* source, bool& rectangular) const {
    QByteArray text = QsciScintillaBase::fromMimeData(source, rectangular);
    // The engine's paste stops at a zero byte and drops the rest: leave the
    // zero bytes out instead, and say so.
    const auto zeros = static_cast<int>(text.count('\0'));
    if (zeros == 0) return text;
    text.replace(QByteArray(1, '\0'), QByteArray());
    auto* self = const_cast<CodeStyleEdit*>(this);
    QMetaObject::invokeMethod(
        self, [self, zeros] { emit self->zeroBytesLeftOut(zeros); }, Qt::QueuedConnection);
    return text;
}

void CodeStyleEdit::inputMethodEvent(QInputMethodEvent* event) {
    // While a composition is open its preedit sits in the document as
    // tentative text; the editor must leave the document alone until commit.
    if (editor_) editor_->setComposing(!event->preeditString().isEmpty());
    QsciScintillaBase::inputMethodEvent(event);
}

}  // namespace quillet

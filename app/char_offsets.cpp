#include "app/char_offsets.h"

#include <dlfcn.h>

#include <Qsci/qsciscintillabase.h>

#include <QAccessible>
#include <atomic>
#include <optional>

namespace quillet {
namespace {

using Send = long (*)(const QsciScintillaBase*, unsigned int, unsigned long, long);

// The library's own definition, which the one below stands in front of.
Send librarySend() {
    static const Send send =
        reinterpret_cast<Send>(dlsym(RTLD_NEXT, "_ZNK17QsciScintillaBase13SendScintillaEjml"));
    return send;
}

std::atomic<unsigned long>& answered() {
    static std::atomic<unsigned long> count{0};
    return count;
}

class Engine {
  public:
    Engine(const QsciScintillaBase& box, Send send) : box_(box), send_(send) {}
    long operator()(unsigned int message, unsigned long wParam = 0, long lParam = 0) const {
        return send_(&box_, message, wParam, lParam);
    }
    bool indexed() const {
        return ((*this)(QsciScintillaBase::SCI_GETLINECHARACTERINDEX)&QsciScintillaBase::
                    SC_LINECHARACTERINDEX_UTF32) != 0;
    }
    unsigned long lineIndex(long line) const {
        return static_cast<unsigned long>((*this)(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE,
                                                  static_cast<unsigned long>(line),
                                                  QsciScintillaBase::SC_LINECHARACTERINDEX_UTF32));
    }
    unsigned long lineStart(long line) const {
        return static_cast<unsigned long>(
            (*this)(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
    }

  private:
    const QsciScintillaBase& box_;
    Send send_;
};

// Characters before `position`: those of the lines above it, and the count
// within its line, which moves a position inside a character to its start
// just as the count from 0 does.
long countFromStart(const Engine& engine, long position) {
    const long line =
        engine(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    return static_cast<long>(engine.lineIndex(line)) +
           engine(QsciScintillaBase::SCI_COUNTCHARACTERS, engine.lineStart(line), position);
}

// The position `offset` characters from the start: found on its line, so an
// offset beyond the text fails there just as it does from 0.
long positionFromStart(const Engine& engine, long offset) {
    const long line =
        engine(QsciScintillaBase::SCI_LINEFROMINDEXPOSITION, static_cast<unsigned long>(offset),
               QsciScintillaBase::SC_LINECHARACTERINDEX_UTF32);
    const long within = offset - static_cast<long>(engine.lineIndex(line));
    return engine(QsciScintillaBase::SCI_POSITIONRELATIVE, engine.lineStart(line), within);
}

std::optional<long> fromIndex(const QsciScintillaBase& box, unsigned int message,
                              unsigned long wParam, long lParam) {
    const bool counting = message == QsciScintillaBase::SCI_COUNTCHARACTERS;
    const bool moving = message == QsciScintillaBase::SCI_POSITIONRELATIVE;
    if ((!counting && !moving) || wParam != 0 || lParam <= 0) return std::nullopt;
    const Engine engine(box, librarySend());
    if (!engine.indexed()) return std::nullopt;
    answered().fetch_add(1, std::memory_order_relaxed);
    return counting ? countFromStart(engine, lParam) : positionFromStart(engine, lParam);
}

// Whether the library's accessible text asks its conversions here.
bool reachesIndex() {
    if (!librarySend()) return false;
    QsciScintillaBase box;
    box.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, QsciScintillaBase::SC_CP_UTF8);
    box.SendScintilla(QsciScintillaBase::SCI_SETTEXT, "a\xE4\xB8\xAD\r\nb");  // a中 CR LF b
    allocateCharIndex(box);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
    QAccessibleTextInterface* text = accessible ? accessible->textInterface() : nullptr;
    if (!text) return false;
    const unsigned long before = charOffsetsAnswered();
    const int count = text->characterCount();
    return count == 5 && charOffsetsAnswered() > before;
}

}  // namespace

bool charOffsetsFromIndex() {
    static const bool works = reachesIndex();
    return works;
}

void allocateCharIndex(QsciScintillaBase& box) {
    box.SendScintilla(QsciScintillaBase::SCI_ALLOCATELINECHARACTERINDEX,
                      QsciScintillaBase::SC_LINECHARACTERINDEX_UTF32);
}

unsigned long charOffsetsAnswered() {
    return answered().load(std::memory_order_relaxed);
}

}  // namespace quillet

// Stands in front of the library's definition for every caller, the library
// itself included: its accessible text calls it through the dynamic linker.
long QsciScintillaBase::SendScintilla(unsigned int msg, unsigned long wParam, long lParam) const {
    if (const auto answer = quillet::fromIndex(*this, msg, wParam, lParam)) return *answer;
    const quillet::Send send = quillet::librarySend();
    return send ? send(this, msg, wParam, lParam) : 0;
}

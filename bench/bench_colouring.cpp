// Colouring speed on a real box (offscreen):
//  (a) the first colouring of a large real-world PHP file,
//  (b) the same file styled by the box's own PHP lexer, and the ratio a/b,
//  (c) the colouring work of one keystroke near the start and the end of a
//      100,000-line document,
//  (d) key to screen on that document: a shown box with its accessible text
//      in use, from the key press until the coloured line is painted,
//  (e) loading 2.6 MB into a box, with and without the line character index
//      that keeps (d) flat.
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/char_offsets.h"
#include "app/code_style_edit.h"
#include "app/start_up.h"
#include "bench/bench_scale.h"
#include "editor/syntax_editor.h"

using namespace quillet;
// The thread's own processor time: the machine is shared, and time spent
// waiting for a processor is no cost of the colouring.
struct Clock {
    using time_point = std::chrono::duration<double, std::milli>;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(static_cast<double>(t.tv_sec) * 1e3 +
                          static_cast<double>(t.tv_nsec) / 1e6);
    }
};

namespace {

double msSince(Clock::time_point start) {
    return (Clock::now() - start).count();
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One box driven by its editor, coloured only when asked.
struct EditedBox {
    EditedBox() {
        box.resize(800, 600);
        box.reportTo(&editor);
        editor.attach(1, box.boxId());
    }
    // As the main window does: colour right after each update event.
    void colourAfterUpdates() {
        QObject::connect(&box, &CodeStyleEdit::updated, &box, [this] {
            QMetaObject::invokeMethod(
                &box, [this] { editor.colourAllLines(); }, Qt::QueuedConnection);
        });
    }
    ~EditedBox() { box.reportTo(nullptr); }
    // Paints whatever is pending and runs the colouring that the paint's
    // update event queued, until nothing is left to do.
    void settle() {
        for (int i = 0; i < 2; ++i) {
            QApplication::processEvents();
            box.viewport()->repaint();
        }
        QApplication::processEvents();
    }
    void setText(const std::string& text) {
        box.SendScintilla(QsciScintillaBase::SCI_SETTEXT, text.c_str());
    }
    CodeStyleEdit box;
    SyntaxEditor editor;
};

double firstColouring(const std::string& text) {
    EditedBox b;
    b.setText(text);
    const auto start = Clock::now();
    b.editor.colourAllLines();
    return msSince(start);
}

double lexerStyling(const std::string& text, const char* language) {
    CodeStyleEdit box;
    box.SendScintilla(QsciScintillaBase::SCI_SETLEXERLANGUAGE, 0UL, language);
    if (box.SendScintilla(QsciScintillaBase::SCI_GETLEXER) == 0) return -1;
    box.SendScintilla(QsciScintillaBase::SCI_SETTEXT, text.c_str());
    const auto start = Clock::now();
    box.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    return msSince(start);
}

std::string bigDocument(int lines) {
    const char* shapes[] = {"    $total = compute($a, $b) + 12.5; // keep\r\n",
                            "    echo \"value: \" . $x[3];\r\n", "function name_%d($p) {\r\n",
                            "}\r\n"};
    std::string text;
    char line[128];
    for (int i = 0; i < lines; ++i) {
        std::snprintf(line, sizeof line, shapes[i % 4], i);
        text += line;
    }
    return text;
}

// Median time of SCI_SETTEXT into a fresh UTF-8 box.
double loading(const std::string& text, bool indexed) {
    std::vector<double> samples;
    for (int i = 0; i < 9; ++i) {
        QsciScintillaBase box;
        box.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, QsciScintillaBase::SC_CP_UTF8);
        if (indexed) allocateCharIndex(box);
        const auto start = Clock::now();
        box.SendScintilla(QsciScintillaBase::SCI_SETTEXT, text.c_str());
        samples.push_back(msSince(start));
    }
    return median(samples);
}

// Median time from a key press at the end of `line` to the painted,
// coloured result, as the main window colours: right after each update.
double keyToScreen(EditedBox& b, int line, const QString& key) {
    std::vector<double> samples;
    for (int i = 0; i < 25; ++i) {
        const long at = b.box.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
        b.box.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, at);
        b.box.SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
        b.settle();
        const auto start = Clock::now();
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QApplication::sendEvent(&b.box, &press);
        b.settle();
        samples.push_back(msSince(start));
    }
    return median(samples);
}

// Median colouring time after one typed character on the given line.
double keystroke(EditedBox& b, int line, const QString& key) {
    std::vector<double> samples;
    for (int i = 0; i < benchSize(25, 1); ++i) {
        const long at = b.box.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
        b.box.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, at);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QApplication::sendEvent(&b.box, &press);
        const auto start = Clock::now();
        b.editor.colourAllLines();
        samples.push_back(msSince(start));
    }
    return median(samples);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    mapChineseFonts();
    const std::string path = argc > 1 ? argv[1] : QUILLET_SHARED_DIR "/corpus/php/tcpdf.php";
    // The box holds what the user typed on Windows: CR LF line ends.
    std::string text;
    for (char c : readFile(path)) {
        if (c == '\n' && (text.empty() || text.back() != '\r')) text += '\r';
        text += c;
    }
    if (text.empty()) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    const auto lineCount = std::count(text.begin(), text.end(), '\n') + 1;

    std::vector<double> ours, lexer;
    const char* language = "hypertext";
    for (int i = 0; i < benchSize(9, 1); ++i) {
        ours.push_back(firstColouring(text));
        lexer.push_back(lexerStyling(text, language));
    }
    const double a = median(ours), b = median(lexer);
    std::printf("file: %s (%zu bytes, %ld lines)\n", path.c_str(), text.size(), lineCount);
    std::printf("(a) first colouring, ours:          %8.1f ms (median of 9)\n", a);
    std::printf("(b) box's own \"%s\" lexer:    %8.1f ms (median of 9)\n", language, b);
    std::printf("    ratio a/b:                      %8.2f (goal <= 0.5)\n", a / b);

    const int lines = benchSize(100000, 1000);
    EditedBox big;
    big.setText(bigDocument(lines));
    big.editor.colourAllLines();
    std::printf("(c) colouring per keystroke, %d lines (median of 25):\n", lines);
    for (int line : {10, lines - 10}) {
        std::printf("    line %5d, ASCII 'x':            %8.3f ms (goal <= 0.05 ms)\n", line,
                    keystroke(big, line, "x"));
        std::printf("    line %5d, full-width comma:     %8.3f ms\n", line,
                    keystroke(big, line, QStringLiteral("，")));
    }

    // A screen reader's view: once the accessible text exists, the box keeps
    // its caret offset up to date on every update.
    EditedBox shown;
    shown.colourAfterUpdates();
    shown.setText(bigDocument(lines));
    shown.box.show();
    shown.settle();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&shown.box);
    const bool hasText = accessible && accessible->textInterface();
    std::printf("(d) key to screen, %d lines, accessible text %s (median of 25):\n", lines,
                hasText ? "on" : "MISSING");
    for (const auto& [name, key] : {std::pair{"ASCII 'x'", QStringLiteral("x")},
                                    std::pair{"full-width comma", QStringLiteral("，")}}) {
        const double start = keyToScreen(shown, 10, key);
        const double end = keyToScreen(shown, lines - 10, key);
        std::printf(
            "    %-16s  line 10: %7.2f ms  line %d: %7.2f ms  end/start %5.2f (goal <= 1.2)\n",
            name, start, lines - 10, end, end / start);
    }

    std::string large;
    while (large.size() < 2600000) large += text;
    large.resize(2600000);
    std::printf("(e) loading %.1f MB (median of 9): %.1f ms without the index, %.1f ms with it\n",
                static_cast<double>(large.size()) / 1e6, loading(large, false),
                loading(large, true));
    return 0;
}

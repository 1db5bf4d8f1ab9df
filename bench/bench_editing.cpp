// The editing basics on a 100,000-line document in a real box (offscreen):
//  (a) find-next of a match at the far end, from the start,
//  (b) 全部替换 of 10,000 matches, the colouring of the changed lines included,
//  (c) the status bar's update for one caret move at line 99,990.
#include <QApplication>
#include <QStatusBar>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/caret_status.h"
#include "app/code_style_edit.h"
#include "app/text_finder.h"
#include "bench/bench_scale.h"
#include "editor/syntax_editor.h"

using namespace quillet;
using Clock = std::chrono::steady_clock;
using Sci = QsciScintillaBase;

namespace {

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

const int kLines = benchSize(100000, 1000);

// 100,000 lines of PHP with Chinese text; "$total" 10,000 times, on every tenth line.
std::string document() {
    std::string text = "<?php $total = 0;\n";
    for (int i = 1; i < kLines; ++i) {
        text += i % 10 == 0 ? "$sum += " + std::to_string(i) + "; $total++; // 合计\n"
                            : "echo strlen(\"第" + std::to_string(i) + "行\"), PHP_EOL;\n";
    }
    return text;
}

struct EditedBox {
    EditedBox() {
        box.resize(800, 600);
        box.reportTo(&editor);
        editor.attach(1, box.boxId());
        box.SendScintilla(Sci::SCI_SETTEXT, document().c_str());
        editor.colourAllLines();
    }
    ~EditedBox() { box.reportTo(nullptr); }
    CodeStyleEdit box;
    SyntaxEditor editor;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    EditedBox b;
    TextFinder finder(b.box);

    b.box.SendScintilla(Sci::SCI_APPENDTEXT, 6UL, "needle");
    std::vector<double> finds;
    for (int i = 0; i < benchSize(20, 1); ++i) {
        b.box.SendScintilla(Sci::SCI_GOTOPOS, 0UL);
        b.box.SendScintilla(Sci::SCI_INSERTTEXT, 0UL, " ");  // the engine's gap moves to the start
        const auto start = Clock::now();
        finder.find(QStringLiteral("needle"), {}, true);
        finds.push_back(msSince(start));
    }
    std::printf("find-next, match at the end of %d lines: %.3f ms (goal <= 10)\n", kLines,
                median(finds));

    QStatusBar bar;
    CaretStatus status(b.box, bar);
    const auto lastLines = static_cast<unsigned long>(kLines - 10);
    const long line = b.box.SendScintilla(Sci::SCI_POSITIONFROMLINE, lastLines);
    std::vector<double> moves;
    for (int i = 0; i < benchSize(200, 1); ++i) {
        b.box.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(line + i % 20));
        const auto t = Clock::now();
        status.update();
        moves.push_back(msSince(t));
    }
    std::printf("status bar per caret move at line %lu: %.4f ms (goal <= 0.1)\n", lastLines + 1,
                median(moves));
    const auto start = Clock::now();
    const int replaced = finder.replaceAll(QStringLiteral("$total"), QStringLiteral("$总计"), {});
    b.editor.colourAllLines();
    std::printf("replace all, %d matches, with colouring: %.1f ms (goal <= 200)\n", replaced,
                msSince(start));

    return 0;
}

/*
 * Binds a SyntaxEditor to a window and a code box and readies it. It switches the box to UTF-8,
 * sets the font, size and colours of styles 1 to 8 and the line-number margin, then compiles each
 * token pattern and records a witness of four of the compiled regexes. Every line already in the
 * box is marked for colouring, and ready is set only once all of this is done.
 */
#include "editor/syntax_editor.h"
#include "editor/token_patterns.h"
#include "text/gbk_literal.h"

namespace quillet {
namespace {

constexpr int kLineNumberMargin = 1;
constexpr int kLineNumberType = 1;

}  // namespace

void SyntaxEditor::attach(std::intptr_t window, BoxId control,
                          std::optional<int> style1SizeIncrease, std::optional<Text> fontName,
                          std::optional<int> fontSize, std::optional<Colour> style2Fore,
                          std::optional<Colour> style2Back, std::optional<Colour> commentColour,
                          std::optional<Colour> stringColour,
                          std::optional<Colour> delimiterColour) {
    windowId = window;
    controlId = control;
    const CodeBox b = box();
    b.setUtf8Mode(true);

    // Absent options take defaults: style 1 gets size plus increase, 9 + 4 = 13 points with no
    // arguments, and every other style gets size.
    const int increase = style1SizeIncrease.value_or(4);
    const Text font = fontName.value_or(gbk("宋体"));
    const int size = fontSize.value_or(9);

    auto fontAndSize = [&](int style, int points) {
        b.setStyleFont(style, font);
        b.setStyleSize(style, points);
    };
    fontAndSize(1, size + increase);
    fontAndSize(2, size);
    b.setStyleFore(2, style2Fore.value_or(0x000000));
    b.setStyleBack(2, style2Back.value_or(0xECECEC));
    fontAndSize(4, size);
    b.setStyleFore(4, commentColour.value_or(0x008000));
    fontAndSize(3, size);
    b.setStyleFore(3, stringColour.value_or(0x000080));
    fontAndSize(7, size);
    b.setStyleFore(7, delimiterColour.value_or(0x0000FF));
    fontAndSize(5, size);
    b.setStyleFore(5, 0xFF0000);
    fontAndSize(6, size);
    b.setStyleFore(6, 0x000000);
    fontAndSize(8, size);
    b.setStyleFore(8, 0xFF0090);

    b.setMarginType(kLineNumberMargin, kLineNumberType);
    b.setMarginWidth(kLineNumberMargin, 24);
    b.setLeftMargin(6);
    b.setRightMargin(6);

    // The delimiter, blank, comment and quote patterns are kept as text as well as compiled; the
    // string, number and letters patterns are only compiled.
    delimiterPattern = gbk(kDelimiterPattern);
    delimiterRegex.create(delimiterPattern);
    blankPattern = gbk(kBlankPattern);
    blankRegex.create(blankPattern);
    commentPattern = gbk(kCommentPattern);
    commentRegex.create(commentPattern);
    quotePattern = gbk(kQuotePattern);
    quoteRegex.create(quotePattern);
    stringRegex.create(gbk(kStringPattern));
    numberRegex.create(gbk(kNumberPattern));
    lettersRegex.create(gbk(kLettersPattern));
    // The witnesses are taken after every create call, so they describe the regexes just compiled,
    // before followPatterns runs against them.
    attached_ = {commentRegex.regExp().witness(), stringRegex.regExp().witness(),
                 delimiterRegex.regExp().witness(), numberRegex.regExp().witness()};
    followPatterns();

    // Whatever the box holds already is coloured at the next update.
    changes_.markLines(0, b.getLineCount() - 1, true);
    // ready is set last, after the styles, patterns and marks are all in place.
    ready = true;
}

}  // namespace quillet

/*
 * Keeps the status bar's labels in step with the code box. Each screen update recomputes the
 * caret's line and column, but the selection's character count is recomputed only when the
 * selection's ends differ from the last pair counted. An edit resets that pair so the next update
 * counts again.
 */
#include "app/caret_status.h"

#include <QLabel>
#include <QStatusBar>

#include "app/box_send.h"
#include "app/code_style_edit.h"

namespace quillet {

namespace {

using Sci = QsciScintillaBase;

// Counts characters rather than bytes between two byte positions, so a character of several bytes
// takes one column.
long characters(const CodeStyleEdit& box, long start, long end) {
    return boxSend(box, Sci::SCI_COUNTCHARACTERS, static_cast<unsigned long>(start), end);
}

}  // namespace

CaretStatus::CaretStatus(CodeStyleEdit& box, QStatusBar& bar)
    : box_(box),
      place_(new QLabel(&bar)),
      selection_(new QLabel(&bar)),
      encoding_(new QLabel(QStringLiteral("GBK"), &bar)) {
    bar.addWidget(place_);
    bar.addWidget(selection_);
    bar.addPermanentWidget(encoding_);
    connect(&box, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { update(); });
    // An edit inside the selection can change its length without moving its ends, so the cached
    // pair is dropped here.
    connect(&box, &QsciScintillaBase::SCN_MODIFIED, this, [this] { counted_ = {-1, -1}; });
    update();
}

void CaretStatus::update() {
    const long caret = boxSend(box_, Sci::SCI_GETCURRENTPOS);
    const long line = boxSend(box_, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    const long lineStart =
        boxSend(box_, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    // The column is the character count from the line start, plus one: a caret just after "ab" on
    // the first line shows 行 1，列 3.
    place_->setText(
        QStringLiteral("行 %1，列 %2").arg(line + 1).arg(characters(box_, lineStart, caret) + 1));

    // Counting a large selection's characters is worth doing once, not per scroll.
    const std::pair selection{boxSend(box_, Sci::SCI_GETSELECTIONSTART),
                              boxSend(box_, Sci::SCI_GETSELECTIONEND)};
    if (selection == counted_) return;
    counted_ = selection;
    const auto [start, end] = selection;
    selection_->setText(start == end
                            ? QString()
                            : QStringLiteral("已选 %1 个字符").arg(characters(box_, start, end)));
}

void CaretStatus::setEncoding(const QString& name) {
    encoding_->setText(name);
}

QString CaretStatus::text() const {
    QStringList parts{place_->text()};
    if (!selection_->text().isEmpty()) parts << selection_->text();
    parts << encoding_->text();
    return parts.join(QStringLiteral("  "));
}

}  // namespace quillet

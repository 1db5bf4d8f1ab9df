/*
 * Finds and replaces text in the code box by searching the engine's own bytes in place. text()
 * hands out a view straight onto the engine's buffer, and find searches from the selection and
 * wraps to the document's other end once. replace edits only when the current selection is itself
 * a match, then hands over to find. replaceAll collects every match before its first edit, because
 * the view from text() points into a buffer that edits may move, and then replaces the matches
 * from last to first.
 */
#include "app/text_finder.h"

#include <vector>

#include "app/box_send.h"
#include "app/code_style_edit.h"

namespace quillet {

namespace {

using Sci = QsciScintillaBase;

// Wraps the array's bytes without copying, so the view is usable only while the array lives; the
// needles are therefore kept in named locals for the whole search.
std::string_view view(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

}  // namespace

std::string_view TextFinder::text() const {
    // The engine closes its gap so the whole text lies in one piece.
    const auto* bytes = reinterpret_cast<const char*>(boxSend(box_, Sci::SCI_GETCHARACTERPOINTER));
    // SCI_GETLENGTH counts bytes, not characters, so the view covers exactly the bytes the byte
    // search works on.
    return {bytes, static_cast<std::size_t>(boxSend(box_, Sci::SCI_GETLENGTH))};
}

// The range holds byte positions as the engine counts them; the selection is set first so the
// scroll shows the selected match.
void TextFinder::select(ByteRange range) const {
    boxSend(box_, Sci::SCI_SETSEL, range.start, static_cast<long>(range.end));
    boxSend(box_, Sci::SCI_SCROLLRANGE, range.start, static_cast<long>(range.end));
}

TextFinder::Result TextFinder::find(const QString& what, SearchOptions options, bool forward) {
    const QByteArray needle = what.toUtf8();
    const std::string_view haystack = text();
    const auto selStart = static_cast<std::size_t>(boxSend(box_, Sci::SCI_GETSELECTIONSTART));
    const auto selEnd = static_cast<std::size_t>(boxSend(box_, Sci::SCI_GETSELECTIONEND));

    // Forward starts at the selection's end, so repeated find-next never returns the match already
    // selected; with "needle" selected at [10,16), the search starts at 16. Backward starts at the
    // selection's start.
    std::optional<ByteRange> found = forward
                                         ? findForward(haystack, view(needle), selEnd, options)
                                         : findBackward(haystack, view(needle), selStart, options);
    Result result = Result::Found;
    if (!found) {
        // The second search covers the whole text, so a single match that is already selected is
        // found again and reported as FoundAfterWrap.
        found = forward ? findForward(haystack, view(needle), 0, options)
                        : findBackward(haystack, view(needle), haystack.size(), options);
        result = Result::FoundAfterWrap;
    }
    // On NotFound the selection is left as it was.
    if (!found) return Result::NotFound;
    select(*found);
    return result;
}

bool TextFinder::selectionMatches(const QByteArray& needle, SearchOptions options) const {
    const auto selStart = static_cast<std::size_t>(boxSend(box_, Sci::SCI_GETSELECTIONSTART));
    const auto selEnd = static_cast<std::size_t>(boxSend(box_, Sci::SCI_GETSELECTIONEND));
    // Only a selection exactly as many bytes long as the needle can match; an empty selection
    // never matches a non-empty needle.
    if (selEnd - selStart != static_cast<std::size_t>(needle.size())) return false;
    const std::optional<ByteRange> at = findForward(text(), view(needle), selStart, options);
    // The first hit from selStart must start exactly there, so the selected bytes themselves match
    // under the given options.
    return at && at->start == selStart;
}

TextFinder::Result TextFinder::replace(const QString& what, const QString& with,
                                       SearchOptions options) {
    const QByteArray needle = what.toUtf8();
    // An empty needle replaces nothing and falls through to find.
    if (!needle.isEmpty() && selectionMatches(needle, options)) {
        const QByteArray replacement = with.toUtf8();
        boxSend(box_, Sci::SCI_TARGETFROMSELECTION);
        boxSend(box_, Sci::SCI_REPLACETARGET, static_cast<unsigned long>(replacement.size()),
                reinterpret_cast<long>(replacement.constData()));
        // Moving the caret to the end of the inserted text makes the following find start after
        // the replacement, so it cannot match inside it.
        boxSend(box_, Sci::SCI_GOTOPOS,
                static_cast<unsigned long>(boxSend(box_, Sci::SCI_GETTARGETEND)));
    }
    // find runs even when nothing was replaced, so replace on a selection that is not a match acts
    // as find-next.
    return find(what, options, true);
}

int TextFinder::replaceAll(const QString& what, const QString& with, SearchOptions options) {
    const QByteArray needle = what.toUtf8();
    const QByteArray replacement = with.toUtf8();
    std::vector<ByteRange> matches;
    const std::string_view haystack = text();
    // Each search starts where the previous match ended, so no two collected matches overlap.
    for (auto at = findForward(haystack, view(needle), 0, options); at;
         at = findForward(haystack, view(needle), at->end, options))
        matches.push_back(*at);
    if (matches.empty()) return 0;

    // From the last match back, so the places still to replace keep their offsets.
    boxSend(box_, Sci::SCI_BEGINUNDOACTION);
    for (auto m = matches.rbegin(); m != matches.rend(); ++m) {
        boxSend(box_, Sci::SCI_SETTARGETRANGE, m->start, static_cast<long>(m->end));
        boxSend(box_, Sci::SCI_REPLACETARGET, static_cast<unsigned long>(replacement.size()),
                reinterpret_cast<long>(replacement.constData()));
    }
    boxSend(box_, Sci::SCI_ENDUNDOACTION);
    // The count is of the matches collected before any edit.
    return static_cast<int>(matches.size());
}

}  // namespace quillet

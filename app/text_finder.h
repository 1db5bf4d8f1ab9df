#pragma once

#include <QString>

#include "text/byte_search.h"

namespace quillet {

class CodeStyleEdit;

// Find and replace in the code box. The text to find is converted once and
// searched for in the box's own UTF-8 bytes, never in a copy of them.
class TextFinder {
  public:
    enum class Result { Found, FoundAfterWrap, NotFound };

    explicit TextFinder(CodeStyleEdit& box) : box_(box) {}

    // Selects the next match after the selection (or the one before it) and
    // scrolls it into view, wrapping round the document's end once.
    Result find(const QString& what, SearchOptions options, bool forward);

    // Replaces the selection when it is a match, then finds the next one.
    Result replace(const QString& what, const QString& with, SearchOptions options);

    // Replaces every match in one undo step; answers how many there were.
    int replaceAll(const QString& what, const QString& with, SearchOptions options);

  private:
    std::string_view text() const;
    bool selectionMatches(const QByteArray& needle, SearchOptions options) const;
    void select(ByteRange range) const;

    CodeStyleEdit& box_;
};

}  // namespace quillet

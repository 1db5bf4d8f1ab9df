#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// A piece of a child's output ready to show: a whole line, or the start of
// one that has not ended yet.
struct OutputPiece {
    QString text;
    bool endsLine = false;
    std::string bytes;  // as the child wrote them, line end left out
};

// One output stream of a child (stdout or stderr), arriving in pieces of any
// size, cut into lines and made readable.
class OutputStream {
  public:
    // Every line the bytes complete, without its line end (LF or CR LF).
    std::vector<OutputPiece> feed(std::string_view bytes);
    // The unfinished line held so far, up to its last whole character, or,
    // at the end of the stream, all of it. Empty text when nothing is held.
    OutputPiece takeUnfinished(bool atEnd);
    std::size_t heldBytes() const { return held_.size(); }

  private:
    std::string held_;
};

// A line of a child's output as text. Scripts write GBK, while the paths in
// PHP's messages are UTF-8, often both on one line: a line that is valid
// UTF-8 is read as UTF-8; otherwise its UTF-8 sequences of three or four
// bytes (CJK and beyond, which GBK text hardly ever forms) are read as
// UTF-8 and everything else as GBK.
QString readableText(std::string_view line);

// How many bytes at the start of `bytes` hold whole characters, UTF-8 or GBK.
std::size_t wholeCharacters(std::string_view bytes);

}  // namespace quillet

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
};

// One output stream of a child (stdout or stderr), arriving in pieces of any
// size, cut into lines and made readable: each line is read as UTF-8 when it
// is valid UTF-8, else as GBK (the scripts' own text).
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

// How many bytes at the start of `bytes` hold whole characters, UTF-8 or GBK.
std::size_t wholeCharacters(std::string_view bytes);

}  // namespace quillet

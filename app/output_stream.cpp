#include "app/output_stream.h"

#include "app/compiler_output.h"

namespace quillet {
namespace {

std::size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The length of the UTF-8 text before an unfinished last sequence, or npos
// when the bytes are no UTF-8.
std::size_t wholeUtf8(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t length = utf8Length(static_cast<unsigned char>(bytes[at]));
        if (length == 0) return std::string_view::npos;
        for (std::size_t i = 1; i < length && at + i < bytes.size(); ++i)
            if ((static_cast<unsigned char>(bytes[at + i]) & 0xC0) != 0x80)
                return std::string_view::npos;
        if (at + length > bytes.size()) return at;
        at += length;
    }
    return at;
}

QString lineText(std::string_view bytes) {
    if (!bytes.empty() && bytes.back() == '\r') bytes.remove_suffix(1);
    return decodeOutput(std::string(bytes));
}

}  // namespace

std::size_t wholeCharacters(std::string_view bytes) {
    const std::size_t utf8 = wholeUtf8(bytes);
    if (utf8 != std::string_view::npos) return utf8;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const bool lead = static_cast<unsigned char>(bytes[at]) >= 0x81;
        if (lead && at + 1 == bytes.size()) break;  // its second byte is still to come
        at += lead ? 2 : 1;
    }
    return at;
}

std::vector<OutputPiece> OutputStream::feed(std::string_view bytes) {
    std::vector<OutputPiece> lines;
    std::size_t at = 0;
    for (std::size_t end = bytes.find('\n'); end != std::string_view::npos;
         end = bytes.find('\n', at)) {
        held_.append(bytes.substr(at, end - at));
        lines.push_back({lineText(held_), true});
        held_.clear();
        at = end + 1;
    }
    held_.append(bytes.substr(at));
    return lines;
}

OutputPiece OutputStream::takeUnfinished(bool atEnd) {
    std::size_t length = atEnd ? held_.size() : wholeCharacters(held_);
    // A CR may be the first half of a CR LF.
    if (!atEnd && length > 0 && held_[length - 1] == '\r') --length;
    OutputPiece piece{decodeOutput(held_.substr(0, length)), false};
    held_.erase(0, length);
    return piece;
}

}  // namespace quillet

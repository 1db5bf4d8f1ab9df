/*
 * Turns a child's output, which arrives in pieces of any size, into lines of text.
 * OutputStream::feed keeps the bytes after the last LF in held_ until a later piece ends the line.
 * takeUnfinished hands out that held start early, cut at a character boundary so that no
 * multi-byte character is split between two pieces. wholeCharacters finds that boundary with the
 * same UTF-8 and GBK readings that readableText uses to decode.
 */
#include "app/output_stream.h"

#include <QStringDecoder>

#include "app/qt_text.h"

namespace quillet {
namespace {

// Bytes in the sequence a UTF-8 lead byte starts; 0 for a continuation byte, the overlong leads C0
// and C1, or a lead above F4.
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
        // Only the last sequence can run past the end, and its bytes so far were checked above, so
        // it counts as unfinished, not as invalid.
        if (at + length > bytes.size()) return at;
        at += length;
    }
    return at;
}

// The length of the UTF-8 sequence of three or four bytes at `at`, or 0.
std::size_t wideUtf8At(std::string_view bytes, std::size_t at) {
    const std::size_t length = utf8Length(static_cast<unsigned char>(bytes[at]));
    if (length < 3 || at + length > bytes.size()) return 0;
    // Decoding catches sequences the lead byte alone lets through; they come back with the
    // replacement character and are then left to the GBK reading.
    const QString decoded = QString::fromUtf8(bytes.data() + at, static_cast<qsizetype>(length));
    return decoded.contains(QChar::ReplacementCharacter) ? 0 : length;
}

OutputPiece lineOf(std::string_view bytes) {
    if (!bytes.empty() && bytes.back() == '\r') bytes.remove_suffix(1);
    return {readableText(bytes), true, std::string(bytes)};
}

}  // namespace

QString readableText(std::string_view line) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString whole = utf8(QByteArrayView(line.data(), static_cast<qsizetype>(line.size())));
    if (!utf8.hasError()) return whole;
    QString text;
    Text gbkRun;
    for (std::size_t at = 0; at < line.size();) {
        const auto byte = static_cast<unsigned char>(line[at]);
        const std::size_t wide = byte >= 0x80 ? wideUtf8At(line, at) : 0;
        if (wide > 0) {
            text += fromText(gbkRun);
            gbkRun.clear();
            text += QString::fromUtf8(line.data() + at, static_cast<qsizetype>(wide));
            at += wide;
        } else {
            // A GBK lead byte takes the next byte with it, so a trail byte in the ASCII range is
            // not read as a character of its own.
            const std::size_t length = byte >= 0x81 && at + 1 < line.size() ? 2 : 1;
            gbkRun.append(line.substr(at, length));
            at += length;
        }
    }
    return text + fromText(gbkRun);
}

std::size_t wholeCharacters(std::string_view bytes) {
    const std::size_t utf8 = wholeUtf8(bytes);
    if (utf8 != std::string_view::npos) return utf8;
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Worked: B0 A1 B0 is no UTF-8 because B0 cannot lead, so GBK pairs are counted; the first
        // pair ends at 2, the last lead waits for its partner, and 2 is returned.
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
        // held_ carries the start of a line from earlier calls; feed("ab\r\ncd") yields one piece
        // "ab" and keeps "cd" for later.
        held_.append(bytes.substr(at, end - at));
        lines.push_back(lineOf(held_));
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
    const std::string_view taken = std::string_view(held_).substr(0, length);
    OutputPiece piece{readableText(taken), false, std::string(taken)};
    held_.erase(0, length);
    return piece;
}

}  // namespace quillet

/*
 * Converts file names between raw bytes and QString without losing bytes that are not UTF-8.
 * PathText turns each such byte into a lone low surrogate and PathBytes turns it back;
 * IsEscapedByte is the one test that tells these from ordinary characters, for PathBytes and
 * DisplayText alike. The URL functions build on this pair, so a name survives the way into an
 * address and back.
 */
#include "ui/common/PathText.h"

namespace quorvane {
namespace {

constexpr char16_t kEscapeBase = 0xDC00;
constexpr char16_t kReplacement = 0xFFFD;

// The length of the well-formed UTF-8 sequence at `at` (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0.
std::size_t SequenceLength(const std::string& bytes, std::size_t at, char32_t& codePoint) {
  // Plain char may be signed, which would break the comparisons below for bytes from 0x80 up.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  std::size_t length = 0;
  char32_t minimum = 0;
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, minimum = 0x80, codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, minimum = 0x800, codePoint = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, minimum = 0x10000, codePoint = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > bytes.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
  }
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  // The minimum catches longer overlong forms: E0 80 80 decodes to 0, below 0x800.
  if (codePoint < minimum || codePoint > 0x10FFFF || surrogate) return 0;
  return length;
}

bool IsEscapedByte(const QString& text, qsizetype at) {
  const char16_t unit = text[at].unicode();
  // A low surrogate after a high one is half of a real character: U+1F480 is D83D DC80, and its
  // second unit must not be taken for the byte 0x80.
  const bool paired = at > 0 && text[at - 1].isHighSurrogate();
  return unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF && !paired;
}

void AppendUtf8(char32_t codePoint, std::string& out) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

}  // namespace

QString PathText(const std::string& pathBytes) {
  // Most names are valid UTF-8: Qt's decoder is then right and much faster. It marks every
  // ill-formed sequence with U+FFFD, so only names with that character take the slow way.
  QString text = QString::fromUtf8(pathBytes.data(), static_cast<qsizetype>(pathBytes.size()));
  // A name that really contains U+FFFD also goes on to the loop, which decodes it to the same
  // character.
  if (!text.contains(QChar(kReplacement))) return text;
  text.clear();
  text.reserve(static_cast<qsizetype>(pathBytes.size()));
  for (std::size_t at = 0; at < pathBytes.size();) {
    char32_t codePoint = 0;
    const std::size_t length = SequenceLength(pathBytes, at, codePoint);
    if (length == 0) {
      // Only one byte is escaped before decoding resumes at the next: E2 82 41 gives U+DCE2,
      // U+DC82 and "A". ASCII bytes are always well formed, so escapes start at U+DC80.
      text += QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(pathBytes[at])));
      ++at;
      continue;
    }
    text += QString::fromUcs4(&codePoint, 1);
    at += length;
  }
  return text;
}

std::string PathBytes(const QString& pathText) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(pathText.size()));
  for (qsizetype at = 0; at < pathText.size(); ++at) {
    const QChar unit = pathText[at];
    // This test comes first, since an escaped byte is itself a surrogate and would otherwise end
    // up as U+FFFD below.
    if (IsEscapedByte(pathText, at)) {
      bytes += static_cast<char>(unit.unicode() - kEscapeBase);
    } else if (unit.isHighSurrogate() && at + 1 < pathText.size() && pathText[at + 1].isLowSurrogate()) {
      AppendUtf8(QChar::surrogateToUcs4(unit, pathText[at + 1]), bytes);
      ++at;
    } else if (unit.isSurrogate()) {
      // A stray surrogate outside the escape range stands for no byte and has no UTF-8 form.
      AppendUtf8(kReplacement, bytes);
    } else {
      AppendUtf8(unit.unicode(), bytes);
    }
  }
  return bytes;
}

QString DisplayText(const QString& pathText) {
  QString shown = pathText;
  for (qsizetype at = 0; at < shown.size(); ++at) {
    if (IsEscapedByte(pathText, at)) shown[at] = QChar(kReplacement);
  }
  return shown;
}

QUrl LocalFileUrl(const QString& pathText) {
  // Equal texts mean there is no escaped byte, so Qt's own conversion loses nothing.
  if (DisplayText(pathText) == pathText) return QUrl::fromLocalFile(pathText);
  const QByteArray bytes = QByteArray::fromStdString(PathBytes(pathText));
  // The slashes stay unencoded to remain separators; an escaped byte 0xFF appears as "%FF".
  return QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"), QUrl::StrictMode);
}

QString PathTextOfUrl(const QUrl& url) {
  if (!url.isLocalFile()) return {};
  // The fully encoded path is pure ASCII, so Latin-1 keeps it whole. Decoding the percent signs as
  // bytes, not as text, lets PathText escape those that are not UTF-8.
  const QByteArray encodedPath = url.path(QUrl::FullyEncoded).toLatin1();
  return PathText(QByteArray::fromPercentEncoding(encodedPath).toStdString());
}

}  // namespace quorvane

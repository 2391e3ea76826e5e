/*
 * Turns the raw bytes of a cue sheet into UTF-8 by trying the surest evidence first.
 * DecodeSheetText looks for a byte-order mark, then tests the bytes as UTF-8, and asks the charset
 * detector for a name when both fail. UTF-16 and detected charsets share one conversion step
 * through iconv. A failure returns false with a phrase in `why` that callers put after their own
 * words.
 */
#include "batch/CueText.h"

#include <iconv.h>
#include <uchardet/uchardet.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace quorvane {
namespace {

struct IconvCloser {
  void operator()(iconv_t handle) const { iconv_close(handle); }
};
using IconvHandle = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

struct UchardetDeleter {
  void operator()(uchardet_t detector) const { uchardet_delete(detector); }
};
using Detector = std::unique_ptr<std::remove_pointer_t<uchardet_t>, UchardetDeleter>;

bool IsValidUtf8(const std::string& text) {
  std::size_t index = 0;
  while (index < text.size()) {
    const auto lead = static_cast<unsigned char>(text[index]);
    std::size_t length = 0;
    // Bytes 0x80 to 0xC1 and 0xF5 to 0xFF can't start a character in UTF-8, so they fall through
    // to the final else.
    if (lead < 0x80) length = 1;
    else if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    else return false;
    // A character cut off by the end of the text is refused here, which also keeps the loop below
    // inside the string.
    if (index + length > text.size()) return false;
    for (std::size_t next = 1; next < length; ++next) {
      if ((static_cast<unsigned char>(text[index + next]) & 0xC0) != 0x80) return false;
    }
    index += length;
  }
  return true;
}

bool Convert(const std::string& bytes, const char* encoding, std::string& utf8, std::string& why) {
  const iconv_t opened = iconv_open("UTF-8", encoding);
  if (opened == reinterpret_cast<iconv_t>(-1)) {
    why = std::string("the encoding ") + encoding + " cannot be converted";
    return false;
  }
  // Ownership starts after the check above, because iconv_open reports failure as -1, not null,
  // and the handle's destructor would pass that value to iconv_close.
  const IconvHandle handle(opened);
  std::string input = bytes;
  // Four output bytes per input byte leave room for the growth into UTF-8: 100 bytes of input get
  // a buffer of 416. The unused tail is cut off below.
  std::string output(bytes.size() * 4 + 16, '\0');
  char* in = input.data();
  std::size_t inLeft = input.size();
  char* out = output.data();
  std::size_t outLeft = output.size();
  if (iconv(handle.get(), &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
    why = std::string("the text is not valid ") + encoding + " (" + std::strerror(errno) + ")";
    return false;
  }
  output.resize(output.size() - outLeft);
  utf8 = std::move(output);
  return true;
}

bool StartsWith(const std::string& bytes, const char* prefix, std::size_t length) {
  return bytes.size() >= length && std::memcmp(bytes.data(), prefix, length) == 0;
}

}  // namespace

bool DecodeSheetText(const std::string& bytes, std::string& utf8, std::string& why) {
  if (StartsWith(bytes, "\xEF\xBB\xBF", 3)) {
    utf8 = bytes.substr(3);
    if (IsValidUtf8(utf8)) return true;
    why = "the text after its UTF-8 byte-order mark is not valid UTF-8";
    return false;
  }
  if (StartsWith(bytes, "\xFF\xFE", 2)) return Convert(bytes.substr(2), "UTF-16LE", utf8, why);
  if (StartsWith(bytes, "\xFE\xFF", 2)) return Convert(bytes.substr(2), "UTF-16BE", utf8, why);
  // Empty input passes this test and gives empty text, so the detector isn't asked about it.
  if (IsValidUtf8(bytes)) {
    utf8 = bytes;
    return true;
  }
  const Detector detector(uchardet_new());
  if (uchardet_handle_data(detector.get(), bytes.data(), bytes.size()) != 0) {
    why = "its text encoding could not be examined";
    return false;
  }
  // The detector settles on its answer when told the data has ended, so this has to come before
  // the charset is read.
  uchardet_data_end(detector.get());
  const std::string charset = uchardet_get_charset(detector.get());
  if (charset.empty()) {
    why = "its text encoding is not one that can be recognised";
    return false;
  }
  return Convert(bytes, charset.c_str(), utf8, why);
}

}  // namespace quorvane

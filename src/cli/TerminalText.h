#pragma once
#include <string>
#include <string_view>

namespace quorvane::cli {

// A file name made safe to print on a terminal: C0 controls (newline and escape included),
// DEL and C1 controls become visible "\xNN" escapes of their bytes, so no name can move the
// cursor, clear the screen or start a new line. C1 controls are escaped both as UTF-8
// (U+0080..U+009F, "\xc2\x9b") and as bare bytes 0x80..0x9F outside a valid UTF-8 sequence,
// which a terminal in an 8-bit mode takes for controls ("\x9b" starts a sequence there).
// The bidirectional controls (U+202E among them) and the line and paragraph separators are
// escaped as their UTF-8 bytes too, so a name can't print reversed or across lines.
// Everything else passes unchanged: valid UTF-8, and the bytes of names in other encodings.
std::string EscapeControlCharacters(std::string_view text);

// The same for a message of several lines: its newlines stay, everything else is escaped.
std::string EscapeControlCharactersInLines(std::string_view text);

}  // namespace quorvane::cli

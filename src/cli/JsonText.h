#pragma once
#include <string>
#include <string_view>

namespace quorvane::cli {

// Text as a JSON string, quotes included. Valid UTF-8 passes unchanged (controls, quotes and
// backslashes escaped); a byte that is no part of valid UTF-8 becomes the lone surrogate
// "\udcXX" of that byte, as Python's "surrogateescape" reads it, so a file name in another
// encoding keeps its bytes: json.loads(line)["source"].encode("utf-8", "surrogateescape").
std::string JsonString(std::string_view text);

}  // namespace quorvane::cli

#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane {

// A file size as the media list shows it: "0 KB", or one decimal in KB below 1 MiB, in MB
// below 1 GiB, in GB above ("0.5 KB", "3.0 MB").
std::string FormatFileSize(std::uint64_t bytes);

// The value a size column sorts by. A size text (a number, a space and a two-letter unit)
// counts in KB: "MB" times 1024, "GB" times 1048576, truncated. Any other text, such as the
// decimal range cells, is read whole as a number. Text that is no number reads as 0.
std::int64_t SizeSortValue(std::string_view text);

}  // namespace quorvane

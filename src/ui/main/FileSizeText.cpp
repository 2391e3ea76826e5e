/*
 * Turns byte counts into size texts for people and reads such texts back as numbers in KB, so that
 * sizes in different units can be sorted together.
 */
#include "ui/main/FileSizeText.h"

#include <cstdio>
#include <cstdlib>

namespace quorvane {
namespace {

constexpr std::uint64_t kKiB = 1024;
constexpr std::uint64_t kMiB = 1024 * kKiB;
constexpr std::uint64_t kGiB = 1024 * kMiB;

std::string FormatOneDecimal(double value, const char* unit) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f %s", value, unit);
  return text;
}

double ReadNumber(std::string_view text) {
  // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
  const std::string copy(text);
  return std::strtod(copy.c_str(), nullptr);
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::string FormatFileSize(std::uint64_t bytes) {
  if (bytes == 0) return "0 KB";
  // A file of 1 byte reads "0.0 KB", so only an empty one reads "0 KB".
  if (bytes < kMiB) return FormatOneDecimal(static_cast<double>(bytes) / kKiB, "KB");
  if (bytes < kGiB) return FormatOneDecimal(static_cast<double>(bytes) / kMiB, "MB");
  return FormatOneDecimal(static_cast<double>(bytes) / kGiB, "GB");
}

std::int64_t SizeSortValue(std::string_view text) {
  const std::size_t n = text.size();
  // In "3.0 MB" the space is third from the end; "3.0" times 1024 gives 3072.
  const bool hasUnit = n >= 3 && text[n - 3] == ' ' && IsLetter(text[n - 2]) && IsLetter(text[n - 1]);
  if (!hasUnit) return static_cast<std::int64_t>(ReadNumber(text));
  const std::string_view unit = text.substr(n - 2);
  double factor = 1;
  if (unit == "MB") factor = 1024;
  if (unit == "GB") factor = 1048576;
  return static_cast<std::int64_t>(ReadNumber(text.substr(0, n - 3)) * factor);
}

}  // namespace quorvane

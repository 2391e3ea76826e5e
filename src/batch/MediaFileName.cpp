#include "batch/MediaFileName.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace quorvane {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The text after the last dot of the file name; empty when the name has no dot but a leading
// one (".rm" is a hidden file without an extension).
std::string_view ExtensionOf(std::string_view path) {
  const auto nameStart = path.find_last_of('/') + 1;
  const auto dot = path.find_last_of('.');
  if (dot == std::string_view::npos || dot <= nameStart) return {};
  return path.substr(dot + 1);
}

constexpr std::array<std::string_view, 13> kMediaExtensions = {
    "rm", "ra", "rmvb", "mpeg", "wma", "mp3", "wav", "mpg", "avi", "wmv", "mov", "asf", "ram"};
constexpr std::array<std::string_view, 4> kRealMediaTypes = {"rm", "ra", "ram", "rmvb"};

}  // namespace

bool IsMediaFileName(std::string_view path) {
  const std::string_view extension = ExtensionOf(path);
  return std::any_of(kMediaExtensions.begin(), kMediaExtensions.end(),
                     [extension](std::string_view ending) { return EqualsIgnoringCase(extension, ending); });
}

bool IsRealMediaType(std::string_view type) {
  return std::any_of(kRealMediaTypes.begin(), kRealMediaTypes.end(),
                     [type](std::string_view realType) { return EqualsIgnoringCase(type, realType); });
}

}  // namespace quorvane

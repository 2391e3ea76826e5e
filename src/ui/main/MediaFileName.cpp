/*
 * Decides from text alone, ignoring case, whether a path ends in one of the listed media endings
 * and whether a type string is one of the RealMedia types; no file is opened.
 */
#include "ui/main/MediaFileName.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace quorvane {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // Sizes are compared first because std::equal reads as many characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // std::tolower is undefined for negative values other than EOF, which a signed char
           // above 127 would give.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view ending) {
  // The size check keeps the subtraction from wrapping; for "A.MP3" and "mp3", 5 - 3 = 2 leaves
  // "MP3" to compare.
  return text.size() >= ending.size() && EqualsIgnoringCase(text.substr(text.size() - ending.size()), ending);
}

constexpr std::array<std::string_view, 13> kMediaEndings = {
    "rm", "ra", "rmvb", "mpeg", "wma", "mp3", "wav", "mpg", "avi", "wmv", "mov", "asf", "ram"};
constexpr std::array<std::string_view, 4> kRealMediaTypes = {"rm", "ra", "ram", "rmvb"};

}  // namespace

bool IsMediaFileName(std::string_view path) {
  return std::any_of(kMediaEndings.begin(), kMediaEndings.end(),
                     [path](std::string_view ending) { return EndsWithIgnoringCase(path, ending); });
}

// The whole string must match, so "RM" passes but ".rm" or "a.rm" does not.
bool IsRealMediaType(std::string_view type) {
  return std::any_of(kRealMediaTypes.begin(), kRealMediaTypes.end(),
                     [type](std::string_view realType) { return EqualsIgnoringCase(type, realType); });
}

}  // namespace quorvane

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

// The types the window has always listed.
constexpr std::array<std::string_view, 13> kClassicExtensions = {
    "rm", "ra", "rmvb", "mpeg", "wma", "mp3", "wav", "mpg", "avi", "wmv", "mov", "asf", "ram"};
// Everything else FFmpeg decodes that people keep audio in: lossless and lossy audio files,
// and the video containers audio is taken from.
constexpr std::array<std::string_view, 31> kFurtherExtensions = {
    "flac", "ogg", "oga", "opus", "m4a", "m4b", "mp4", "aac", "mka", "mkv", "webm",
    "aif",  "aiff", "aifc", "ape", "wv", "tta", "ac3", "dts", "mp2", "mpc", "amr",
    "3gp",  "flv", "ts",   "m2ts", "vob", "caf", "w64", "au",  "voc"};
constexpr std::array<std::string_view, 4> kRealMediaTypes = {"rm", "ra", "ram", "rmvb"};

template <std::size_t N>
bool IsOneOf(std::string_view extension, const std::array<std::string_view, N>& extensions) {
  return std::any_of(extensions.begin(), extensions.end(),
                     [extension](std::string_view known) { return EqualsIgnoringCase(extension, known); });
}

}  // namespace

bool IsMediaFileName(std::string_view path) {
  const std::string_view extension = ExtensionOf(path);
  return IsOneOf(extension, kClassicExtensions) || IsOneOf(extension, kFurtherExtensions);
}

bool IsClassicMediaFileName(std::string_view path) { return IsOneOf(ExtensionOf(path), kClassicExtensions); }

bool IsRealMediaType(std::string_view type) { return IsOneOf(type, kRealMediaTypes); }

}  // namespace quorvane

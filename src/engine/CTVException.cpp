/*
 * Raises the engine's errors: a failing result or a non-zero kind becomes a CTVException, whose
 * what() text is composed once at construction, while its location is shortened from the
 * compiler's file path.
 */
#include "engine/CTVException.h"

#include <cstdio>
#include <string_view>

namespace quorvane {
namespace {

std::string Describe(std::uint32_t kind, std::int32_t code, const std::string& message) {
  // Both numbers print as eight hex digits, so the head is 34 characters and fits the buffer; a
  // negative code shows as its unsigned bit pattern.
  char head[64];
  std::snprintf(head, sizeof head, "error 0x%08X (code 0x%08X)", kind, static_cast<std::uint32_t>(code));
  return message.empty() ? std::string(head) : std::string(head) + ": " + message;
}

// Keeps the last folder and the file name without extension: ".../src/engine/Converter.cpp"
// gives "engine/Converter".
std::string ShortSourceName(std::string_view file) {
  const auto lastSlash = file.rfind('/');
  // With the only slash at 0, lastSlash - 1 would wrap round to npos and search the whole path
  // again; that case keeps the full name instead.
  const auto folderStart =
      lastSlash == std::string_view::npos || lastSlash == 0 ? std::string_view::npos : file.rfind('/', lastSlash - 1);
  std::string_view name = folderStart == std::string_view::npos ? file : file.substr(folderStart + 1);
  const auto dot = name.rfind('.');
  return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

}  // namespace

// The description reads the member message, since message_ has been moved from by then; this
// relies on message being declared before description_.
CTVException::CTVException(std::uint32_t kind_, std::int32_t code_, std::string message_, std::string location_)
    : kind(kind_), code(code_), message(std::move(message_)), location(std::move(location_)),
      description_(Describe(kind_, code_, message)) {}

std::string MakeLocation(const char* file, int line, const char* function) {
  return ShortSourceName(file) + ",line " + std::to_string(line) + ",func " + function;
}

void RaiseOnFailure(const std::string& location, HRESULT result, const std::string& message) {
  if (Failed(result)) throw CTVException(ExceptionKind::PlatformFailure, result, message, location);
}

void RaiseKind(const std::string& location, std::uint32_t kind, const std::string& message) {
  if (kind != 0) throw CTVException(kind, 0, message, location);
}

}  // namespace quorvane

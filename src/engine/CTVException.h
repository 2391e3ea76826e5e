#pragma once
#include <cstdint>
#include <exception>
#include <string>

#include "media/HResult.h"

namespace quorvane {

// What failed, carried in CTVException::kind.
namespace ExceptionKind {
constexpr std::uint32_t PlatformFailure = 0x80000001u;  // code holds the failing result
constexpr std::uint32_t SourceMissing = 0x80000008u;
constexpr std::uint32_t NothingToConvert = 0x8000000Au;
constexpr std::uint32_t SourceReadFailed = 0x8000000Bu;  // code holds the input's error
// The source can't be opened (other than missing), is no regular file or is a playlist.
constexpr std::uint32_t SourceUnusable = 0x8000000Cu;
// The source's audio has a rate or channel count no output is made from.
constexpr std::uint32_t AudioUnsupported = 0x8000000Du;
constexpr std::uint32_t EmptyRange = 0x8000000Eu;  // the range ends where it begins or before
// An output file could not be made, written, tagged or given its name; the message says why.
constexpr std::uint32_t OutputFailed = 0x80000010u;
// A stopped run that would have replaced a file; the file was kept.
constexpr std::uint32_t OutputStopped = 0x80000011u;
// The run went to the end of the source without decoding a sample; nothing of it is kept.
constexpr std::uint32_t NothingDecoded = 0x80000012u;
}  // namespace ExceptionKind

// The engine's error type: a kind, the failing code, a short message and where it was raised.
class CTVException : public std::exception {
 public:
  CTVException(std::uint32_t kind, std::int32_t code, std::string message, std::string location);

  const char* what() const noexcept override { return description_.c_str(); }

  std::uint32_t kind;
  std::int32_t code;
  std::string message;
  std::string location;

 private:
  std::string description_;
};

// "engine/Converter,line 42,func Run" from __FILE__, __LINE__ and __func__.
std::string MakeLocation(const char* file, int line, const char* function);

// Raises kind PlatformFailure with the result when it is negative.
void RaiseOnFailure(const std::string& location, HRESULT result, const std::string& message = {});
// Raises the given kind with code 0 when the kind is non-zero.
void RaiseKind(const std::string& location, std::uint32_t kind, const std::string& message = {});

}  // namespace quorvane

#define CTV_LOCATION() ::quorvane::MakeLocation(__FILE__, __LINE__, __func__)
#define CTV_CHECK_RESULT(...) ::quorvane::RaiseOnFailure(CTV_LOCATION(), __VA_ARGS__)
#define CTV_RAISE_KIND(...) ::quorvane::RaiseKind(CTV_LOCATION(), __VA_ARGS__)

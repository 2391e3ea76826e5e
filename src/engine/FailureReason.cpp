/*
 * Puts a failed conversion into words for the user. FailureReason takes the first source that has
 * something to say: the fixed phrase for NothingToConvert, the exception's message, the phrase for
 * its kind, and last the text for its result code.
 */
#include "engine/FailureReason.h"

#include "media/FFmpegHandles.h"

namespace quorvane {
namespace {

std::string KindText(std::uint32_t kind) {
  switch (kind) {
    case ExceptionKind::SourceMissing:
      return "the file does not exist";
    case ExceptionKind::SourceUnusable:
      return "the file can't be opened";
    case ExceptionKind::AudioUnsupported:
      return "its audio can't be converted";
    case ExceptionKind::SourceReadFailed:
      return "reading the file failed";
    case ExceptionKind::EmptyRange:
      return "the chosen range is empty";
    case ExceptionKind::OutputFailed:
      return "the output could not be written";
    case ExceptionKind::OutputStopped:
      return "stopped before the end; the existing file was kept as it was";
    case ExceptionKind::NothingDecoded:
      return "no audio could be decoded from it";
    default:
      return {};
  }
}

}  // namespace

std::string ResultText(HRESULT result) {
  switch (result) {
    case E_OUTOFMEMORY:
      return "there was not enough memory";
    case E_NOTIMPL:
      return "this is not supported";
    case E_ABORT:
      return "it was stopped";
    case E_FAIL:
    case E_POINTER:
    case VFW_E_CANNOT_RENDER:
      return "an internal step of the conversion failed";
    default:
      // Codes not listed above are given to FFmpeg's error text, since a result may carry an
      // FFmpeg error, as a failed source read does.
      return AvErrorText(result);
  }
}

std::string FailureReason(const CTVException& failure) {
  // The kind says more than any message raised with it.
  if (failure.kind == ExceptionKind::NothingToConvert) return "it has no audio stream that can be decoded";
  if (!failure.message.empty()) return failure.message;
  // KindText is empty for kinds it doesn't list, which lets the code decide; a listed kind wins
  // whatever the code is.
  if (std::string text = KindText(failure.kind); !text.empty()) return text;
  return ResultText(failure.code);
}

}  // namespace quorvane

/*
 * Gives each writer status a fixed English phrase, a string literal the caller must not free. The
 * switch has no default, so compilers that check enum switches can warn when a new status lacks
 * its text.
 */
#include "writers/WriterCodes.h"

namespace quorvane {

const char* WriterStatusText(WriterStatus status) {
  switch (status) {
    case WriterStatus::Ok:
      return "the output was written";
    case WriterStatus::CreateFailed:
      return "the output file could not be made";
    case WriterStatus::WriteFailed:
      return "writing the file failed";
    case WriterStatus::SeekFailed:
      return "moving to a place in the file failed";
    case WriterStatus::CloseFailed:
      return "finishing the file failed";
    case WriterStatus::FormatNotAccepted:
      return "the output format does not take this audio";
    case WriterStatus::EncoderInitFailed:
      return "the encoder could not be set up";
    case WriterStatus::NoOutputBuffer:
      return "there was no memory left for the encoded audio";
    case WriterStatus::EncodeFailed:
      return "encoding the audio failed";
    case WriterStatus::FlushFailed:
      return "the encoder could not finish the audio";
  }
  // Reached only by a value outside the enumerators, so the result is never null.
  return "the writer failed";
}

}  // namespace quorvane

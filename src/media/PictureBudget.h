#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace quorvane {

// The pictures carried into one output take at most this many bytes, as a FLAC picture block
// counts them (its length field has 24 bits): a larger picture could not be kept in every
// format, and is no cover anyone shows.
constexpr std::size_t kCarriedPictureBytes = 0xFFFFFF;

// Whether an MP4 cover atom can hold an image of this MIME type (JPEG, PNG, BMP or GIF).
bool Mp4TakesPicture(const std::string& mimeType);

// The bytes a picture takes as a FLAC picture block: its fields, MIME type, description
// (UTF-8) and data.
std::uint64_t PictureBlockBytes(std::size_t mimeTypeBytes, std::size_t descriptionBytes, std::uint64_t dataBytes);

// Which of a source's pictures, met in order, some output could still carry: each output
// carries them in that order up to kCarriedPictureBytes, an MP4 output only the image types
// its covers hold. A picture that no output can carry need not be read at all.
class PictureBudget {
 public:
  // True when the picture fits what an output still has room for; it is counted then.
  bool Admit(const std::string& mimeType, std::size_t descriptionBytes, std::uint64_t dataBytes);

 private:
  std::uint64_t anyOutputBytes_ = 0;
  std::uint64_t mp4Bytes_ = 0;
};

}  // namespace quorvane

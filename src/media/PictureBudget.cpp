/*
 * Decides which pictures are worth carrying by keeping two running totals, one for outputs that
 * take every type and one for MP4.
 */
#include "media/PictureBudget.h"

namespace quorvane {
namespace {
constexpr std::uint64_t kPictureBlockFieldBytes = 32;

// Counts the picture into `carried` when it fits beside what is carried already.
bool Fits(std::uint64_t blockBytes, std::uint64_t& carried) {
  // `carried` never exceeds the limit, so this subtraction can't wrap, while adding first could
  // overflow.
  if (blockBytes > kCarriedPictureBytes - carried) return false;
  carried += blockBytes;
  return true;
}
}  // namespace

bool Mp4TakesPicture(const std::string& mimeType) {
  return mimeType == "image/jpeg" || mimeType == "image/jpg" || mimeType == "image/png" || mimeType == "image/bmp" ||
         mimeType == "image/gif";
}

std::uint64_t PictureBlockBytes(std::size_t mimeTypeBytes, std::size_t descriptionBytes, std::uint64_t dataBytes) {
  return kPictureBlockFieldBytes + mimeTypeBytes + descriptionBytes + dataBytes;
}

bool PictureBudget::Admit(const std::string& mimeType, std::size_t descriptionBytes, std::uint64_t dataBytes) {
  const std::uint64_t blockBytes = PictureBlockBytes(mimeType.size(), descriptionBytes, dataBytes);
  // Each total is updated in its own statement, as a short-circuit would skip the second. After a
  // 10,000,000-byte WebP block, a JPEG block of that size no longer fits the first total but still
  // fits MP4's.
  const bool anyOutput = Fits(blockBytes, anyOutputBytes_);
  const bool mp4 = Mp4TakesPicture(mimeType) && Fits(blockBytes, mp4Bytes_);
  return anyOutput || mp4;
}

}  // namespace quorvane

#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quorvane {

// A picture kept in a file's tags (a cover), as ID3v2, FLAC, Vorbis comments and Windows Media
// describe one.
struct EmbeddedPicture {
  static constexpr int kOther = 0;
  static constexpr int kFrontCover = 3;

  std::string mimeType;     // "image/jpeg", "image/png", ...
  int type = kFrontCover;   // the picture types ID3v2, FLAC and Windows Media share (0 to 20)
  std::string description;  // UTF-8
  std::vector<std::uint8_t> data;
  // The size of a picture no output could carry, whose data was passed over unread (data
  // then stays empty).
  std::uint64_t unreadBytes = 0;

  std::uint64_t Bytes() const { return data.size() + unreadBytes; }
};

}  // namespace quorvane

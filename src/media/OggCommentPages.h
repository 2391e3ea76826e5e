#pragma once
#include <optional>
#include <string>
#include <vector>

#include "media/OggCommentLayout.h"

namespace quorvane {

// A stretch of a page written anew: bytes of the file, or bytes of its own.
struct OggPagePart {
  FileRange file;
  std::string rewritten;  // when not empty, these bytes stand instead of the file's
};

// A page written anew: its header and lacing values, then its payload.
struct OggRewrittenPage {
  std::string header;
  std::vector<OggPagePart> payload;
};

// The pages that carry the layout's comment packet without the pictures it passes over (the
// comment count lowered), and behind it what followed it on its last page, as few as hold
// them. They keep the stream's serial number, take the sequence numbers from the first
// page's on and the granule positions of the pages they stand for (the last page's for the
// last), and carry their checksums. None when the file's bytes can't be read.
std::optional<std::vector<OggRewrittenPage>> PagesWithoutPassedOverPictures(int descriptor,
                                                                            const OggCommentLayout& layout);

// Writes into the page's header the checksum of the page as it stands; false when the file's
// bytes can't be read.
bool AddOggChecksum(int descriptor, OggRewrittenPage& page);

}  // namespace quorvane

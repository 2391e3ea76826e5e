#pragma once
#include <optional>
#include <string>
#include <vector>

#include "writers/EmbeddedPicture.h"

namespace quorvane {

// A descriptive attribute under its Windows Media name ("Title", "WM/AlbumTitle", ...), as
// UTF-8 text.
struct TextAttribute {
  std::string name;
  std::string text;
};

// The container-level metadata that libavformat reads from a file (title, author or artist,
// comment, album or product, track, date or year, genre), under Windows Media names; what the
// container lacks, its first audio track's tags may give. libavformat starts reading
// `skippedLeadingBytes` into the file (tags read otherwise). Empty when the file can't be
// opened as media.
std::optional<std::vector<TextAttribute>> ReadContainerMetadata(const std::string& path,
                                                                std::uint64_t skippedLeadingBytes = 0);

// The pictures libavformat shows as attached-picture streams (a Matroska cover attachment, an
// MP4 cover, an ID3v2 picture, an APE tag's picture), in stream order. Their type is the one
// the stream's comment names ("Cover (front)", as libavformat names the ID3v2 types) or the
// APE item it came from ("Cover Art (Back)"), else the front cover; their description is the
// stream's title. The file is read as SourceView shows it, without the pictures our own walks
// read (an APE tag's, MP4 covers), and each picture counts against a PictureBudget in stream
// order: one no output could carry keeps no data, only its size in unreadBytes. Empty when
// there are none or the file is no media.
std::vector<EmbeddedPicture> ReadAttachedPictures(const std::string& path);

}  // namespace quorvane

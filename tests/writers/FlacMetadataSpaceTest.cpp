// Tags saved into a FLAC file go into the room its metadata already takes, so a short track
// is not rewritten for them; what does not fit is saved by TagLib, moving the audio once.
#include <gtest/gtest.h>

#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/xiphcomment.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/TestMedia.h"
#include "writers/FlacMetadataSpace.h"

namespace quorvane {
namespace {
namespace fs = std::filesystem;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream's frames: what follows the last metadata block.
std::string AudioOf(const std::string& path) {
  const std::string bytes = Bytes(path);
  std::size_t at = 4;
  for (bool last = false; !last && at + 4 <= bytes.size();) {
    last = (static_cast<unsigned char>(bytes[at]) & 0x80) != 0;
    at += 4 + (std::size_t{static_cast<unsigned char>(bytes[at + 1])} << 16 |
               std::size_t{static_cast<unsigned char>(bytes[at + 2])} << 8 | static_cast<unsigned char>(bytes[at + 3]));
  }
  return bytes.substr(std::min(at, bytes.size()));
}

TEST(FlacMetadataSpace, TagsThatFitLeaveTheAudioWhereItIsAndTheRestMoveItOnce) {
  const struct {
    const char* name;
    unsigned pictureBytes;
    bool inPlace;
  } cases[] = {{"text only", 0, true}, {"a small picture", 2000, true}, {"a picture larger than the padding", 20000, false}};
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // FFmpeg's muxer leaves 8 KiB of padding; a second of audio makes a file far smaller than
    // a hundred times that, the size at which TagLib would move the audio to drop padding.
    const std::string path = dir.File(std::string(c.name) + ".flac");
    const auto made = test::RunProcess({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=d=1", "-c:a", "flac",
                                        "-fflags", "+bitexact", path});
    ASSERT_EQ(made.exitCode, 0) << made.errors;
    const std::string audio = AudioOf(path);
    const auto size = fs::file_size(path);
    {
      TagLib::FLAC::File file(path.c_str(), false);
      ASSERT_TRUE(file.isValid());
      file.xiphComment(true)->addField("TITLE", "Title", true);
      file.xiphComment(true)->addField("ARTIST", "Artist", true);
      if (c.pictureBytes > 0) {
        auto* picture = new TagLib::FLAC::Picture;  // the file owns it
        picture->setType(TagLib::FLAC::Picture::FrontCover);
        picture->setMimeType("image/png");
        picture->setData(TagLib::ByteVector(c.pictureBytes, 'p'));
        file.addPicture(picture);
      }
      ASSERT_TRUE(SaveFlacMetadata(file));
    }
    // The loudness tags come in a second save, as after a conversion.
    {
      TagLib::FLAC::File file(path.c_str(), false);
      file.xiphComment(true)->addField("REPLAYGAIN_TRACK_GAIN", "-6.52 dB", true);
      ASSERT_TRUE(SaveFlacMetadata(file));
    }
    EXPECT_EQ(AudioOf(path), audio) << "the frames are untouched";
    EXPECT_EQ(fs::file_size(path) == size, c.inPlace);
    const auto tested = test::RunProcess({"flac", "-s", "-t", path});
    EXPECT_EQ(tested.exitCode, 0) << tested.errors;
    const auto read = test::RunProcess(
        {"/usr/bin/python3", "-c",
         "import sys, mutagen.flac as f; x = f.FLAC(sys.argv[1]); "
         "print(x['title'][0], x['artist'][0], x['replaygain_track_gain'][0], [len(p.data) for p in x.pictures])",
         path});
    EXPECT_EQ(read.output,
              "Title Artist -6.52 dB [" + (c.pictureBytes ? std::to_string(c.pictureBytes) : std::string()) + "]\n")
        << read.errors;
  }
}

}  // namespace
}  // namespace quorvane

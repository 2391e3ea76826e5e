// The length the media list shows for a file.
#include <gtest/gtest.h>

#include "support/TestMedia.h"
#include "ui/main/MediaLength.h"

namespace quorvane {
namespace {

// An ADTS stream has no length in its header: libavformat estimates it from the file's size,
// which an APE tag of large pictures at its end made hours long.
TEST(MediaLength, AnAdtsStreamWithLargeTagPicturesIsAsLongAsItsAudio) {
  test::TempDir dir;
  const std::string path = dir.File("tagged.aac");
  ASSERT_EQ(test::RunProcess({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=f=440:d=3", "-c:a", "aac", path})
                .exitCode,
            0);
  const auto tagged = test::RunProcess({"/usr/bin/python3", "-c", R"PY(
import sys
from mutagen.apev2 import APEv2File, APEValue, BINARY
f = APEv2File(sys.argv[1])
f.add_tags()
for i in range(3):
    f["Cover Art (p%d)" % i] = APEValue(b"p.png\0\x89PNG\r\n\x1a\n" + bytes(8 * 1024 * 1024), BINARY)
f.save()
)PY",
                                        path});
  ASSERT_EQ(tagged.exitCode, 0) << tagged.errors;
  EXPECT_NEAR(MediaLengthSeconds(path), 3.0, 0.2);
}

}  // namespace
}  // namespace quorvane

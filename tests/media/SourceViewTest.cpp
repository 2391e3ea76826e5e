#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "media/RegularFile.h"
#include "media/SourceView.h"
#include "support/TestMedia.h"

namespace quorvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

void PutLittleEndian(Bytes& bytes, std::uint32_t value) {
  for (int shift : {0, 8, 16, 24}) bytes.push_back(static_cast<std::uint8_t>(value >> shift & 0xFF));
}

Bytes Item(const std::string& key, const std::string& value, bool binary) {
  Bytes item;
  PutLittleEndian(item, static_cast<std::uint32_t>(value.size()));
  PutLittleEndian(item, binary ? 2 : 0);
  item.insert(item.end(), key.begin(), key.end());
  item.push_back(0);
  item.insert(item.end(), value.begin(), value.end());
  return item;
}

Bytes Picture(const std::string& key) { return Item(key, "cover.png" + std::string(1, '\0') + "\x89PNG image", true); }

// An APE tag of the items, with a header when asked.
Bytes ApeTag(const std::vector<Bytes>& items, bool header) {
  Bytes body;
  for (const auto& item : items) body.insert(body.end(), item.begin(), item.end());
  const auto field = [&](std::uint32_t flags) {
    Bytes bytes{'A', 'P', 'E', 'T', 'A', 'G', 'E', 'X'};
    PutLittleEndian(bytes, 2000);
    PutLittleEndian(bytes, static_cast<std::uint32_t>(body.size() + 32));
    PutLittleEndian(bytes, static_cast<std::uint32_t>(items.size()));
    PutLittleEndian(bytes, flags);
    bytes.resize(bytes.size() + 8, 0);
    return bytes;
  };
  Bytes tag = header ? field(0xA0000000) : Bytes();
  const Bytes footer = field(header ? 0x80000000 : 0);
  tag.insert(tag.end(), body.begin(), body.end());
  tag.insert(tag.end(), footer.begin(), footer.end());
  return tag;
}

Bytes Joined(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Reads the whole view a few bytes at a time, so reads cross from one stretch into the next.
Bytes ReadInSteps(const SourceView& view, int descriptor) {
  Bytes read;
  std::uint8_t step[7];
  for (;;) {
    const ssize_t count = view.Read(descriptor, read.size(), step, sizeof step);
    if (count <= 0) break;
    read.insert(read.end(), step, step + count);
  }
  return read;
}

// An APE tag is shown without its picture items, as if it had been written without them;
// everything else is shown as it is.
TEST(SourceView, AnApeTagWithoutItsPictures) {
  const Bytes audio(400, 0xFF);
  Bytes id3v1{'T', 'A', 'G'};
  id3v1.resize(128, 0);
  const Bytes title = Item("Title", "A title", false), artist = Item("Artist", "An artist", false);
  // Its size claims a byte more than the tag holds: the walk stops there and keeps the rest.
  Bytes overlong = Picture("Cover Art (Back)");
  overlong[0] = static_cast<std::uint8_t>(overlong[0] + 1);
  const struct {
    const char* name;
    Bytes file;
    std::uint64_t start;
    Bytes expected;
  } cases[] = {
      {"a picture between text items, then an ID3v1 tag",
       Joined({audio, ApeTag({title, Picture("Cover Art (Front)"), artist}, true), id3v1}), 0,
       Joined({audio, ApeTag({title, artist}, true), id3v1})},
      {"pictures first and last, without a header",
       Joined({audio, ApeTag({Picture("Cover Art (Other)"), title, Picture("COVER ART (B)")}, false)}), 0,
       Joined({audio, ApeTag({title}, false)})},
      {"seen from behind the start", Joined({audio, ApeTag({Picture("Cover Art (Front)"), title}, true)}), 100,
       Joined({Bytes(300, 0xFF), ApeTag({title}, true)})},
      {"a text item with a picture's name and a binary item of another",
       Joined({audio, ApeTag({Item("Cover Art (Front)", "text", false), Item("Extra", "data", true)}, true)}), 0,
       Joined({audio, ApeTag({Item("Cover Art (Front)", "text", false), Item("Extra", "data", true)}, true)})},
      {"an item running past the footer", Joined({audio, ApeTag({Picture("Cover Art (a)"), overlong}, true)}), 0,
       Joined({audio, ApeTag({overlong}, true)})},
      {"only pictures", Joined({audio, ApeTag({Picture("Cover Art (a)")}, false), id3v1}), 0,
       Joined({audio, ApeTag({}, false), id3v1})},
      {"no APE tag", Joined({audio, id3v1}), 0, Joined({audio, id3v1})},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    const auto path = dir.File("tagged.wv");
    test::WriteFileBytes(path, c.file);
    const RegularFile file = RegularFile::Open(path);
    ASSERT_TRUE(file.IsOpen());
    const SourceView view = SourceView::OfFile(file.Descriptor(), c.start);
    EXPECT_EQ(view.Length(file.Descriptor()), static_cast<std::int64_t>(c.expected.size())) << c.name;
    EXPECT_EQ(ReadInSteps(view, file.Descriptor()), c.expected) << c.name;
  }
}

// A file that grows while it is read (still being copied in) is read to its new end, behind
// the tag as seen.
TEST(SourceView, TheLastStretchRunsToTheFilesEndAsItGrows) {
  const Bytes audio(400, 0xFF), more(50, 0x11);
  const Bytes title = Item("Title", "A title", false);
  test::TempDir dir;
  const auto path = dir.File("growing.wv");
  test::WriteFileBytes(path, Joined({audio, ApeTag({Picture("Cover Art (Front)"), title}, false)}));
  const RegularFile file = RegularFile::Open(path);
  ASSERT_TRUE(file.IsOpen());
  const SourceView view = SourceView::OfFile(file.Descriptor());
  test::WriteFileBytes(path, Joined({audio, ApeTag({Picture("Cover Art (Front)"), title}, false), more}));

  const Bytes expected = Joined({audio, ApeTag({title}, false), more});
  EXPECT_EQ(view.Length(file.Descriptor()), static_cast<std::int64_t>(expected.size()));
  EXPECT_EQ(ReadInSteps(view, file.Descriptor()), expected);
}

}  // namespace
}  // namespace quorvane

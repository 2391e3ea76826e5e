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

void PutBigEndian(Bytes& bytes, std::uint64_t value, int count) {
  for (int shift = 8 * (count - 1); shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// An MP4 box of the type and content, with a 64-bit size when asked.
Bytes Box(const std::string& type, const Bytes& content, bool largeSize = false) {
  Bytes box;
  PutBigEndian(box, largeSize ? 1 : content.size() + 8, 4);
  box.insert(box.end(), type.begin(), type.end());
  if (largeSize) PutBigEndian(box, content.size() + 16, 8);
  box.insert(box.end(), content.begin(), content.end());
  return box;
}

Bytes Data(std::uint32_t type, const std::string& value) {
  Bytes content;
  PutBigEndian(content, type, 4);
  PutBigEndian(content, 0, 4);
  content.insert(content.end(), value.begin(), value.end());
  return Box("data", content);
}

Bytes Cover(const std::string& image) { return Box("covr", Data(14, "\x89PNG" + image)); }

// An M4A whose item list (moov/udta/meta/ilst) holds the items, followed in its `meta` box by
// `behindList`, before its audio.
Bytes Mp4(const std::vector<Bytes>& items, const Bytes& behindList = {}, bool largeList = false) {
  Bytes list;
  for (const auto& item : items) list.insert(list.end(), item.begin(), item.end());
  const Bytes meta =
      Box("meta", Joined({Bytes(4, 0), Box("hdlr", Bytes(25, 0)), Box("ilst", list, largeList), behindList}));
  const Bytes movie = Box("moov", Joined({Box("mvhd", Bytes(100, 0x22)), Box("udta", meta)}));
  return Joined({Box("ftyp", {'M', '4', 'A', ' ', 0, 0, 0, 0}), movie, Box("mdat", Bytes(300, 0xFF))});
}

Bytes FreeBox(std::size_t bytes) { return Box("free", Bytes(bytes - 8, 0)); }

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

// An APE tag is shown without its picture items, as if it had been written without them, and
// an MP4 item list without its covers, their bytes a `free` box behind the list; everything
// else is shown as it is.
TEST(SourceView, AnApeTagWithoutItsPicturesAndAnMp4ItemListWithoutItsCovers) {
  const Bytes audio(400, 0xFF);
  Bytes id3v1{'T', 'A', 'G'};
  id3v1.resize(128, 0);
  const Bytes title = Item("Title", "A title", false), artist = Item("Artist", "An artist", false);
  // Its size claims a byte more than the tag holds: the walk stops there and keeps the rest.
  Bytes overlong = Picture("Cover Art (Back)");
  overlong[0] = static_cast<std::uint8_t>(overlong[0] + 1);
  const Bytes mp4Title = Box("\xA9nam", Data(1, "A title")), mp4Artist = Box("\xA9" "ART", Data(1, "An artist"));
  const Bytes twoImages = Box("covr", Joined({Data(13, "\xFF\xD8\xFF a"), Data(14, "\x89PNG b")}));
  const Bytes notData = Box("covr", Joined({Data(13, "\xFF\xD8\xFF a"), Box("name", Bytes(8, 'n'))}));
  const Bytes padding = FreeBox(40);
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
      {"an MP4 cover between text items", Mp4({mp4Title, Cover("front"), mp4Artist}), 0,
       Mp4({mp4Title, mp4Artist}, FreeBox(Cover("front").size()))},
      {"two MP4 cover boxes of several images, before padding", Mp4({twoImages, mp4Title, Cover("b")}, padding), 0,
       Mp4({mp4Title}, Joined({FreeBox(twoImages.size() + Cover("b").size()), padding}))},
      {"an MP4 item list with a 64-bit size", Mp4({Cover("front"), mp4Title}, {}, true), 0,
       Mp4({mp4Title}, FreeBox(Cover("front").size()), true)},
      {"an MP4 cover box holding other than data boxes", Mp4({notData, mp4Title}), 0, Mp4({notData, mp4Title})},
      {"an MP4 without covers", Mp4({mp4Title}), 0, Mp4({mp4Title})},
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

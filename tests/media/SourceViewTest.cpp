#include <gtest/gtest.h>

#include <array>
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

Bytes Joined(const std::vector<Bytes>& parts) {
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

Bytes ItemList(const std::vector<Bytes>& items, bool largeList = false) { return Box("ilst", Joined(items), largeList); }

// A `meta` box of a handler box and the item list, followed by `behindList`; QuickTime's
// have no version before their boxes.
Bytes Meta(const Bytes& list, const Bytes& behindList = {}, bool versioned = true) {
  return Box("meta", Joined({versioned ? Bytes(4, 0) : Bytes{}, Box("hdlr", Bytes(25, 0)), list, behindList}));
}

// An M4A whose movie box holds `movieBoxes` after its header, before its audio.
Bytes Mp4Movie(const std::vector<Bytes>& movieBoxes) {
  const Bytes movie = Box("moov", Joined({Box("mvhd", Bytes(100, 0x22)), Joined(movieBoxes)}));
  return Joined({Box("ftyp", {'M', '4', 'A', ' ', 0, 0, 0, 0}), movie, Box("mdat", Bytes(300, 0xFF))});
}

// An M4A whose item list (moov/udta/meta/ilst) holds the items, followed in its `meta` box by
// `behindList`, before its audio.
Bytes Mp4(const std::vector<Bytes>& items, const Bytes& behindList = {}, bool largeList = false) {
  return Mp4Movie({Box("udta", Meta(ItemList(items, largeList), behindList))});
}

Bytes FreeBox(std::size_t bytes) { return Box("free", Bytes(bytes - 8, 0)); }

using Guid = std::array<std::uint8_t, 16>;

constexpr Guid kAsfHeader = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                             0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr Guid kAsfData = {0x36, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                           0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr Guid kAsfExtendedContent = {0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3, 0xD2, 0x11,
                                      0x97, 0xF0, 0x00, 0xA0, 0xC9, 0x5E, 0xA8, 0x50};
constexpr Guid kAsfHeaderExtension = {0xB5, 0x03, 0xBF, 0x5F, 0x2E, 0xA9, 0xCF, 0x11,
                                      0x8E, 0xE3, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr Guid kAsfMetadataLibrary = {0x94, 0x1C, 0x23, 0x44, 0x98, 0x94, 0xD1, 0x49,
                                      0xA1, 0x41, 0x1D, 0x13, 0x4E, 0x45, 0x70, 0x54};
constexpr Guid kAsfPadding = {0x74, 0xD4, 0x06, 0x18, 0xDF, 0xCA, 0x09, 0x45,
                              0xA4, 0xBA, 0x9A, 0xAB, 0xCB, 0x96, 0xAA, 0xE8};
constexpr Guid kAsfFileProperties = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                     0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};

void PutLittleEndian(Bytes& bytes, std::uint64_t value, int count) {
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

Bytes AsfObject(const Guid& guid, const Bytes& content) {
  Bytes object(guid.begin(), guid.end());
  PutLittleEndian(object, content.size() + 24, 8);
  object.insert(object.end(), content.begin(), content.end());
  return object;
}

Bytes Utf16Name(const std::string& name) {
  Bytes utf16;
  for (char c : name) utf16.insert(utf16.end(), {static_cast<std::uint8_t>(c), 0});
  utf16.insert(utf16.end(), {0, 0});
  return utf16;
}

// An attribute of the Extended Content Description object (`library` false) or of the Metadata
// Library object: 0 a string, 1 bytes.
Bytes AsfAttribute(const std::string& name, int type, const std::string& value, bool library = false) {
  const Bytes utf16 = Utf16Name(name);
  Bytes attribute;
  if (library) {
    PutLittleEndian(attribute, 0, 4);
    PutLittleEndian(attribute, utf16.size(), 2);
    PutLittleEndian(attribute, type, 2);
    PutLittleEndian(attribute, value.size(), 4);
    attribute.insert(attribute.end(), utf16.begin(), utf16.end());
  } else {
    PutLittleEndian(attribute, utf16.size(), 2);
    attribute.insert(attribute.end(), utf16.begin(), utf16.end());
    PutLittleEndian(attribute, type, 2);
    PutLittleEndian(attribute, value.size(), 2);
  }
  attribute.insert(attribute.end(), value.begin(), value.end());
  return attribute;
}

Bytes AsfAttributes(const Guid& guid, const std::vector<Bytes>& attributes) {
  Bytes content;
  PutLittleEndian(content, attributes.size(), 2);
  for (const auto& attribute : attributes) content.insert(content.end(), attribute.begin(), attribute.end());
  return AsfObject(guid, content);
}

Bytes AsfHeaderExtension(const Bytes& objects) {
  Bytes content(16, 0x5A);
  PutLittleEndian(content, 6, 2);
  PutLittleEndian(content, objects.size(), 4);
  content.insert(content.end(), objects.begin(), objects.end());
  return AsfObject(kAsfHeaderExtension, content);
}

Bytes AsfPadding(std::size_t bytes) { return AsfObject(kAsfPadding, Bytes(bytes - 24, 0)); }

// A WMA of the header objects, then `uncounted` inside the header, before its Data Object.
Bytes Asf(const std::vector<Bytes>& objects, const Bytes& uncounted = {}) {
  Bytes body;
  for (const auto& object : objects) body.insert(body.end(), object.begin(), object.end());
  body.insert(body.end(), uncounted.begin(), uncounted.end());
  Bytes header(kAsfHeader.begin(), kAsfHeader.end());
  PutLittleEndian(header, body.size() + 30, 8);
  PutLittleEndian(header, objects.size(), 4);
  header.insert(header.end(), {1, 2});
  return Joined({header, body, AsfObject(kAsfData, Bytes(200, 0xEE))});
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

// An APE tag is shown without its picture items, as if it had been written without them, an
// MP4 item list without its covers, their bytes a `free` box behind the list, and an ASF header
// without its picture attributes, their bytes a Padding Object it does not count at its end;
// everything else is shown as it is.
TEST(SourceView, AnApeTagAnMp4ItemListAndAnAsfHeaderWithoutTheirPictures) {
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
  const Bytes fileProperties = AsfObject(kAsfFileProperties, Bytes(80, 0x33));
  const Bytes album = AsfAttribute("WM/AlbumTitle", 0, "An album"), genre = AsfAttribute("WM/Genre", 0, "A genre");
  const Bytes wmPicture = AsfAttribute("WM/Picture", 1, "\x03picture a"),
              libraryPicture = AsfAttribute("WM/Picture", 1, "\x03picture b", true),
              libraryText = AsfAttribute("WM/Composer", 0, "A composer", true);
  const Bytes stringPicture = AsfAttribute("WM/Picture", 0, "not bytes");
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
      // libavformat reads covers from other lists too (the tag library does not).
      {"MP4 covers in the movie's own meta box, without a version",
       Mp4Movie({Meta(ItemList({Cover("front"), mp4Title}), {}, false)}), 0,
       Mp4Movie({Meta(ItemList({mp4Title}), FreeBox(Cover("front").size()), false)})},
      {"MP4 covers in a track's user data and in the movie's",
       Mp4Movie({Box("trak", Joined({Box("tkhd", Bytes(84, 0x11)), Box("udta", Meta(ItemList({Cover("a")})))})),
                 Box("udta", Meta(ItemList({mp4Title, Cover("b")})))}),
       0,
       Mp4Movie({Box("trak", Joined({Box("tkhd", Bytes(84, 0x11)),
                                     Box("udta", Meta(ItemList({}), FreeBox(Cover("a").size())))})),
                 Box("udta", Meta(ItemList({mp4Title}), FreeBox(Cover("b").size())))})},
      {"an MP4 item list straight in the user data", Mp4Movie({Box("udta", ItemList({Cover("front"), mp4Artist}))}),
       0, Mp4Movie({Box("udta", Joined({ItemList({mp4Artist}), FreeBox(Cover("front").size())}))})},
      {"MP4 media data running to the file's end", Joined({Mp4({Cover("front")}), Box("mdat", Bytes(8, 1)), Bytes{0, 0, 0, 0, 'm', 'd', 'a', 't', 7}}),
       0, Joined({Mp4({}, FreeBox(Cover("front").size())), Box("mdat", Bytes(8, 1)), Bytes{0, 0, 0, 0, 'm', 'd', 'a', 't', 7}})},
      {"ASF pictures among attributes and in the header extension",
       Asf({fileProperties, AsfAttributes(kAsfExtendedContent, {album, wmPicture, genre}),
            AsfHeaderExtension(AsfAttributes(kAsfMetadataLibrary, {libraryPicture, libraryText}))}),
       0,
       Asf({fileProperties, AsfAttributes(kAsfExtendedContent, {album, genre}),
            AsfHeaderExtension(AsfAttributes(kAsfMetadataLibrary, {libraryText}))},
           AsfPadding(wmPicture.size() + libraryPicture.size()))},
      {"an ASF picture attribute of a string", Asf({AsfAttributes(kAsfExtendedContent, {stringPicture, album})}), 0,
       Asf({AsfAttributes(kAsfExtendedContent, {stringPicture, album})})},
      {"an ASF header with an object it does not count",
       Asf({AsfAttributes(kAsfExtendedContent, {wmPicture})}, fileProperties), 0,
       Asf({AsfAttributes(kAsfExtendedContent, {wmPicture})}, fileProperties)},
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

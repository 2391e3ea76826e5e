#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "media/OggCrc.h"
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

std::string Base64(const std::string& bytes) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (std::size_t at = 0; at < bytes.size(); at += 3) {
    std::uint32_t group = static_cast<std::uint8_t>(bytes[at]) << 16;
    if (at + 1 < bytes.size()) group |= static_cast<std::uint8_t>(bytes[at + 1]) << 8;
    if (at + 2 < bytes.size()) group |= static_cast<std::uint8_t>(bytes[at + 2]);
    text += kAlphabet[group >> 18 & 63];
    text += kAlphabet[group >> 12 & 63];
    text += at + 1 < bytes.size() ? kAlphabet[group >> 6 & 63] : '=';
    text += at + 2 < bytes.size() ? kAlphabet[group & 63] : '=';
  }
  return text;
}

Bytes OfText(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A Vorbis comment: its length, then the text.
Bytes XiphComment(const std::string& text) {
  Bytes comment;
  PutLittleEndian(comment, static_cast<std::uint32_t>(text.size()));
  comment.insert(comment.end(), text.begin(), text.end());
  return comment;
}

// A METADATA_BLOCK_PICTURE comment of a FLAC picture block with `dataBytes` of data.
Bytes PictureBlockComment(const std::string& description, std::size_t dataBytes) {
  Bytes block;
  const std::string mimeType = "image/png";
  PutBigEndian(block, 3, 4);
  PutBigEndian(block, mimeType.size(), 4);
  block.insert(block.end(), mimeType.begin(), mimeType.end());
  PutBigEndian(block, description.size(), 4);
  block.insert(block.end(), description.begin(), description.end());
  block.resize(block.size() + 16, 0);
  PutBigEndian(block, dataBytes, 4);
  block.resize(block.size() + dataBytes, 0x5A);
  return XiphComment("METADATA_BLOCK_PICTURE=" + Base64(std::string(block.begin(), block.end())));
}

// A comment packet (Vorbis when it has a framing bit, else Opus) of the comments.
Bytes CommentPacket(const std::vector<Bytes>& comments, bool vorbis) {
  Bytes packet = OfText(vorbis ? std::string("\x03vorbis") : std::string("OpusTags"));
  const Bytes vendor = XiphComment("vendor");
  packet.insert(packet.end(), vendor.begin(), vendor.end());
  PutLittleEndian(packet, static_cast<std::uint32_t>(comments.size()));
  for (const auto& comment : comments) packet.insert(packet.end(), comment.begin(), comment.end());
  if (vorbis) packet.push_back(1);
  return packet;
}

constexpr std::uint32_t kSerial = 0x5EED;
constexpr std::uint8_t kContinued = 1, kFirstPage = 2;

// Bytes of a packet on a page, and whether the packet ends there (if not, they are whole
// 255-byte segments).
struct OggPart {
  Bytes bytes;
  bool ends;
};

// An Ogg page of the parts, its checksum right; its granule position 0 when a packet ends on
// it, else -1.
Bytes OggPageOf(std::uint32_t sequence, std::uint8_t flags, const std::vector<OggPart>& parts,
                std::uint32_t serial = kSerial) {
  Bytes lacing, payload;
  bool packetEnds = false;
  for (const auto& part : parts) {
    lacing.insert(lacing.end(), part.bytes.size() / 255, 255);
    if (part.ends) lacing.push_back(static_cast<std::uint8_t>(part.bytes.size() % 255));
    packetEnds = packetEnds || part.ends;
    payload.insert(payload.end(), part.bytes.begin(), part.bytes.end());
  }
  Bytes page{'O', 'g', 'g', 'S', 0, flags};
  PutLittleEndian(page, packetEnds ? 0 : ~std::uint64_t{0}, 8);
  PutLittleEndian(page, serial, 4);
  PutLittleEndian(page, sequence, 4);
  PutLittleEndian(page, 0, 4);
  page.push_back(static_cast<std::uint8_t>(lacing.size()));
  page.insert(page.end(), lacing.begin(), lacing.end());
  page.insert(page.end(), payload.begin(), payload.end());
  const std::uint32_t crc = OggCrc(0, page.data(), page.size());
  for (int i = 0; i < 4; ++i) page[22 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
  return page;
}

// The header pages of a stream: the identification packet alone on the first, then the comment
// packet, 254 segments a page, `behind` on its last page; `sequence` is left at the next page's.
Bytes OggHeaderPages(bool vorbis, const Bytes& comments, const std::vector<OggPart>& behind,
                     std::uint32_t& sequence) {
  const Bytes identification = OfText(vorbis ? std::string("\x01vorbis") + std::string(23, '\x02')
                                             : std::string("OpusHead") + std::string(11, '\x02'));
  Bytes pages = OggPageOf(0, kFirstPage, {{identification, true}});
  sequence = 1;
  constexpr std::size_t kPageBytes = 254 * 255, kLastPageBytes = 200 * 255;
  std::size_t at = 0;
  while (comments.size() - at > kLastPageBytes) {
    // Whole segments, leaving the last page room for what goes behind the packet.
    const std::size_t bytes = std::min(kPageBytes, (comments.size() - at - kLastPageBytes + 254) / 255 * 255);
    const Bytes chunk(comments.begin() + static_cast<std::ptrdiff_t>(at),
                      comments.begin() + static_cast<std::ptrdiff_t>(at + bytes));
    const Bytes page = OggPageOf(sequence++, at > 0 ? kContinued : 0, {{chunk, false}});
    pages.insert(pages.end(), page.begin(), page.end());
    at += bytes;
  }
  std::vector<OggPart> last{{Bytes(comments.begin() + static_cast<std::ptrdiff_t>(at), comments.end()), true}};
  last.insert(last.end(), behind.begin(), behind.end());
  return Joined({pages, OggPageOf(sequence++, at > 0 ? kContinued : 0, last)});
}

// A FLAC metadata block of the type and data.
Bytes FlacBlock(std::uint8_t type, const Bytes& data, bool last = false) {
  Bytes block{static_cast<std::uint8_t>(type | (last ? 0x80 : 0))};
  PutBigEndian(block, data.size(), 3);
  block.insert(block.end(), data.begin(), data.end());
  return block;
}

// The first packet of an Ogg FLAC stream that counts `headerPackets` behind it: the mapping's
// signature and version, "fLaC", then STREAMINFO.
Bytes OggFlacFirstPacket(std::uint16_t headerPackets, bool streamInfoLast = false) {
  Bytes packet{0x7F, 'F', 'L', 'A', 'C', 1, 0};
  PutBigEndian(packet, headerPackets, 2);
  const Bytes streamInfo = FlacBlock(0, Bytes(34, 0x11), streamInfoLast);
  return Joined({packet, OfText("fLaC"), streamInfo});
}

// The pages of a packet that starts a page of its own, 254 segments a page, numbered on from
// `sequence`.
Bytes PagesOfPacket(const Bytes& packet, std::uint32_t& sequence) {
  constexpr std::size_t kPageBytes = 254 * 255;
  Bytes pages;
  for (std::size_t at = 0;; at += kPageBytes) {
    const bool ends = packet.size() - at < kPageBytes;
    const Bytes chunk(packet.begin() + static_cast<std::ptrdiff_t>(at),
                      packet.begin() + static_cast<std::ptrdiff_t>(ends ? packet.size() : at + kPageBytes));
    const Bytes page = OggPageOf(sequence++, at > 0 ? kContinued : 0, {{chunk, ends}});
    pages.insert(pages.end(), page.begin(), page.end());
    if (ends) return pages;
  }
}

// An Ogg FLAC stream: the first packet on the first page, each block's packet starting a page,
// then a page of audio.
Bytes OggFlac(const Bytes& firstPacket, const std::vector<Bytes>& blocks) {
  std::uint32_t sequence = 1;
  Bytes file = OggPageOf(0, kFirstPage, {{firstPacket, true}});
  for (const auto& block : blocks) {
    const Bytes pages = PagesOfPacket(block, sequence);
    file.insert(file.end(), pages.begin(), pages.end());
  }
  return Joined({file, OggPageOf(sequence, 0, {{Bytes(300, 0x06), true}})});
}

// Reads the whole view a few bytes at a time (a few thousand for a view of megabytes), so reads
// cross from one stretch into the next.
Bytes ReadInSteps(const SourceView& view, int descriptor) {
  std::vector<std::uint8_t> step(view.Length(descriptor) < 1024 * 1024 ? 7 : 4099);
  Bytes read;
  for (;;) {
    const ssize_t count = view.Read(descriptor, read.size(), step.data(), step.size());
    if (count <= 0) break;
    read.insert(read.end(), step.begin(), step.begin() + count);
  }
  return read;
}

constexpr std::size_t kSame = static_cast<std::size_t>(-1);

// Where the bytes read first differ from those expected (a view of megabytes is too long to
// print); kSame when they do not.
std::size_t FirstDifference(const Bytes& read, const Bytes& expected) {
  const auto [readAt, expectedAt] = std::mismatch(read.begin(), read.end(), expected.begin(), expected.end());
  if (readAt == read.end() && expectedAt == expected.end()) return kSame;
  return static_cast<std::size_t>(readAt - read.begin());
}

// An APE tag is shown without its picture items, as if it had been written without them, an
// MP4 item list without its covers, their bytes a `free` box behind the list, an ASF header
// without its picture attributes, their bytes a Padding Object it does not count at its end, an
// Ogg comment packet without its pictures past the carried budget, on pages written anew as if
// it had been written without them, and Ogg FLAC header pages without their picture blocks, the
// same way; everything else is shown as it is.
TEST(SourceView, TagsWithoutTheirPictures) {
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
  // A picture past the carried budget alone, and one within it.
  const Bytes largePicture = PictureBlockComment("large", 17 * 1024 * 1024);
  const Bytes smallPicture = PictureBlockComment("", 900);
  const Bytes largeCoverArt = XiphComment("coverart=" + Base64(std::string(17 * 1024 * 1024, 'c')));
  const Bytes oggTitle = XiphComment("TITLE=A title"), oggArtist = XiphComment("artist=An artist");
  // The setup packet starts on the comment packet's last page and ends on the next, with audio.
  const Bytes setup(600, 0x05), audioPacket(300, 0x06);
  const std::vector<OggPart> setupStart{{Bytes(setup.begin(), setup.begin() + 510), false}};
  const std::vector<OggPart> setupEnd{{Bytes(setup.begin() + 510, setup.end()), true}, {audioPacket, true}};
  std::uint32_t vorbisAudioPage = 0, opusAudioPage = 0, keptPages = 0;
  const Bytes vorbisHeaders = OggHeaderPages(true, CommentPacket({oggTitle, largePicture, oggArtist}, true),
                                             setupStart, vorbisAudioPage);
  const Bytes opusHeaders = OggHeaderPages(
      false, CommentPacket({smallPicture, largeCoverArt, largePicture, oggArtist}, false), {}, opusAudioPage);
  const Bytes vorbisAudio = OggPageOf(vorbisAudioPage, kContinued, setupEnd);
  const Bytes opusAudio = OggPageOf(opusAudioPage, 0, {{audioPacket, true}});
  Bytes damagedTitle = Joined({vorbisHeaders, vorbisAudio});
  const Bytes titleText = OfText("A title");
  *std::search(damagedTitle.begin(), damagedTitle.end(), titleText.begin(), titleText.end()) = 'a';
  // Another stream's first page behind the Vorbis identification page (27 + 1 + 30 bytes).
  const auto behindFirstPage = vorbisHeaders.begin() + 58;
  const Bytes interleaved = Joined({Bytes(vorbisHeaders.begin(), behindFirstPage),
                                    OggPageOf(0, kFirstPage, {{OfText("fishead"), true}}, kSerial + 1),
                                    Bytes(behindFirstPage, vorbisHeaders.end()), vorbisAudio});
  const Bytes withinBudget = Joined(
      {OggHeaderPages(true, CommentPacket({smallPicture, oggTitle}, true), setupStart, keptPages), vorbisAudio});
  // Ogg FLAC metadata blocks, the large picture's packet on two pages.
  const Bytes flacComment = FlacBlock(4, Bytes(40, 0x44)), flacPadding = FlacBlock(1, Bytes(100, 0));
  const Bytes largeFlacPicture = FlacBlock(6, Bytes(70000, 0x66));
  const Bytes lastFlacPicture = FlacBlock(6, Bytes(300, 0x67), true);
  const std::vector<Bytes> flacBlocks{flacComment, largeFlacPicture, flacPadding, lastFlacPicture};
  const Bytes oggFlac = OggFlac(OggFlacFirstPacket(4), flacBlocks);
  // The audio page behind the header pages: 27 bytes, 2 lacing values, 300 bytes.
  const Bytes oggFlacAudio(oggFlac.end() - 329, oggFlac.end());
  Bytes lastFlacPadding = flacPadding;
  lastFlacPadding[0] |= 0x80;
  Bytes damagedFlacComment = oggFlac;
  *std::search(damagedFlacComment.begin(), damagedFlacComment.end(), flacComment.begin(), flacComment.end()) ^= 1;
  Bytes damagedFlacPicture = oggFlac;
  damagedFlacPicture[oggFlac.size() - 1000] ^= 1;  // on the large picture's second page
  Bytes overlongFlacBlock = flacPadding;
  overlongFlacBlock[3] = static_cast<std::uint8_t>(overlongFlacBlock[3] + 1);
  // A padding block kept on two pages: the first of 255 whole segments, where no packet ends.
  const Bytes largePadding = FlacBlock(1, Bytes(70000, 0)), lastLargePadding = FlacBlock(1, Bytes(70000, 0), true);
  const Bytes paddingAcrossPages = OggFlac(OggFlacFirstPacket(2), {largePadding, lastFlacPicture});
  const auto firstPageEnd = lastLargePadding.begin() + 255 * 255;
  const Bytes paddingAcrossPagesShown =
      Joined({OggPageOf(0, kFirstPage, {{OggFlacFirstPacket(1), true}}),
              OggPageOf(1, 0, {{Bytes(lastLargePadding.begin(), firstPageEnd), false}}),
              OggPageOf(2, kContinued, {{Bytes(firstPageEnd, lastLargePadding.end()), true}}),
              Bytes(paddingAcrossPages.end() - 329, paddingAcrossPages.end())});
  const Bytes oggFlacHeaderPage = OggPageOf(0, kFirstPage, {{OggFlacFirstPacket(4), true}});
  const Bytes interleavedFlac =
      Joined({oggFlacHeaderPage, OggPageOf(0, kFirstPage, {{OfText("fishead"), true}}, kSerial + 1),
              Bytes(oggFlac.begin() + static_cast<std::ptrdiff_t>(oggFlacHeaderPage.size()), oggFlac.end())});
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
      // The pages behind keep their sequence numbers.
      {"an Ogg Vorbis picture past the carried budget among comments, the setup packet behind",
       Joined({vorbisHeaders, vorbisAudio}), 0,
       Joined({OggHeaderPages(true, CommentPacket({oggTitle, oggArtist}, true), setupStart, keptPages), vorbisAudio})},
      {"Opus pictures past the budget in a picture block and COVERART, one within it",
       Joined({opusHeaders, opusAudio}), 0,
       Joined({OggHeaderPages(false, CommentPacket({smallPicture, oggArtist}, false), {}, keptPages), opusAudio})},
      {"an Ogg comment page failing its checksum", damagedTitle, 0, damagedTitle},
      {"another Ogg stream's page among the header pages", interleaved, 0, interleaved},
      {"Ogg pictures within the carried budget", withinBudget, 0, withinBudget},
      // The pages behind keep their sequence numbers.
      {"Ogg FLAC picture blocks among other blocks, the last block a picture", oggFlac, 0,
       Joined({OggPageOf(0, kFirstPage, {{OggFlacFirstPacket(2), true}}),
               OggPageOf(1, 0, {{flacComment, true}, {lastFlacPadding, true}}), oggFlacAudio})},
      {"Ogg FLAC picture blocks alone, counted as unknown", OggFlac(OggFlacFirstPacket(0), {lastFlacPicture}), 0,
       Joined({OggPageOf(0, kFirstPage, {{OggFlacFirstPacket(0, true), true}}),
               OggPageOf(2, 0, {{Bytes(300, 0x06), true}})})},
      {"an Ogg FLAC padding block kept across pages", paddingAcrossPages, 0, paddingAcrossPagesShown},
      // A page of the pictures alone is never shown.
      {"an Ogg FLAC picture's page failing its checksum", damagedFlacPicture, 0,
       Joined({OggPageOf(0, kFirstPage, {{OggFlacFirstPacket(2), true}}),
               OggPageOf(1, 0, {{flacComment, true}, {lastFlacPadding, true}}), oggFlacAudio})},
      {"an Ogg FLAC comment page failing its checksum", damagedFlacComment, 0, damagedFlacComment},
      {"another Ogg stream's page among the Ogg FLAC header pages", interleavedFlac, 0, interleavedFlac},
      {"an Ogg FLAC header count other than its blocks'", OggFlac(OggFlacFirstPacket(5), flacBlocks), 0,
       OggFlac(OggFlacFirstPacket(5), flacBlocks)},
      {"an Ogg FLAC block longer than its packet",
       OggFlac(OggFlacFirstPacket(3), {flacComment, largeFlacPicture, overlongFlacBlock}), 0,
       OggFlac(OggFlacFirstPacket(3), {flacComment, largeFlacPicture, overlongFlacBlock})},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    const auto path = dir.File("tagged.wv");
    test::WriteFileBytes(path, c.file);
    const RegularFile file = RegularFile::Open(path);
    ASSERT_TRUE(file.IsOpen());
    const SourceView view = SourceView::OfFile(file.Descriptor(), c.start);
    EXPECT_EQ(view.Length(file.Descriptor()), static_cast<std::int64_t>(c.expected.size())) << c.name;
    EXPECT_EQ(FirstDifference(ReadInSteps(view, file.Descriptor()), c.expected), kSame) << c.name;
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

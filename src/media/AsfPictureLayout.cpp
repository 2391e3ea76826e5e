#include "media/AsfPictureLayout.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "media/ReadExactlyAt.h"

namespace quorvane {
namespace {

using Guid = std::array<unsigned char, 16>;

constexpr Guid kHeaderGuid = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                              0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr Guid kDataGuid = {0x36, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                            0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr Guid kContentDescriptionGuid = {0x33, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                          0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr Guid kExtendedContentDescriptionGuid = {0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3, 0xD2, 0x11,
                                                  0x97, 0xF0, 0x00, 0xA0, 0xC9, 0x5E, 0xA8, 0x50};
constexpr Guid kHeaderExtensionGuid = {0xB5, 0x03, 0xBF, 0x5F, 0x2E, 0xA9, 0xCF, 0x11,
                                       0x8E, 0xE3, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr Guid kMetadataGuid = {0xEA, 0xCB, 0xF8, 0xC5, 0xAF, 0x5B, 0x77, 0x48,
                                0x84, 0x67, 0xAA, 0x8C, 0x44, 0xFA, 0x4C, 0xCA};
constexpr Guid kMetadataLibraryGuid = {0x94, 0x1C, 0x23, 0x44, 0x98, 0x94, 0xD1, 0x49,
                                       0xA1, 0x41, 0x1D, 0x13, 0x4E, 0x45, 0x70, 0x54};
constexpr Guid kPaddingGuid = {0x74, 0xD4, 0x06, 0x18, 0xDF, 0xCA, 0x09, 0x45,
                               0xA4, 0xBA, 0x9A, 0xAB, 0xCB, 0x96, 0xAA, 0xE8};

// The Header Object's GUID, size, object count and two reserved bytes.
constexpr std::uint64_t kHeaderObjectFieldBytes = 30;
// An object's GUID and size.
constexpr std::uint64_t kObjectHeaderBytes = 24;
// The Header Extension object's reserved GUID and word, then the size of the objects it holds.
constexpr std::uint64_t kExtensionFieldBytes = 22;
constexpr std::uint64_t kExtensionDataSizeField = kObjectHeaderBytes + 18;
// The Content Description object's five string lengths.
constexpr std::uint64_t kContentDescriptionFieldBytes = 10;
// The name "WM/Picture" in UTF-16LE, as the tag library compares it once the trailing zeros
// are taken off.
constexpr std::string_view kPictureName{"W\0M\0/\0P\0i\0c\0t\0u\0r\0e\0", 20};

enum class AttributeKind { kExtendedContent, kMetadata, kMetadataLibrary };
enum AttributeType : std::uint16_t {
  kUnicode = 0, kBytes = 1, kBool = 2, kDword = 3, kQword = 4, kWord = 5, kGuid = 6
};

std::uint64_t LittleEndian(const unsigned char* bytes, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = count; i > 0; --i) value = value << 8 | bytes[i - 1];
  return value;
}

std::string LittleEndianBytes(std::uint64_t value, std::size_t count) {
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
  return bytes;
}

bool IsGuid(const unsigned char* bytes, const Guid& guid) { return std::memcmp(bytes, guid.data(), guid.size()) == 0; }

// An object of the header: its GUID and where it lies.
struct AsfObject {
  Guid guid{};
  AsfByteRange range;

  std::uint64_t ContentOffset() const { return range.offset + kObjectHeaderBytes; }
};

// The object whose header starts at `offset`, lying whole before `end`.
std::optional<AsfObject> ReadObject(int descriptor, std::uint64_t offset, std::uint64_t end) {
  std::array<unsigned char, kObjectHeaderBytes> header{};
  if (offset > end || end - offset < kObjectHeaderBytes || !ReadExactlyAt(descriptor, offset, header.data(), header.size()))
    return std::nullopt;
  AsfObject object;
  std::memcpy(object.guid.data(), header.data(), object.guid.size());
  object.range = {offset, LittleEndian(header.data() + 16, 8)};
  if (object.range.bytes < kObjectHeaderBytes || object.range.bytes > end - offset) return std::nullopt;
  return object;
}

// The size a value of the type must have for the tag library to read it as its size says:
// it reads numbers by their type alone. None for a type whose size is free.
std::optional<std::uint64_t> FixedValueBytes(std::uint16_t type, AttributeKind kind) {
  switch (type) {
    case kBool: return kind == AttributeKind::kExtendedContent ? 4 : 2;
    case kDword: return 4;
    case kQword: return 8;
    case kWord: return 2;
    default: return std::nullopt;
  }
}

// The name as the tag library reads it: UTF-16LE with its trailing zero characters taken off.
std::string_view TrimmedName(const std::string& name) {
  std::size_t size = name.size();
  while (size >= 2 && name[size - 1] == '\0' && name[size - 2] == '\0') size -= 2;
  return std::string_view(name).substr(0, size);
}

// The attributes of an object holding them: a count, then each attribute's fields, name and
// value, filling the object. The picture attributes among them are added to `layout`, and the
// object's size and count rewritten for when they are left out. False when the attributes are
// not as both readers would read them.
bool ReadAttributes(int descriptor, const AsfObject& object, AttributeKind kind, AsfPictureLayout& layout,
                    std::uint64_t& hiddenBytes) {
  const std::uint64_t end = object.range.End();
  std::array<unsigned char, 12> fields{};
  if (end - object.ContentOffset() < 2 || !ReadExactlyAt(descriptor, object.ContentOffset(), fields.data(), 2)) return false;
  const auto count = static_cast<std::uint16_t>(LittleEndian(fields.data(), 2));
  std::uint64_t at = object.ContentOffset() + 2;
  std::uint16_t pictures = 0;
  hiddenBytes = 0;
  for (std::uint16_t i = 0; i < count; ++i) {
    const std::uint64_t start = at;
    std::uint64_t nameOffset = 0, nameBytes = 0, valueBytes = 0;
    std::uint16_t type = 0;
    if (kind == AttributeKind::kExtendedContent) {
      if (end - at < 2 || !ReadExactlyAt(descriptor, at, fields.data(), 2)) return false;
      nameOffset = at + 2;
      nameBytes = LittleEndian(fields.data(), 2);
      if (end - nameOffset < nameBytes + 4 || !ReadExactlyAt(descriptor, nameOffset + nameBytes, fields.data(), 4))
        return false;
      type = static_cast<std::uint16_t>(LittleEndian(fields.data(), 2));
      valueBytes = LittleEndian(fields.data() + 2, 2);
      at = nameOffset + nameBytes + 4;
    } else {
      if (end - at < 12 || !ReadExactlyAt(descriptor, at, fields.data(), 12)) return false;
      nameBytes = LittleEndian(fields.data() + 4, 2);
      type = static_cast<std::uint16_t>(LittleEndian(fields.data() + 6, 2));
      valueBytes = LittleEndian(fields.data() + 8, 4);
      nameOffset = at + 12;
      if (end - nameOffset < nameBytes) return false;
      at = nameOffset + nameBytes;
    }
    if (type > kGuid || end - at < valueBytes) return false;
    const auto fixed = FixedValueBytes(type, kind);
    if (fixed && *fixed != valueBytes) return false;
    std::string name(nameBytes, '\0');
    if (!ReadExactlyAt(descriptor, nameOffset, name.data(), name.size())) return false;
    if (type == kBytes && TrimmedName(name) == kPictureName) {
      layout.pictureAttributes.push_back({start, at + valueBytes - start});
      layout.pictureValues.push_back({at, valueBytes});
      hiddenBytes += at + valueBytes - start;
      ++pictures;
    }
    at += valueBytes;
  }
  if (at != end) return false;
  if (pictures > 0) {
    layout.fieldEdits.push_back({object.range.offset + 16, 8, LittleEndianBytes(object.range.bytes - hiddenBytes, 8)});
    layout.fieldEdits.push_back({object.ContentOffset(), 2, LittleEndianBytes(count - pictures, 2)});
  }
  return true;
}

// The objects of the Header Extension object, walked to its end; those holding attributes are
// read for their pictures, and the extension's sizes rewritten when any holds one.
bool ReadHeaderExtension(int descriptor, const AsfObject& extension, AsfPictureLayout& layout) {
  std::array<unsigned char, kExtensionFieldBytes> fields{};
  const std::uint64_t objectsOffset = extension.ContentOffset() + kExtensionFieldBytes;
  if (extension.range.End() < objectsOffset ||
      !ReadExactlyAt(descriptor, extension.ContentOffset(), fields.data(), fields.size()))
    return false;
  // The tag library walks the objects up to this size, libavformat up to the extension's end.
  const std::uint64_t objectBytes = LittleEndian(fields.data() + 18, 4);
  if (objectBytes != extension.range.End() - objectsOffset) return false;
  std::uint64_t hidden = 0;
  for (std::uint64_t at = objectsOffset; at < extension.range.End();) {
    const auto object = ReadObject(descriptor, at, extension.range.End());
    if (!object) return false;
    at = object->range.End();
    std::uint64_t hiddenInObject = 0;
    if (IsGuid(object->guid.data(), kMetadataGuid)) {
      if (!ReadAttributes(descriptor, *object, AttributeKind::kMetadata, layout, hiddenInObject)) return false;
    } else if (IsGuid(object->guid.data(), kMetadataLibraryGuid)) {
      if (!ReadAttributes(descriptor, *object, AttributeKind::kMetadataLibrary, layout, hiddenInObject)) return false;
    }
    hidden += hiddenInObject;
  }
  if (hidden > 0) {
    layout.fieldEdits.push_back(
        {extension.range.offset + 16, 8, LittleEndianBytes(extension.range.bytes - hidden, 8)});
    layout.fieldEdits.push_back(
        {extension.range.offset + kExtensionDataSizeField, 4, LittleEndianBytes(objectBytes - hidden, 4)});
  }
  return true;
}

// The tag library reads a Content Description object's strings by their lengths, not by the
// object's size: the two must agree for the objects behind it to be read where they lie.
bool IsWholeContentDescription(int descriptor, const AsfObject& object) {
  std::array<unsigned char, kContentDescriptionFieldBytes> lengths{};
  if (object.range.bytes < kObjectHeaderBytes + lengths.size() ||
      !ReadExactlyAt(descriptor, object.ContentOffset(), lengths.data(), lengths.size()))
    return false;
  std::uint64_t bytes = kObjectHeaderBytes + lengths.size();
  for (std::size_t i = 0; i < lengths.size(); i += 2) bytes += LittleEndian(lengths.data() + i, 2);
  return bytes == object.range.bytes;
}

}  // namespace

std::uint64_t AsfPictureLayout::PictureAttributeBytes() const {
  std::uint64_t bytes = 0;
  for (const auto& attribute : pictureAttributes) bytes += attribute.bytes;
  return bytes;
}

std::vector<AsfHeaderEdit> AsfPictureLayout::EditsHidingPictures() const {
  std::vector<AsfHeaderEdit> edits = fieldEdits;
  for (const auto& attribute : pictureAttributes) edits.push_back({attribute.offset, attribute.bytes, {}});
  std::sort(edits.begin(), edits.end(), [](const auto& a, const auto& b) { return a.offset < b.offset; });
  return edits;
}

std::string AsfPictureLayout::PaddingHeader() const {
  return std::string(kPaddingGuid.begin(), kPaddingGuid.end()) + LittleEndianBytes(PictureAttributeBytes(), 8);
}

std::optional<AsfPictureLayout> ReadAsfPictureLayout(int descriptor) {
  std::array<unsigned char, kHeaderObjectFieldBytes> header{};
  if (!ReadExactlyAt(descriptor, 0, header.data(), header.size()) || !IsGuid(header.data(), kHeaderGuid))
    return std::nullopt;
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return std::nullopt;
  AsfPictureLayout layout;
  layout.headerBytes = LittleEndian(header.data() + 16, 8);
  const auto objectCount = static_cast<std::uint32_t>(LittleEndian(header.data() + 24, 4));
  const auto data = ReadObject(descriptor, layout.headerBytes, static_cast<std::uint64_t>(status.st_size));
  if (layout.headerBytes < kHeaderObjectFieldBytes || !data || !IsGuid(data->guid.data(), kDataGuid))
    return std::nullopt;
  std::uint64_t at = kHeaderObjectFieldBytes;
  for (std::uint32_t i = 0; i < objectCount; ++i) {
    const auto object = ReadObject(descriptor, at, layout.headerBytes);
    if (!object) return std::nullopt;
    at = object->range.End();
    std::uint64_t hidden = 0;
    const bool asExpected =
        IsGuid(object->guid.data(), kExtendedContentDescriptionGuid)
            ? ReadAttributes(descriptor, *object, AttributeKind::kExtendedContent, layout, hidden)
        : IsGuid(object->guid.data(), kHeaderExtensionGuid) ? ReadHeaderExtension(descriptor, *object, layout)
        : IsGuid(object->guid.data(), kContentDescriptionGuid) ? IsWholeContentDescription(descriptor, *object)
                                                                 : true;
    if (!asExpected) return std::nullopt;
  }
  // Bytes behind the counted objects would be read by libavformat but not by the tag library.
  if (at != layout.headerBytes || layout.pictureAttributes.empty()) return std::nullopt;
  return layout;
}

}  // namespace quorvane

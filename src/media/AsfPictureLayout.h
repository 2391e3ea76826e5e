#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvane {

// A stretch of a file's bytes.
struct AsfByteRange {
  std::uint64_t offset = 0;
  std::uint64_t bytes = 0;

  std::uint64_t End() const { return offset + bytes; }
};

// A change to the header as it is shown: `removedBytes` of the file from `offset` give way to
// `inserted`.
struct AsfHeaderEdit {
  std::uint64_t offset = 0;
  std::uint64_t removedBytes = 0;
  std::string inserted;
};

// Where the WM/Picture attributes of a Windows Media (ASF) file lie in its header: in the
// Extended Content Description object, or in the Metadata or Metadata Library objects inside
// the Header Extension object, the places the tag library and libavformat read them from.
// Every object the header counts is whole and lies back to back up to the Data Object, and
// the attributes of each object holding a picture fill it as both readers walk them; none of
// the pictures is read past its attribute's fields.
struct AsfPictureLayout {
  std::uint64_t headerBytes = 0;  // the Header Object's size: where the Data Object starts
  // Each WM/Picture attribute of bytes, whole (fields and value), in file order.
  std::vector<AsfByteRange> pictureAttributes;
  // The value of each, in the same order: the order the tag library lists them in.
  std::vector<AsfByteRange> pictureValues;
  // The size and count fields rewritten when the picture attributes are left out: of each
  // object holding them, and of the Header Extension object around any of those.
  std::vector<AsfHeaderEdit> fieldEdits;

  std::uint64_t PictureAttributeBytes() const;
  // The header without its picture attributes, the objects behind them moved up, and their
  // bytes a Padding Object of zeros at the header's end that the header does not count: the
  // tag library reads the counted objects only, and libavformat passes over an object it does
  // not know. The Data Object stays where it is. In file order; the Padding Object's header,
  // PaddingHeader(), and its zeros then go at headerBytes.
  std::vector<AsfHeaderEdit> EditsHidingPictures() const;
  // The 24-byte header of a Padding Object of PictureAttributeBytes().
  std::string PaddingHeader() const;
};

// The picture attributes of the ASF file open as `descriptor`; none when it is no ASF file,
// holds no WM/Picture attribute of bytes, or any object of its header is not as expected.
std::optional<AsfPictureLayout> ReadAsfPictureLayout(int descriptor);

}  // namespace quorvane

#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// One item of an APE tag, as its header describes it: its value is never read.
struct ApeTagItem {
  std::uint64_t offset = 0;  // of its header in the file
  std::uint32_t valueBytes = 0;
  std::uint32_t flags = 0;
  std::string key;  // printable ASCII

  std::uint64_t ValueOffset() const { return offset + 8 + key.size() + 1; }
  std::uint64_t End() const { return ValueOffset() + valueBytes; }
  bool IsBinary() const { return (flags >> 1 & 3) == 1; }
  // A binary item with a picture's name ("Cover Art ...", in any case).
  bool IsPicture() const;
};

// The APE tag at the end of a file, or before the ID3v1 tag that ends it, where the tag
// library and libavformat look for one.
struct ApeTagLayout {
  static constexpr std::uint64_t kHeaderBytes = 32;  // the footer's size too

  std::optional<std::array<unsigned char, kHeaderBytes>> header;  // when the footer says there is one
  std::array<unsigned char, kHeaderBytes> footer{};
  std::uint64_t itemsOffset = 0;
  std::uint64_t footerOffset = 0;
  std::uint32_t itemCount = 0;
  // The items whose key the tag library takes, in file order, as far as the walk through them
  // keeps within the tag: each lies whole before the footer.
  std::vector<ApeTagItem> items;

  std::uint64_t Start() const { return header ? itemsOffset - kHeaderBytes : itemsOffset; }
};

bool IsApePictureName(std::string_view key);

// The APE tag of the file open as `descriptor`, read item header by item header; none when the
// file ends with none or its footer claims more than the file holds.
std::optional<ApeTagLayout> ReadApeTagLayout(int descriptor);

}  // namespace quorvane

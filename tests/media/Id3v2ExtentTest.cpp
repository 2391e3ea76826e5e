#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "media/Id3v2Extent.h"
#include "support/TestMedia.h"

namespace quorvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// An ID3v2 header of this version and flags that states `size` bytes after it.
Bytes Header(std::uint8_t version, std::uint8_t flags, std::uint32_t size, const char* magic = "ID3") {
  Bytes header{static_cast<std::uint8_t>(magic[0]), static_cast<std::uint8_t>(magic[1]),
               static_cast<std::uint8_t>(magic[2]), version, 0, flags};
  for (int shift : {21, 14, 7, 0}) header.push_back(static_cast<std::uint8_t>((size >> shift) & 0x7F));
  return header;
}

// A header whose size has a byte with its top bit set: no ID3v2 header at all.
Bytes UnsafeHeader() {
  Bytes header = Header(3, 0, 90);
  header[9] = 0x80;
  return header;
}

Bytes Joined(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(Id3v2Extent, TheTagsAFileStartsWith) {
  const Bytes audio(400, 0xFF);
  const Bytes body(90, 0);
  const struct {
    const char* name;
    Bytes file;
    std::uint64_t expected;
  } cases[] = {
      {"none", audio, 0},
      {"one", Joined({Header(3, 0, 90), body, audio}), 100},
      {"two back to back", Joined({Header(3, 0, 90), body, Header(4, 0, 90), body, audio}), 200},
      {"version 4 with a footer", Joined({Header(4, 0x10, 90), body, Header(4, 0x10, 90, "3DI"), audio}), 110},
      {"a size that is not sync-safe", Joined({UnsafeHeader(), body, audio}), 0},
      // libavformat would read on past the file's end, taking its frames' sizes at their word.
      {"a tag claiming more than the file", Joined({Header(3, 0, 0x0FFFFFFF), body, audio}), 500},
      {"the second claiming more", Joined({Header(3, 0, 90), body, Header(3, 0, 5000), audio}), 510},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    const auto path = dir.File("tagged.mp3");
    test::WriteFileBytes(path, c.file);
    EXPECT_EQ(LeadingId3v2Bytes(path), c.expected) << c.name;
  }
  EXPECT_EQ(LeadingId3v2Bytes(dir.File("missing.mp3")), 0u);
}

}  // namespace
}  // namespace quorvane

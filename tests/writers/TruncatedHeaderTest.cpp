#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestMedia.h"
#include "writers/MetadataTransfer.h"

namespace quorvane {
namespace {

// The read calls this process has made so far (reads and preads alike).
std::uint64_t ReadCallsSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value) {
    if (key == "syscr:") return value;
  }
  return 0;
}

void Put(std::vector<std::uint8_t>& bytes, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i) & 0xFF));
}

// An ASF header whose only object, an Extended Content Description, counts 65,535
// attributes and is cut off right after its count.
std::vector<std::uint8_t> HeaderCutAfterItsCount() {
  const std::vector<std::uint8_t> headerGuid{0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                             0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
  const std::vector<std::uint8_t> contentGuid{0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3, 0xD2, 0x11,
                                              0x97, 0xF0, 0x00, 0xA0, 0xC9, 0x5E, 0xA8, 0x50};
  std::vector<std::uint8_t> bytes(headerGuid);
  Put(bytes, 1 << 20, 8);  // the header's size
  Put(bytes, 1, 4);        // its object count
  Put(bytes, 0x0201, 2);   // reserved
  bytes.insert(bytes.end(), contentGuid.begin(), contentGuid.end());
  Put(bytes, 1 << 19, 8);
  Put(bytes, 0xFFFF, 2);   // the attribute count
  return bytes;
}

// Both libavformat and the tag library read on past the end once per attribute counted; the
// end, once met, is answered without asking the system again (which made a 1.3 KB file take
// seconds to reject).
TEST(TruncatedHeader, ReadingPastItsEndIsNotAskedOfTheSystemAgain) {
  test::TempDir dir;
  const auto path = dir.File("cut.wma");
  test::WriteFileBytes(path, HeaderCutAfterItsCount());
  const std::uint64_t before = ReadCallsSoFar();
  const auto metadata = ReadSourceMetadata(SourceByName(path));
  const std::uint64_t reads = ReadCallsSoFar() - before;
  EXPECT_LT(reads, 1000u);
  EXPECT_TRUE(metadata.pictures.empty());
}

}  // namespace
}  // namespace quorvane

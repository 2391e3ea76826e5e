#include "writers/OutputTagStream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <string>

#include "support/TestMedia.h"

namespace quorvane {
namespace {

// Longer than one piece the stream moves at a time, and no multiple of it, so that a move
// takes several pieces and a short last one.
constexpr std::size_t kFileBytes = (5u << 20) / 2 + 4099;

std::string RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  return bytes;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Edit {
  const char* name;
  std::size_t start;
  std::size_t replace;
  std::size_t inserted;
};

void PrintTo(const Edit& edit, std::ostream* out) { *out << edit.name; }

class OutputTagStreamEdits : public ::testing::TestWithParam<Edit> {};

// Each edit leaves the file as the same edit of a copy in memory: what lay before `start`
// unchanged, the new bytes, then everything from `start + replace` on.
TEST_P(OutputTagStreamEdits, LeaveTheFileAsTheEditOfItsBytes) {
  const Edit& edit = GetParam();
  test::TempDir dir;
  const auto path = dir.File("out.opus");
  std::string expected = RandomBytes(kFileBytes, 1);
  test::WriteFileBytes(path, {expected.begin(), expected.end()});
  const std::string data = RandomBytes(edit.inserted, 2);

  OutputTagStream stream(path);
  ASSERT_TRUE(stream.isOpen());
  stream.insert(TagLib::ByteVector(data.data(), static_cast<unsigned>(data.size())), edit.start, edit.replace);
  expected.replace(edit.start, edit.replace, data);

  EXPECT_FALSE(stream.Failed());
  EXPECT_EQ(stream.tell(), static_cast<long>(edit.start + edit.inserted));
  EXPECT_EQ(stream.length(), static_cast<long>(expected.size()));
  EXPECT_TRUE(ReadAll(path) == expected) << "the file's bytes differ from the edit's";
}

INSTANTIATE_TEST_SUITE_P(
    Moves, OutputTagStreamEdits,
    ::testing::Values(Edit{"GrowsByAFewBytes", 47, 22, 46}, Edit{"GrowsByMoreThanAPiece", 100, 10, (1u << 20) + 3},
                      Edit{"KeepsItsLength", 47, 22, 22}, Edit{"ShrinksByAFewBytes", 47, 46, 22},
                      Edit{"ShrinksByMoreThanAPiece", 10, (1u << 20) + 7, 5}, Edit{"InsertsAtTheStart", 0, 0, 300},
                      Edit{"AppendsAtTheEnd", kFileBytes, 0, 128}, Edit{"RemovesTheLastBytes", kFileBytes - 9, 9, 0},
                      Edit{"ReplacesPastTheEnd", kFileBytes - 5, 50, 20}),
    [](const ::testing::TestParamInfo<Edit>& edit) { return std::string(edit.param.name); });

TEST(OutputTagStream, RemovesABlockAndReadsWhatIsThere) {
  test::TempDir dir;
  const auto path = dir.File("out.m4a");
  std::string expected = RandomBytes(3000, 3);
  test::WriteFileBytes(path, {expected.begin(), expected.end()});
  OutputTagStream stream(path);
  stream.removeBlock(1000, 500);
  expected.erase(1000, 500);
  EXPECT_TRUE(ReadAll(path) == expected);

  // A length read from a damaged field, far past the end, gives what the file holds.
  stream.seek(-10, TagLib::IOStream::End);
  const TagLib::ByteVector tail = stream.readBlock(0xFFFFFFF0ul);
  EXPECT_EQ(std::string(tail.data(), tail.size()), expected.substr(expected.size() - 10));
  EXPECT_TRUE(stream.readBlock(16).isEmpty());
  stream.seek(-1, TagLib::IOStream::Beginning);
  EXPECT_EQ(stream.tell(), static_cast<long>(expected.size()));
  EXPECT_FALSE(stream.Failed());
}

// The tag library writes without checking: a disk that fills while the rest of the file moves
// must still show as a failure.
TEST(OutputTagStream, RemembersAWriteThatFailed) {
  test::TempDir dir;
  const auto path = dir.File("out.ogg");
  const std::string bytes = RandomBytes(kFileBytes, 4);
  test::WriteFileBytes(path, {bytes.begin(), bytes.end()});
  OutputTagStream stream(path);
  {
    test::FileSizeLimit full(kFileBytes + 10);
    stream.insert(TagLib::ByteVector(100, 'x'), 47, 22);
  }
  EXPECT_TRUE(stream.Failed());

  OutputTagStream missing(dir.File("gone.ogg"));
  EXPECT_FALSE(missing.isOpen());
}

}  // namespace
}  // namespace quorvane

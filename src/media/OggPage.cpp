#include "media/OggPage.h"

#include <string_view>

#include "media/ReadExactlyAt.h"

namespace quorvane {
namespace {

using namespace std::string_view_literals;

std::uint32_t LittleEndian(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace

std::uint32_t OggPage::Serial() const { return LittleEndian(header.data() + 14); }

std::uint32_t OggPage::Sequence() const { return LittleEndian(header.data() + 18); }

std::uint64_t OggPage::PayloadBytes() const {
  std::uint64_t bytes = 0;
  for (const unsigned char value : lacing) bytes += value;
  return bytes;
}

std::optional<OggPage> ReadOggPage(int descriptor, std::uint64_t offset) {
  OggPage page;
  page.offset = offset;
  if (!ReadExactlyAt(descriptor, offset, page.header.data(), page.header.size())) return std::nullopt;
  if (std::string_view(reinterpret_cast<const char*>(page.header.data()), 5) != "OggS\0"sv) return std::nullopt;
  page.lacing.resize(page.header[kOggPageHeaderBytes - 1]);
  if (page.lacing.empty() ||
      !ReadExactlyAt(descriptor, offset + page.header.size(), page.lacing.data(), page.lacing.size()))
    return std::nullopt;
  return page;
}

}  // namespace quorvane

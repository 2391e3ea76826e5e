/*
 * Converts UTF-8 strings and byte vectors to the TagLib types.
 */
#pragma once
#include <taglib/tbytevector.h>
#include <taglib/tstring.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quorvane {

// Without the encoding argument TagLib would take the bytes as Latin-1.
inline TagLib::String FromUtf8(const std::string& text) { return TagLib::String(text, TagLib::String::UTF8); }

inline TagLib::ByteVector ByteVectorOf(const std::vector<std::uint8_t>& bytes) {
  return TagLib::ByteVector(reinterpret_cast<const char*>(bytes.data()), static_cast<unsigned>(bytes.size()));
}

}  // namespace quorvane

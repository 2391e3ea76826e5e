#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane {

// The bytes `text` encodes in base64 as the tag library decodes a Vorbis comment's picture:
// whole groups of four characters of the standard alphabet, the last of which may end in one
// or two '=' (a '=' third ends the text whatever follows it). None when the text is not so.
std::optional<std::string> DecodeBase64(std::string_view text);

// The count of bytes base64 `text` of `textBytes` characters encodes, told from its last two
// characters (`lastTwo`); none when the count of characters is no multiple of four.
std::optional<std::uint64_t> Base64DecodedBytes(std::uint64_t textBytes, std::string_view lastTwo);

}  // namespace quorvane

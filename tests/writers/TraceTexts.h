#pragma once
#include <fstream>
#include <string>
#include <vector>

#include "writers/EncoderTrace.h"

namespace quorvane::test {

// The texts of the trace file's lines, without their time stamps.
inline std::vector<std::string> TraceTexts() {
  std::ifstream in(EncoderTracePath());
  std::vector<std::string> texts;
  constexpr std::size_t kStampChars = 26;
  for (std::string line; std::getline(in, line);)
    texts.push_back(line.size() >= kStampChars ? line.substr(kStampChars) : line);
  return texts;
}

}  // namespace quorvane::test

#pragma once
#include <string>

namespace quorvane::cli {

// The seconds of audio in a written file as its container tells them; 0 when unknown.
double AudioSeconds(const std::string& path);

}  // namespace quorvane::cli

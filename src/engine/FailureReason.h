#pragma once
#include <string>

#include "engine/CTVException.h"

namespace quorvane {

// A failure as the user reads it: the words of the place that knew what went wrong, or the
// plain meaning of its kind; never a bare code.
std::string FailureReason(const CTVException& failure);

// A result code in words: FFmpeg's and the system's text for theirs.
std::string ResultText(HRESULT result);

}  // namespace quorvane

#pragma once
#include <ostream>

#include "writers/WriterCodes.h"

namespace quorvane {

// A failed expectation shows a status in words rather than as raw bytes.
inline void PrintTo(WriterStatus status, std::ostream* os) { *os << WriterStatusText(status); }

}  // namespace quorvane

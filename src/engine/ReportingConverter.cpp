/*
 * Turns a position into a percentage of its range: 150 between 100 and 300 gives 25.
 */
#include "engine/ReportingConverter.h"

namespace quorvane {

double ProgressPercent(std::int64_t position, std::int64_t begin, std::int64_t end, std::int64_t duration) {
  if (end == -1) end = duration;
  if (end == -1 || position < begin) return -1;
  return static_cast<double>(position - begin) * 100.0 / static_cast<double>(end - begin);
}

}  // namespace quorvane

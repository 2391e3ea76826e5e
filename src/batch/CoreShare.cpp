/*
 * Divides the cores the process may use among parallel jobs.
 */
#include "batch/CoreShare.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace quorvane {

unsigned AvailableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

// With 8 cores, 3 jobs get 2 each; 8 jobs on 2 cores still get 1.
unsigned EncoderInstancesPerJob(unsigned jobs) { return std::max(1u, AvailableCores() / std::max(1u, jobs)); }

}  // namespace quorvane

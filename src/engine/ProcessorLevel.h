#pragma once

namespace quorvane {

// The x86-64 level of the processor running the program, beyond the baseline it is built for.
// Kernels compiled for a higher level are chosen with it at run time, not by the loader's
// ifunc clones, whose resolvers run before a sanitizer's runtime is ready.
enum class ProcessorLevel { Baseline, V3, V4 };

inline ProcessorLevel RunningProcessorLevel() {
  static const ProcessorLevel level = __builtin_cpu_supports("x86-64-v4")   ? ProcessorLevel::V4
                                      : __builtin_cpu_supports("x86-64-v3") ? ProcessorLevel::V3
                                                                             : ProcessorLevel::Baseline;
  return level;
}

}  // namespace quorvane

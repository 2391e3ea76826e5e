// Measures a file's loudness the way normalising does before encoding, and writes nothing:
//   quorvane-loudness-scan FILE
// Prints "LUFS true-peak" of each audio stream.
#include <cstdio>

#include "engine/CTVException.h"
#include "engine/converters/LoudnessScan.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  try {
    quorvane::LoudnessScan scan(quorvane::AudioRequest{0, 0, 0, quorvane::SampleFormats::NativeDepth, false},
                                quorvane::LoudnessMeter::Peak::Sample);
    scan.RenderSource(argv[1]);
    scan.DisableClock();
    scan.Run();
    for (const auto& meter : scan.Meters())
      std::printf("%.2f LUFS, peak %.6f\n", meter->IntegratedLoudness(), meter->PeakLevel());
  } catch (const quorvane::CTVException& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    return 1;
  }
  return 0;
}

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/LoudnessRequest.h"
#include "engine/ProgressReceiver.h"
#include "engine/RunAccount.h"
#include "output/SourceOutputs.h"

namespace quorvane {

// One source becoming one output in one format. Run raises CTVException on failure.
class ConversionTask {
 public:
  virtual ~ConversionTask() = default;
  virtual std::string Name() const = 0;
  virtual void Run() = 0;
  const RunAccount& Account() const { return account; }

  std::string sourcePath;
  // Where the source is read from: the path of the file the runner holds open, so the audio
  // comes from the file the tags came from. The source's own path when empty.
  std::string sourceReadPath;
  std::string destinationPath;
  std::string rangeBegin;  // ten-thousandths of the duration as decimal text; "-1" from the start
  std::string rangeEnd;    // "-1" to the end
  // Times from the start in 100-ns units, in place of the range when either is set.
  std::int64_t startTime = -1;
  std::int64_t endTime = -1;
  ProgressReceiver* progressReceiver = nullptr;
  // The settled outputs to write into; without them the writers make destinationPath (and its
  // numbered siblings) themselves.
  std::shared_ptr<SourceOutputs> outputs;
  LoudnessRequest loudness;

 protected:
  RunAccount account;
};

}  // namespace quorvane

#pragma once

namespace quorvane {

// The sound that tells the user a batch has ended. Playing never fails loudly: without a
// sound there is silence. Tests put a recorder in its place.
class CompletionSound {
 public:
  virtual ~CompletionSound() = default;
  // Starts the sound and returns at once.
  virtual void Play() = 0;
};

}  // namespace quorvane

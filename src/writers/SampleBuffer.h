#pragma once
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace quorvane {

// Leaves the bytes a vector grows by as they are: a sample buffer is resized only to be read
// into, so zeroing it first would be wasted work over every byte of the stream.
template <typename T>
class UninitializedAllocator : public std::allocator<T> {
 public:
  template <typename U>
  struct rebind {
    using other = UninitializedAllocator<U>;
  };
  UninitializedAllocator() noexcept = default;
  template <typename U>
  UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}

  template <typename U>
  void construct(U* place) noexcept {
    ::new (static_cast<void*>(place)) U;
  }
  template <typename U, typename... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
};

// Interleaved samples on their way to an encoder.
using SampleBuffer = std::vector<std::uint8_t, UninitializedAllocator<std::uint8_t>>;

}  // namespace quorvane

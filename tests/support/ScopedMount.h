#pragma once
#include <cstddef>
#include <string>

namespace quorvane::test {

// A file system mounted over a folder for as long as the object lives, through the mount
// command (run directly, no shell). Mounting needs root or CAP_SYS_ADMIN; Mounted() says
// whether the machine allowed it.
class ScopedMount {
 public:
  // A tmpfs of the given size: writes past it fail with "no space left".
  static ScopedMount SizeLimited(const std::string& folder, std::size_t kilobytes);
  // The folder bound onto itself read-only: even root can't write there.
  static ScopedMount ReadOnly(const std::string& folder);

  ~ScopedMount();
  ScopedMount(ScopedMount&& other) noexcept;
  ScopedMount(const ScopedMount&) = delete;
  ScopedMount& operator=(const ScopedMount&) = delete;
  ScopedMount& operator=(ScopedMount&&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& Why() const { return why_; }

 private:
  explicit ScopedMount(std::string folder) : folder_(std::move(folder)) {}

  std::string folder_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace quorvane::test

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
  // A FAT file system of the given size, made in `image` and mounted through FUSE: names that
  // differ only in case are one file, and there is no hard link and no rename flag.
  static ScopedMount Fat(const std::string& folder, const std::string& image, std::size_t kilobytes);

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

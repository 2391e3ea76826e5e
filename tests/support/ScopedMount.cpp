#include "support/ScopedMount.h"

#include "support/TestMedia.h"

namespace quorvane::test {

ScopedMount ScopedMount::SizeLimited(const std::string& folder, std::size_t kilobytes) {
  ScopedMount mount(folder);
  const auto r = RunProcess({"mount", "-t", "tmpfs", "-o", "size=" + std::to_string(kilobytes) + "k", "tmpfs", folder});
  mount.mounted_ = r.exitCode == 0;
  mount.why_ = r.errors;
  return mount;
}

ScopedMount ScopedMount::ReadOnly(const std::string& folder) {
  ScopedMount mount(folder);
  auto r = RunProcess({"mount", "--bind", folder, folder});
  if (r.exitCode == 0) {
    mount.mounted_ = true;
    r = RunProcess({"mount", "-o", "remount,bind,ro", folder});
    if (r.exitCode != 0) {
      RunProcess({"umount", folder});
      mount.mounted_ = false;
    }
  }
  mount.why_ = r.errors;
  return mount;
}

ScopedMount::ScopedMount(ScopedMount&& other) noexcept
    : folder_(std::move(other.folder_)), mounted_(other.mounted_), why_(std::move(other.why_)) {
  other.mounted_ = false;
}

ScopedMount::~ScopedMount() {
  if (mounted_) RunProcess({"umount", folder_});
}

}  // namespace quorvane::test

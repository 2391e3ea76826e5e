#include "engine/SourceInput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/CTVException.h"
#include "media/Id3v2Extent.h"

namespace quorvane {
namespace {
constexpr int kBufferBytes = 64 * 1024;
}  // namespace

std::optional<SourceInput> SourceInput::Open(const std::string& path, std::optional<SourceRefusal>& refusal) {
  RegularFile file = RegularFile::Open(path);
  if (!file.IsOpen()) {
    const std::uint32_t kind = file.Error() == ENOENT ? ExceptionKind::SourceMissing : ExceptionKind::SourceUnusable;
    refusal = SourceRefusal{kind, file.Error() != 0 ? "it cannot be opened: " + file.Failure() : file.Failure()};
    return std::nullopt;
  }
  refusal.reset();
  return SourceInput(std::move(file));
}

SourceInput::SourceInput(RegularFile file) : file_(std::make_unique<RegularFile>(std::move(file))) {
  auto* buffer = static_cast<std::uint8_t*>(av_malloc(kBufferBytes));
  if (!buffer) return;
  context_.reset(avio_alloc_context(buffer, kBufferBytes, 0, file_.get(), &SourceInput::Read, nullptr,
                                    &SourceInput::Seek));
  if (!context_) av_free(buffer);
}

SourceInput::SourceInput(SourceInput&&) noexcept = default;
SourceInput& SourceInput::operator=(SourceInput&&) noexcept = default;
SourceInput::~SourceInput() = default;

std::uint64_t SourceInput::LeadingId3v2Bytes() const { return quorvane::LeadingId3v2Bytes(file_->Descriptor()); }

int SourceInput::Read(void* opaque, std::uint8_t* buffer, int size) {
  const int descriptor = static_cast<RegularFile*>(opaque)->Descriptor();
  for (;;) {
    const ssize_t count = ::read(descriptor, buffer, static_cast<std::size_t>(size));
    if (count > 0) return static_cast<int>(count);
    if (count == 0) return AVERROR_EOF;
    if (errno != EINTR) return AVERROR(errno);
  }
}

std::int64_t SourceInput::Seek(void* opaque, std::int64_t offset, int whence) {
  const int descriptor = static_cast<RegularFile*>(opaque)->Descriptor();
  if (whence == AVSEEK_SIZE) {
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 ? static_cast<std::int64_t>(status.st_size) : AVERROR(errno);
  }
  const off_t position = ::lseek(descriptor, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
  return position < 0 ? AVERROR(errno) : static_cast<std::int64_t>(position);
}

}  // namespace quorvane

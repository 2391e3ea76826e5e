/*
 * Opens a path as a regular file and wraps it for FFmpeg, or explains the refusal. Exactly one
 * comes back: a source with the refusal cleared, or no source with the refusal set.
 */
#include "engine/SourceInput.h"

#include <cerrno>

#include "engine/CTVException.h"
#include "media/Id3v2Extent.h"

namespace quorvane {

std::optional<SourceInput> SourceInput::Open(const std::string& path, std::optional<SourceRefusal>& refusal) {
  RegularFile file = RegularFile::Open(path);
  if (!file.IsOpen()) {
    // Only ENOENT counts as missing; a file that exists but can't be opened is unusable.
    const std::uint32_t kind = file.Error() == ENOENT ? ExceptionKind::SourceMissing : ExceptionKind::SourceUnusable;
    refusal = SourceRefusal{kind, file.Error() != 0 ? "it cannot be opened: " + file.Failure() : file.Failure()};
    return std::nullopt;
  }
  refusal.reset();
  return SourceInput(std::move(file));
}

SourceInput::SourceInput(RegularFile file) : input_(std::make_unique<FileInput>(std::move(file))) {}

SourceInput::SourceInput(SourceInput&&) noexcept = default;
SourceInput& SourceInput::operator=(SourceInput&&) noexcept = default;
SourceInput::~SourceInput() = default;

// The qualifier is needed: inside the class the bare name finds this member, not the free
// function.
std::uint64_t SourceInput::LeadingId3v2Bytes() const { return quorvane::LeadingId3v2Bytes(input_->Descriptor()); }

}  // namespace quorvane

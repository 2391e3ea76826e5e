#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "media/FileInput.h"

namespace quorvane {

// Why a source is not demuxed: an ExceptionKind and the reason in plain words.
struct SourceRefusal {
  std::uint32_t kind;
  std::string reason;
};

// A media source that libavformat reads through an I/O context over the file's own
// descriptor, so no protocol is ever opened for it (see FileInput).
class SourceInput {
 public:
  // Opens the path as a RegularFile; a source that can't be opened or is no regular file is
  // refused with the reason (kind SourceMissing when it does not exist).
  static std::optional<SourceInput> Open(const std::string& path, std::optional<SourceRefusal>& refusal);

  SourceInput(SourceInput&&) noexcept;
  SourceInput& operator=(SourceInput&&) noexcept;
  ~SourceInput();

  // Null when FFmpeg could not allocate it.
  AVIOContext* Context() const { return input_->Context(); }
  int Descriptor() const { return input_->Descriptor(); }
  // The bytes of the ID3v2 tags the file starts with.
  std::uint64_t LeadingId3v2Bytes() const;

 private:
  explicit SourceInput(RegularFile file);

  // Behind a pointer, so the address handed to the I/O context stays put when this moves.
  std::unique_ptr<FileInput> input_;
};

}  // namespace quorvane

/*
 * Lets libavformat read an already open file through a custom AVIOContext whose callbacks go
 * through a SourceView. The callbacks get this object's address and share its one position, so it
 * must stay in place and outlive each format it opens, and two formats open at once would move
 * each other's position.
 */
#include "media/FileInput.h"

#include <cerrno>

namespace quorvane {
namespace {
constexpr int kBufferBytes = 64 * 1024;
}  // namespace

FileInput::FileInput(RegularFile file) : file_(std::move(file)), view_(SourceView::OfFile(file_.Descriptor())) {
  auto* buffer = static_cast<std::uint8_t*>(av_malloc(kBufferBytes));
  if (!buffer) return;
  context_.reset(avio_alloc_context(buffer, kBufferBytes, 0, this, &FileInput::Read, nullptr, &FileInput::Seek));
  // The context takes over the buffer only once it exists; until then it must be freed here.
  if (!context_) av_free(buffer);
}

FormatContextPtr FileInput::OpenFormat(const std::string& path, std::uint64_t skippedLeadingBytes) const {
  AVFormatContext* opened = context_ ? NewInputContext() : nullptr;
  if (!opened) return nullptr;
  // With pb set beforehand, libavformat reads through it and leaves it open when the format
  // closes, so context_ remains the owner.
  opened->pb = context_.get();
  opened->skip_initial_bytes = static_cast<std::int64_t>(skippedLeadingBytes);
  // On failure avformat_open_input frees the context itself.
  if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0) return nullptr;
  return FormatContextPtr(opened);
}

int FileInput::Read(void* opaque, std::uint8_t* buffer, int size) {
  auto& input = *static_cast<FileInput*>(opaque);
  // An end once found is answered without reading again until a seek clears it.
  if (input.endFoundAt_ == input.position_) return AVERROR_EOF;
  const ssize_t count = input.view_.Read(input.Descriptor(), input.position_, buffer, static_cast<std::size_t>(size));
  if (count < 0) return AVERROR(errno);
  if (count == 0) {
    input.endFoundAt_ = input.position_;
    return AVERROR_EOF;
  }
  input.position_ += static_cast<std::uint64_t>(count);
  return static_cast<int>(count);
}

std::int64_t FileInput::Seek(void* opaque, std::int64_t offset, int whence) {
  auto& input = *static_cast<FileInput*>(opaque);
  const auto length = [&] { return input.view_.Length(input.Descriptor()); };
  std::int64_t position = 0;
  // AVSEEK_FORCE is a flag that may be combined with whence, so it is masked off before the
  // comparison.
  switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE: {
      // A size query leaves the position and the remembered end untouched.
      const std::int64_t size = length();
      return size < 0 ? AVERROR(errno) : size;
    }
    case SEEK_SET: position = offset; break;
    case SEEK_CUR: position = static_cast<std::int64_t>(input.position_) + offset; break;
    case SEEK_END: {
      const std::int64_t size = length();
      if (size < 0) return AVERROR(errno);
      position = size + offset;
      break;
    }
    default: return AVERROR(EINVAL);
  }
  if (position < 0) return AVERROR(EINVAL);
  input.position_ = static_cast<std::uint64_t>(position);
  input.endFoundAt_.reset();
  return position;
}

}  // namespace quorvane

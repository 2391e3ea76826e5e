// A demuxer handed what an earlier reader of the file found seeks to the same packet, without
// reading the file from its start again.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "engine/SeekIndexStore.h"
#include "media/FFmpegHandles.h"
#include "support/TestMedia.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace quorvane {
namespace {

using test::RunProcess;

// Ten minutes, so that reading up to a late position costs far more than jumping to it.
constexpr int kSeconds = 600;

// Where a seek ended, taken from the first packet after it, and how many bytes it cost. The
// defaults are FFmpeg's own marks for an unknown position and time.
struct Landing {
  std::int64_t position = -1;
  std::int64_t timestamp = AV_NOPTS_VALUE;
  std::int64_t bytesRead = 0;
};

// One independent reader of a file. It holds a descriptor of its own for making the key, beside
// the file that FFmpeg opens by path.
class OpenMp3 {
 public:
  explicit OpenMp3(const std::string& path) : descriptor_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    AVFormatContext* opened = nullptr;
    EXPECT_EQ(avformat_open_input(&opened, path.c_str(), nullptr, nullptr), 0);
    format_.reset(opened);
    EXPECT_GE(avformat_find_stream_info(format_.get(), nullptr), 0);
    // The key is made from the descriptor and the opened format together, so it comes last, after
    // the stream information has been read.
    key_ = SeekIndexKey::Of(descriptor_, *format_);
  }
  ~OpenMp3() { close(descriptor_); }
  AVFormatContext& Format() { return *format_; }
  const SeekIndexKey& Key() const { return key_; }

  // The packets are dropped at once; what counts is what the demuxer notes about the file on its
  // way to the end.
  void ReadThrough() {
    PacketPtr packet(av_packet_alloc());
    while (av_read_frame(format_.get(), packet.get()) >= 0) av_packet_unref(packet.get());
  }
  Landing SeekTo(int seconds) {
    const std::int64_t before = format_->pb->bytes_read;
    const std::int64_t target = static_cast<std::int64_t>(seconds) * AV_TIME_BASE;
    // With stream -1 the target is in AV_TIME_BASE units, microseconds. The target is also the
    // upper limit, so the seek must land on it or before it, however far back.
    EXPECT_GE(avformat_seek_file(format_.get(), -1, INT64_MIN, target, target, 0), 0);
    PacketPtr packet(av_packet_alloc());
    EXPECT_GE(av_read_frame(format_.get(), packet.get()), 0);
    // The difference covers the seek and the reading of one packet, but not what opening the file
    // had already read.
    return {packet->pos, packet->pts, format_->pb->bytes_read - before};
  }

 private:
  int descriptor_;
  FormatContextPtr format_;
  SeekIndexKey key_;
};

// What a reader of the whole file learnt of it, kept in `store`.
void KeepAfterReadingThrough(const std::string& path, SeekIndexStore& store) {
  OpenMp3 first(path);
  first.ReadThrough();
  store.Keep(first.Key(), first.Format());
}

class SeekIndexStoreTest : public testing::Test {
 protected:
  // Encodes a mono sine tone with the ffmpeg program, which must be on the path. An existing file
  // of the same name is overwritten, which the second test relies on.
  std::string MakeMp3(const std::string& name, const char* bitrate) const {
    const std::string path = dir.File(name);
    const auto made = RunProcess({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                                  "sine=f=330:r=22050:d=" + std::to_string(kSeconds), "-ac", "1", "-c:a",
                                  "libmp3lame", "-b:a", bitrate, path});
    EXPECT_EQ(made.exitCode, 0) << made.errors;
    return path;
  }
  test::TempDir dir;
};

TEST_F(SeekIndexStoreTest, ALentIndexLandsOnTheSamePacketReadingLittle) {
  const std::string path = MakeMp3("long.mp3", "32k");
  SeekIndexStore store;
  KeepAfterReadingThrough(path, store);
  OpenMp3 alone(path);
  // Each seek has a newly opened reader, so neither gains from what the other has read. The target
  // is 580 s of 600, close to the end.
  const Landing byReading = alone.SeekTo(kSeconds - 20);
  OpenMp3 lent(path);
  // Lending has to come after opening and before the seek that is to use the index.
  store.Lend(lent.Key(), lent.Format());
  const Landing byIndex = lent.SeekTo(kSeconds - 20);

  EXPECT_EQ(byIndex.position, byReading.position);
  EXPECT_EQ(byIndex.timestamp, byReading.timestamp);
  const std::int64_t size = std::filesystem::file_size(path);
  // At 32 kbit/s the file is about 2.4 MB: the reader on its own must go through more than 1.2 MB,
  // the one with the index less than 240 kB.
  EXPECT_GT(byReading.bytesRead, size / 2);
  EXPECT_LT(byIndex.bytesRead, size / 10);
}

TEST_F(SeekIndexStoreTest, AFileWrittenAgainIsNotSeekedByItsOldIndex) {
  const std::string path = MakeMp3("long.mp3", "32k");
  SeekIndexStore store;
  KeepAfterReadingThrough(path, store);
  // The path and duration stay the same, but at 48 kbit/s a given second lies half as far again
  // into the file, so the old offsets would lead to the wrong packets.
  MakeMp3("long.mp3", "48k");
  OpenMp3 rewritten(path);
  store.Lend(rewritten.Key(), rewritten.Format());
  // No entries means that Lend gave nothing to the changed file and that opening it had added
  // none.
  EXPECT_EQ(avformat_index_get_entries_count(rewritten.Format().streams[0]), 0);
}

}  // namespace
}  // namespace quorvane

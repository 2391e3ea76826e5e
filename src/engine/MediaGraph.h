#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/DeliveryQueue.h"
#include "media/FFmpegHandles.h"
#include "engine/GraphEventQueue.h"
#include "engine/MediaSeeking.h"
#include "engine/MediaSinks.h"
#include "engine/SeekIndexStore.h"
#include "media/MediaType.h"
#include "engine/SourceInput.h"
#include "engine/StreamBranch.h"

namespace quorvane {

// Identifies a renderer: the position of its branch in stream order.
using RendererId = int;

enum class GraphState { Stopped, Running };

// A source whose data ended before the length its header declares.
struct EarlyEnd {
  std::int64_t reached;   // media time the data reached, 100-ns units
  std::int64_t declared;  // the length the source declares
};

// The decoding framework the converters run on. RenderFile gives every decodable stream a
// branch that ends in a default renderer; a converter then drops branches or puts its own
// sinks in their place, sets the run's window and runs the graph. A streaming thread reads
// and decodes; one delivery thread calls the sinks, in stream order; the controlling thread
// waits on the event queue.
class MediaGraph : public MediaSeeking {
 public:
  MediaGraph();
  ~MediaGraph() override;
  MediaGraph(const MediaGraph&) = delete;
  MediaGraph& operator=(const MediaGraph&) = delete;

  // Opens the file and finds a decoder for each stream. Fails when nothing is decodable.
  // A source that is decoded from more than its own bytes (a playlist, a stream description)
  // is refused, and so is any file or URL its demuxer would open besides it.
  HRESULT RenderFile(const std::string& path);
  // The same, reading the bytes from `readPath` (the path of a file already held open) while
  // `path`, the source's own name, guides the choice of demuxer.
  HRESULT RenderFile(const std::string& path, const std::string& readPath);
  // Why the last RenderFile refused its source before demuxing it; empty when it did not.
  const std::optional<SourceRefusal>& Refusal() const { return refusal_; }

  // The renderers of one kind that are still in the graph, in stream order.
  std::vector<RendererId> Renderers(RendererKind kind) const;
  // Cuts a branch off: its packets are discarded while the demuxer keeps running.
  HRESULT DropBranch(RendererId renderer);
  // Why an audio renderer can't deliver to a sink making this request (a sample rate or
  // channel count beyond what is converted); empty when it can.
  std::string AudioRefusal(RendererId renderer, const AudioRequest& request) const;
  // The PCM type an audio renderer would deliver to a sink making this request.
  HRESULT AudioConnectionType(RendererId renderer, const AudioRequest& request, MediaType& type) const;
  // "downmixed 5.1 to stereo" when a sink making this request gets fewer channels than a
  // source of more than two has; empty otherwise.
  std::string AudioDownmixNote(RendererId renderer, const AudioRequest& request) const;
  HRESULT ReplaceRenderer(RendererId renderer, std::shared_ptr<AudioSink> sink);
  HRESULT ReplaceRenderer(RendererId renderer, std::shared_ptr<VideoSink> sink);
  // Lets go of every sink; the last owner of a sink finishes its output.
  void ReleaseSinks();

  // Without a clock the run goes as fast as decoding and the sinks allow.
  void SetSyncSource(bool useClock) { useClock_ = useClock; }

  HRESULT Run();
  // Returns once the streaming thread has ended; no sink is called afterwards.
  HRESULT Stop();
  GraphState State() const { return streaming_.joinable() ? GraphState::Running : GraphState::Stopped; }
  GraphEventQueue& Events() { return events_; }
  // S_OK, or the error with which reading the source failed during the last run: the input
  // itself (a device or network error), not the end of the data or data the demuxer rejects.
  HRESULT SourceReadResult() const { return sourceReadResult_.load(); }

  // Set when the last run read to the end of the data and that end lies clearly before the
  // length the used streams declare (a cut file). Lengths estimated from the bitrate are no
  // declaration.
  std::optional<EarlyEnd> EndedEarly() const;
  // What the audio decoders did in the last run, over the connected audio streams.
  std::int64_t AudioSamplesDelivered() const;
  int RejectedAudioPackets() const;
  // The last decoding error in words; empty when the decoders reported none.
  std::string AudioDecodeProblem() const;

  bool CanGetDuration() const override;
  HRESULT GetDuration(std::int64_t& duration) const override;
  HRESULT GetCurrentPosition(std::int64_t& position) const override;
  HRESULT SetPositions(std::int64_t start, std::int64_t stop) override;

 private:
  StreamBranch* BranchOf(RendererId renderer) const;
  void Stream();
  HRESULT SeekToStart();
  GraphEvent ReadAndDeliver(HRESULT& readFailure);
  HRESULT DrainBranches();
  bool AllBranchesFinished() const;
  std::int64_t PacketEndTime(const AVPacket& packet) const;
  std::int64_t DeclaredLength() const;
  void AdvancePosition(const AVPacket& packet);
  bool WaitForClock(std::int64_t mediaTime);

  // Declared before the format context, which reads through it until it is closed.
  std::optional<SourceInput> source_;
  std::optional<SourceRefusal> refusal_;
  FormatContextPtr format_;
  SeekIndexKey seekKey_;
  std::vector<std::unique_ptr<StreamBranch>> branches_;
  RunWindow window_;
  bool hasRun_ = false;
  bool useClock_ = true;
  std::atomic<std::int64_t> position_{0};
  std::atomic<bool> stopRequested_{false};
  std::atomic<bool> streamEnded_{false};
  // Where the packets of the used streams ended, before the end of a complete run is taken as
  // the position; -1 until a packet with a time was read.
  std::atomic<std::int64_t> dataEnd_{-1};
  std::atomic<bool> endedAtEndOfData_{false};
  std::atomic<HRESULT> sourceReadResult_{S_OK};
  std::mutex clockMutex_;
  std::condition_variable clockWake_;
  std::chrono::steady_clock::time_point clockStart_;
  std::thread streaming_;
  DeliveryQueue delivery_;
  GraphEventQueue events_;
};

}  // namespace quorvane

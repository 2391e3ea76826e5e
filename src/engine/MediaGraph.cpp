#include "engine/MediaGraph.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "engine/AudioBranch.h"
#include "engine/CTVException.h"
#include "engine/VideoBranch.h"
#include "media/Id3v2Extent.h"

namespace quorvane {
namespace {

constexpr AVRational kMediaTimeBase{1, 10'000'000};
// About a second of CD audio waits for the sinks at most.
constexpr std::size_t kMaxQueuedBytes = 256 * 1024;
// Seeks land on a key point before the start; decoding from a second earlier keeps the
// start sample-accurate for demuxers whose seek points are estimates.
constexpr std::int64_t kSeekLeadIn = 10'000'000;
// Error numbers stay below 4096; FFmpeg's own codes (end of file, invalid data) lie far beyond.
constexpr int kLargestErrno = 4095;

// The error with which the input itself failed under the demuxer, which the I/O context keeps
// even when the demuxer then reports the end of the file; 0 when reading ended at the end of
// the data or on data the demuxer could not make sense of.
int InputFailure(const AVFormatContext& format, int readResult) {
  if (format.pb && format.pb->error < 0) return format.pb->error;
  const bool errnoKind = readResult < 0 && readResult >= -kLargestErrno;
  return errnoKind ? readResult : 0;
}

// Demuxers that read their media from other files or from the network, named by the file
// they are given: playlists, manifests, concatenation scripts, stream descriptions.
constexpr const char* kPointerDemuxers[] = {"hls", "dash", "concat", "sdp", "imf"};

// True for a demuxer that would decode anything but the source's own bytes. Demuxers that
// open their input by name themselves (image sequences, RTSP) never read the source's I/O
// context at all.
bool ReadsOtherInputs(const AVInputFormat& demuxer) {
  if (demuxer.flags & AVFMT_NOFILE) return true;
  return std::any_of(std::begin(kPointerDemuxers), std::end(kPointerDemuxers),
                     [&](const char* name) { return std::strcmp(demuxer.name, name) == 0; });
}

// The source is read from its own descriptor only: whatever else a demuxer asks to open (a
// reference in a QuickTime file, a sibling file of a split recording) stays closed.
int RefuseFurtherInput(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

// A demuxer that rejects what it was given as its own kind of file (a guessed MP3 that is
// random bytes) says "invalid argument" as often as "invalid data"; both mean the bytes are no
// media it knows. Failures of the input itself stay as they are.
int UnreadableAsMedia(int error) { return error == AVERROR(EINVAL) ? AVERROR_INVALIDDATA : error; }

CodecContextPtr OpenDecoder(const AVStream& stream) {
  const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
  if (!codec) return nullptr;
  CodecContextPtr context(avcodec_alloc_context3(codec));
  if (!context || avcodec_parameters_to_context(context.get(), stream.codecpar) < 0) return nullptr;
  context->pkt_timebase = stream.time_base;
  // Audio decoders gain nothing from threads; video decoders use what the machine has.
  context->thread_count = stream.codecpar->codec_type == AVMEDIA_TYPE_AUDIO ? 1 : 0;
  if (avcodec_open2(context.get(), codec, nullptr) < 0) return nullptr;
  return context;
}

}  // namespace

MediaGraph::MediaGraph() : delivery_(kMaxQueuedBytes) {}

MediaGraph::~MediaGraph() {
  Stop();
  if (format_ && hasRun_) SeekIndexStore::Shared().Keep(seekKey_, *format_);
  ReleaseSinks();
}

HRESULT MediaGraph::RenderFile(const std::string& path) { return RenderFile(path, path); }

HRESULT MediaGraph::RenderFile(const std::string& path, const std::string& readPath) {
  source_ = SourceInput::Open(readPath.empty() ? path : readPath, refusal_);
  if (!source_) return E_FAIL;
  if (!source_->Context()) return E_OUTOFMEMORY;
  // The demuxer is chosen before it reads a header, since reading its header is what makes a
  // playlist open the files it names.
  const AVInputFormat* demuxer = nullptr;
  if (const int error = av_probe_input_buffer2(source_->Context(), &demuxer, path.c_str(), nullptr, 0, 0); error < 0)
    return error;
  if (ReadsOtherInputs(*demuxer)) {
    refusal_ = SourceRefusal{ExceptionKind::SourceUnusable, "it is a playlist, not a media file"};
    return E_FAIL;
  }
  AVFormatContext* opened = NewInputContext();
  if (!opened) return E_OUTOFMEMORY;
  opened->pb = source_->Context();
  opened->io_open = RefuseFurtherInput;
  // ID3v2 tags of pictures at the start of a file are the tag reader's, which passes over the
  // pictures no output carries; libavformat would read every picture whole and make it a
  // stream. Smaller tags it reads as ever: it takes their absence for a file without tags and
  // then reads more of it while opening.
  if (const auto tagBytes = source_->LeadingId3v2Bytes(); tagBytes >= kPictureTagBytes)
    opened->skip_initial_bytes = static_cast<std::int64_t>(tagBytes);
  // On failure avformat_open_input frees the context itself.
  if (const int error = avformat_open_input(&opened, path.c_str(), demuxer, nullptr); error < 0)
    return UnreadableAsMedia(error);
  format_.reset(opened);
  seekKey_ = SeekIndexKey::Of(source_->Descriptor(), *format_);
  if (const int error = avformat_find_stream_info(format_.get(), nullptr); error < 0) return UnreadableAsMedia(error);

  const std::int64_t fileStart = format_->start_time == AV_NOPTS_VALUE ? 0 : format_->start_time;
  bool anyMedia = false;
  for (unsigned i = 0; i < format_->nb_streams; ++i) {
    AVStream* stream = format_->streams[i];
    stream->discard = AVDISCARD_ALL;
    const auto type = stream->codecpar->codec_type;
    // Cover art travels as a one-picture video stream; it is not part of the media.
    const bool picture = (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
    if ((type != AVMEDIA_TYPE_AUDIO && type != AVMEDIA_TYPE_VIDEO) || picture) continue;
    // A demuxer that takes any bytes (raw MP3 by its name) leaves a stream without a rate or
    // channels when the bytes are no media at all.
    const bool described = type == AVMEDIA_TYPE_VIDEO || (stream->codecpar->sample_rate > 0 &&
                                                          stream->codecpar->ch_layout.nb_channels > 0);
    if (stream->codecpar->codec_id == AV_CODEC_ID_NONE || !described) continue;
    anyMedia = true;
    CodecContextPtr decoder = OpenDecoder(*stream);
    if (!decoder) continue;
    const std::int64_t origin = av_rescale_q(fileStart, AV_TIME_BASE_Q, stream->time_base);
    stream->discard = AVDISCARD_DEFAULT;
    if (type == AVMEDIA_TYPE_AUDIO)
      branches_.push_back(std::make_unique<AudioBranch>(stream, std::move(decoder), origin));
    else
      branches_.push_back(std::make_unique<VideoBranch>(stream, std::move(decoder), origin));
  }
  if (!anyMedia) return AVERROR_INVALIDDATA;
  return branches_.empty() ? VFW_E_CANNOT_RENDER : S_OK;
}

std::vector<RendererId> MediaGraph::Renderers(RendererKind kind) const {
  std::vector<RendererId> renderers;
  for (std::size_t i = 0; i < branches_.size(); ++i) {
    if (branches_[i]->Kind() == kind && !branches_[i]->Dropped()) renderers.push_back(static_cast<RendererId>(i));
  }
  return renderers;
}

StreamBranch* MediaGraph::BranchOf(RendererId renderer) const {
  if (renderer < 0 || static_cast<std::size_t>(renderer) >= branches_.size()) return nullptr;
  return branches_[static_cast<std::size_t>(renderer)].get();
}

HRESULT MediaGraph::DropBranch(RendererId renderer) {
  StreamBranch* branch = BranchOf(renderer);
  if (!branch || State() == GraphState::Running) return E_FAIL;
  branch->Drop();
  return S_OK;
}

std::string MediaGraph::AudioRefusal(RendererId renderer, const AudioRequest& request) const {
  StreamBranch* branch = BranchOf(renderer);
  if (!branch || branch->Kind() != RendererKind::Audio) return "there is no such audio stream";
  return static_cast<AudioBranch*>(branch)->Refusal(request);
}

HRESULT MediaGraph::AudioConnectionType(RendererId renderer, const AudioRequest& request, MediaType& type) const {
  StreamBranch* branch = BranchOf(renderer);
  if (!branch || branch->Kind() != RendererKind::Audio || branch->Dropped()) return E_POINTER;
  return static_cast<AudioBranch*>(branch)->ConnectionType(request, type);
}

std::string MediaGraph::AudioDownmixNote(RendererId renderer, const AudioRequest& request) const {
  StreamBranch* branch = BranchOf(renderer);
  if (!branch || branch->Kind() != RendererKind::Audio || branch->Dropped()) return {};
  return static_cast<AudioBranch*>(branch)->DownmixNote(request);
}

HRESULT MediaGraph::ReplaceRenderer(RendererId renderer, std::shared_ptr<AudioSink> sink) {
  StreamBranch* branch = BranchOf(renderer);
  if (!branch || branch->Kind() != RendererKind::Audio || State() == GraphState::Running) return E_POINTER;
  return static_cast<AudioBranch*>(branch)->Connect(std::move(sink));
}

HRESULT MediaGraph::ReplaceRenderer(RendererId renderer, std::shared_ptr<VideoSink> sink) {
  StreamBranch* branch = BranchOf(renderer);
  if (!branch || branch->Kind() != RendererKind::Video || State() == GraphState::Running) return E_POINTER;
  return static_cast<VideoBranch*>(branch)->Connect(std::move(sink));
}

void MediaGraph::ReleaseSinks() {
  for (auto& branch : branches_) branch->ReleaseSink();
}

std::int64_t MediaGraph::DeclaredLength() const {
  if (format_->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE) return -1;
  // The used streams' own lengths: a film's picture may run on after its sound.
  std::int64_t longest = -1;
  for (const auto& branch : branches_) {
    if (branch->Dropped()) continue;
    const AVStream* stream = format_->streams[branch->StreamIndex()];
    if (stream->duration == AV_NOPTS_VALUE || stream->duration <= 0) {
      longest = -1;
      break;
    }
    longest = std::max(longest, av_rescale_q(stream->duration, stream->time_base, kMediaTimeBase));
  }
  if (longest >= 0) return longest;
  std::int64_t duration = -1;
  return Failed(GetDuration(duration)) ? -1 : duration;
}

std::optional<EarlyEnd> MediaGraph::EndedEarly() const {
  // Half a second and a hundredth of the length: container lengths are rounded and the
  // last packet's duration is not always stated.
  constexpr std::int64_t kTolerance = 5'000'000;
  if (!format_ || !endedAtEndOfData_ || dataEnd_.load() < 0) return std::nullopt;
  const std::int64_t declared = DeclaredLength();
  if (declared <= 0) return std::nullopt;
  const std::int64_t expected = window_.stop == RunWindow::kOpenEnd ? declared : std::min(window_.stop, declared);
  const std::int64_t reached = dataEnd_.load();
  if (expected - reached <= std::max(kTolerance, expected / 100)) return std::nullopt;
  return EarlyEnd{reached, declared};
}

std::int64_t MediaGraph::AudioSamplesDelivered() const {
  std::int64_t samples = 0;
  for (const auto& branch : branches_) {
    if (branch->Kind() == RendererKind::Audio && !branch->Dropped())
      samples += static_cast<const AudioBranch&>(*branch).SamplesDelivered();
  }
  return samples;
}

int MediaGraph::RejectedAudioPackets() const {
  int rejected = 0;
  for (const auto& branch : branches_) {
    if (branch->Kind() == RendererKind::Audio && !branch->Dropped())
      rejected += static_cast<const AudioBranch&>(*branch).RejectedPackets();
  }
  return rejected;
}

std::string MediaGraph::AudioDecodeProblem() const {
  for (const auto& branch : branches_) {
    if (branch->Kind() != RendererKind::Audio || branch->Dropped()) continue;
    if (const int error = static_cast<const AudioBranch&>(*branch).LastDecodeError(); error != 0)
      return AvErrorText(error);
  }
  return {};
}

bool MediaGraph::CanGetDuration() const { return format_ && format_->duration != AV_NOPTS_VALUE; }

HRESULT MediaGraph::GetDuration(std::int64_t& duration) const {
  if (!CanGetDuration()) return E_NOTIMPL;
  duration = av_rescale_q(format_->duration, AV_TIME_BASE_Q, kMediaTimeBase);
  return S_OK;
}

HRESULT MediaGraph::GetCurrentPosition(std::int64_t& position) const {
  if (!format_) return E_FAIL;
  position = position_.load();
  return S_OK;
}

HRESULT MediaGraph::SetPositions(std::int64_t start, std::int64_t stop) {
  if (!format_ || State() == GraphState::Running || start < 0 || stop < start) return E_FAIL;
  window_ = RunWindow{start, stop};
  position_ = start;
  return S_OK;
}

HRESULT MediaGraph::Run() {
  if (!format_) return E_FAIL;
  if (State() == GraphState::Running) return S_OK;
  if (const HRESULT sought = SeekToStart(); Failed(sought)) return sought;
  delivery_.Start(useClock_ ? DeliveryQueue::Wake::EachCall : DeliveryQueue::Wake::InRuns);
  for (auto& branch : branches_) {
    if (!branch->Dropped()) branch->BeginRun(window_, delivery_);
  }
  events_.Clear();
  sourceReadResult_ = S_OK;
  stopRequested_ = false;
  streamEnded_ = false;
  dataEnd_ = -1;
  endedAtEndOfData_ = false;
  position_ = window_.start;
  hasRun_ = true;
  streaming_ = std::thread([this] { Stream(); });
  return S_OK;
}

HRESULT MediaGraph::Stop() {
  if (!streaming_.joinable()) return S_OK;
  {
    std::lock_guard lock(clockMutex_);
    stopRequested_ = true;
  }
  clockWake_.notify_all();
  delivery_.Abort();
  streaming_.join();
  if (!streamEnded_) events_.Post(GraphEvent::UserAbort);
  return S_OK;
}

HRESULT MediaGraph::SeekToStart() {
  const std::int64_t leadInStart = std::max<std::int64_t>(window_.start - kSeekLeadIn, 0);
  // A fresh file is read from its start already; a seek there could lose the decoder's
  // start-up trimming (an MP3's encoder delay).
  if (leadInStart == 0 && !hasRun_) return S_OK;
  const std::int64_t fileStart = format_->start_time == AV_NOPTS_VALUE ? 0 : format_->start_time;
  const std::int64_t target = fileStart + av_rescale_q(leadInStart, kMediaTimeBase, AV_TIME_BASE_Q);
  SeekIndexStore::Shared().Lend(seekKey_, *format_);
  const int error = avformat_seek_file(format_.get(), -1, INT64_MIN, target, target, 0);
  // A source that can't seek is read from the start; the branches drop what lies before.
  if (error < 0 && hasRun_) return error;
  return S_OK;
}

void MediaGraph::Stream() {
  clockStart_ = std::chrono::steady_clock::now();
  HRESULT readFailure = S_OK;
  const GraphEvent ending = ReadAndDeliver(readFailure);
  if (stopRequested_) return;
  sourceReadResult_ = readFailure;
  if (ending == GraphEvent::Complete) {
    std::int64_t duration = 0;
    const bool openEnd = window_.stop == RunWindow::kOpenEnd;
    position_ = openEnd ? (Failed(GetDuration(duration)) ? position_.load() : std::max(duration, position_.load()))
                        : window_.stop;
  }
  streamEnded_ = true;
  events_.Post(ending);
}

GraphEvent MediaGraph::ReadAndDeliver(HRESULT& readFailure) {
  PacketPtr packet(av_packet_alloc());
  while (!stopRequested_) {
    if (AllBranchesFinished()) return Failed(delivery_.Finish()) ? GraphEvent::ErrorAbort : GraphEvent::Complete;
    const int read = av_read_frame(format_.get(), packet.get());
    if (read == AVERROR(EAGAIN)) continue;
    if (read < 0) {
      // The end of the file, or a read that can't go on: what the decoders hold still counts,
      // but a failed input makes the run fail, since the rest of the source was never seen.
      const HRESULT drained = DrainBranches();
      const HRESULT delivered = delivery_.Finish();
      readFailure = InputFailure(*format_, read);
      const bool clean = read == AVERROR_EOF && !Failed(readFailure) && !Failed(drained) && !Failed(delivered);
      endedAtEndOfData_ = clean;
      return clean ? GraphEvent::Complete : GraphEvent::ErrorAbort;
    }
    StreamBranch* branch = nullptr;
    for (auto& candidate : branches_) {
      if (candidate->StreamIndex() == packet->stream_index && !candidate->Dropped()) branch = candidate.get();
    }
    if (branch) {
      if (useClock_ && !WaitForClock(PacketEndTime(*packet))) break;
      const HRESULT handled = branch->HandlePacket(*packet);
      if (Failed(handled)) return GraphEvent::ErrorAbort;
      AdvancePosition(*packet);
    }
    av_packet_unref(packet.get());
  }
  return GraphEvent::UserAbort;
}

HRESULT MediaGraph::DrainBranches() {
  HRESULT result = S_OK;
  for (auto& branch : branches_) {
    if (branch->Dropped() || branch->Finished()) continue;
    const HRESULT drained = branch->Drain();
    if (Failed(drained)) result = drained;
  }
  return result;
}

bool MediaGraph::AllBranchesFinished() const {
  return std::all_of(branches_.begin(), branches_.end(),
                     [](const auto& branch) { return branch->Dropped() || branch->Finished(); });
}

std::int64_t MediaGraph::PacketEndTime(const AVPacket& packet) const {
  const std::int64_t timestamp = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
  if (timestamp == AV_NOPTS_VALUE) return position_.load();
  const AVStream* stream = format_->streams[packet.stream_index];
  const std::int64_t fileStart = format_->start_time == AV_NOPTS_VALUE ? 0 : format_->start_time;
  return av_rescale_q(timestamp + packet.duration, stream->time_base, kMediaTimeBase) -
         av_rescale_q(fileStart, AV_TIME_BASE_Q, kMediaTimeBase);
}

void MediaGraph::AdvancePosition(const AVPacket& packet) {
  const std::int64_t end = PacketEndTime(packet);
  if ((packet.pts != AV_NOPTS_VALUE || packet.dts != AV_NOPTS_VALUE) && end > dataEnd_.load()) dataEnd_ = end;
  // The stop position is reported only once every branch got there.
  const std::int64_t limit = window_.stop == RunWindow::kOpenEnd ? end : window_.stop - 1;
  const std::int64_t clamped = std::clamp(end, window_.start, std::max(window_.start, limit));
  if (clamped > position_.load()) position_ = clamped;
}

bool MediaGraph::WaitForClock(std::int64_t mediaTime) {
  const auto due = clockStart_ + std::chrono::microseconds((mediaTime - window_.start) / 10);
  std::unique_lock lock(clockMutex_);
  return !clockWake_.wait_until(lock, due, [this] { return stopRequested_.load(); });
}

}  // namespace quorvane

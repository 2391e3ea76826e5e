/*
 * Keeps a block of progress lines at the bottom of a terminal, and prints finished files above it.
 * The public calls take the mutex, and the private drawing functions rely on it being held. Erase
 * removes exactly the lines that Draw counted, so nothing else may be printed between the two.
 */
#include "cli/ProgressView.h"

#include "cli/TerminalText.h"
#include "engine/TimeSpanText.h"

namespace quorvane::cli {
namespace {

constexpr int kBarWidth = 30;
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

std::string Bar(double percent) {
  // 50 percent fills 15 of the 30 places. The percentage must lie between 0 and 100, as the count
  // of spaces would otherwise go wrong.
  const int filled = static_cast<int>(percent / 100.0 * kBarWidth);
  return "[" + std::string(static_cast<std::size_t>(filled), '#') +
         std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') + "]";
}

}  // namespace

ProgressView::ProgressView(std::size_t totalFiles, unsigned slots, bool terminal, std::FILE* lines)
    : totalFiles_(totalFiles),
      terminal_(terminal),
      lines_(lines),
      slots_(slots),
      start_(std::chrono::steady_clock::now()) {}

void ProgressView::Started(unsigned slot, const std::string& title) {
  std::lock_guard lock(mutex_);
  slots_[slot] = Slot{EscapeControlCharacters(title), 0, true};
  if (terminal_) {
    Erase();
    Draw();
  }
}

void ProgressView::Progress(unsigned slot, double percent) {
  std::lock_guard lock(mutex_);
  // A negative value leaves the bar where it was.
  if (percent < 0) return;
  slots_[slot].percent = std::min(percent, 100.0);
  if (terminal_) DrawIfDue();
}

void ProgressView::Batch(double shareDone, const std::string& text) {
  std::lock_guard lock(mutex_);
  // Only stored; the new text shows at the next draw.
  batchShare_ = shareDone;
  batchText_ = text;
}

void ProgressView::Finished(unsigned slot, const std::string& line, const std::string& record) {
  std::lock_guard lock(mutex_);
  slots_[slot].busy = false;
  ++finishedFiles_;
  // The bars go first, so that the finished line takes their place and stays on the screen.
  if (terminal_) Erase();
  std::fputs(line.c_str(), lines_);
  std::fflush(lines_);
  if (!record.empty()) {
    std::fputs(record.c_str(), stdout);
    std::fflush(stdout);
  }
  // After the last file no bars are drawn again.
  if (terminal_ && finishedFiles_ < totalFiles_) Draw();
}

void ProgressView::DrawIfDue() {
  if (std::chrono::steady_clock::now() - lastDraw_ < kRedrawInterval) return;
  Erase();
  Draw();
}

void ProgressView::Erase() {
  // Moves the cursor up one line and clears it, once per line drawn.
  for (int i = 0; i < drawnLines_; ++i) std::fputs("\x1b[1A\x1b[2K", stderr);
  drawnLines_ = 0;
}

void ProgressView::Draw() {
  for (const auto& slot : slots_) {
    if (!slot.busy) continue;
    std::fprintf(stderr, "%s %3.0f%%  %s\n", Bar(slot.percent).c_str(), slot.percent, slot.title.c_str());
    ++drawnLines_;
  }
  const double share = batchShare_;
  const auto elapsed = std::chrono::steady_clock::now() - start_;
  // Microseconds times 10 are units of 100 ns: one second is 10,000,000.
  const auto elapsedTime = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() * 10;
  std::fprintf(stderr, "%s %3.0f%%  %s  Elapsed: %s\n", Bar(share * 100).c_str(), share * 100, batchText_.c_str(),
               FormatTimeSpan(elapsedTime).c_str());
  ++drawnLines_;
  std::fflush(stderr);
  lastDraw_ = std::chrono::steady_clock::now();
}

}  // namespace quorvane::cli

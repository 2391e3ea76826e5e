/*
 * Stores each file's text by list index and lets one cursor, next_, walk forward over the ended
 * files, gathering what may now be shown.
 */
#include "ui/progress/ListOrderLog.h"

namespace quorvane {

ListOrderLog::ListOrderLog(std::size_t files) : entries_(files) {}

std::string ListOrderLog::Started(std::size_t index, std::string lines) {
  if (index >= entries_.size()) return {};
  entries_[index].start = std::move(lines);
  entries_[index].started = true;
  return Release(false);
}

std::string ListOrderLog::Finished(std::size_t index, std::string lines) {
  if (index >= entries_.size()) return {};
  entries_[index].end = std::move(lines);
  entries_[index].ended = true;
  return Release(false);
}

std::string ListOrderLog::Rest() { return Release(true); }

std::string ListOrderLog::Release(bool all) {
  std::string text;
  for (; next_ < entries_.size(); ++next_) {
    Entry& entry = entries_[next_];
    if (entry.started && !entry.startShown) {
      text += entry.start;
      entry.startShown = true;
    }
    // The cursor waits on a file that has not ended. If file 1 ends before file 0, its lines come
    // out together with the end of file 0.
    if (!entry.ended && !all) break;
    text += entry.end;
  }
  return text;
}

}  // namespace quorvane

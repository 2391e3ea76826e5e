#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace quorvane {

// The log of files converted side by side, kept in the order of the list: a file's lines (its
// start, then its end) are released only once every file before it in the list has ended, so
// the log reads as if the files had been converted one after the other.
class ListOrderLog {
 public:
  explicit ListOrderLog(std::size_t files);

  // Each returns the text that may be shown now; empty while an earlier file runs.
  std::string Started(std::size_t index, std::string lines);
  std::string Finished(std::size_t index, std::string lines);
  // Everything held back, in list order: the batch has ended, and files never begun hold
  // nothing up any more.
  std::string Rest();

 private:
  struct Entry {
    std::string start;
    std::string end;
    bool started = false;
    bool startShown = false;
    bool ended = false;
  };
  std::string Release(bool all);

  std::vector<Entry> entries_;
  std::size_t next_ = 0;  // the first file whose end has not been shown
};

}  // namespace quorvane

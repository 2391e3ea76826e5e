/*
 * Keeps the output formats in one constant table and finds rows by code, name or command-line name
 * with a linear search. The pointers handed out lead into that table, so callers don't own them.
 */
#include "media/FormatTable.h"

#include <algorithm>

namespace quorvane {
namespace {

const std::vector<FormatRow> kFormats{
    {0, "wav", FormatTask::Wav, FormatDialog::None, false, "wav"},
    {1, "wma", FormatTask::Wma, FormatDialog::Wma, false, "wma"},
    {2, "mp3", FormatTask::Mp3, FormatDialog::Mp3, true, "mp3"},
    {3, "ogg", FormatTask::OggVorbis, FormatDialog::Ogg, true, "ogg"},
    {4, "flac", FormatTask::Flac, FormatDialog::Flac, false, "flac"},
    {5, "opus", FormatTask::Opus, FormatDialog::Opus, false, "opus"},
    {6, "m4a", FormatTask::M4a, FormatDialog::M4a, false, "m4a"},
};

template <typename Matches>
const FormatRow* FindRow(Matches matches) {
  // The first match wins, so a second row with the same code or name would never be found.
  const auto found = std::find_if(kFormats.begin(), kFormats.end(), matches);
  return found == kFormats.end() ? nullptr : &*found;
}

}  // namespace

const std::vector<FormatRow>& AllFormats() { return kFormats; }

const FormatRow* FormatRowOfCode(int code) {
  return FindRow([code](const FormatRow& row) { return row.code == code; });
}

const FormatRow* FormatRowOfName(std::string_view name) {
  if (name.empty()) return nullptr;
  return FindRow([name](const FormatRow& row) { return row.name == name; });
}

const FormatRow* FormatRowOfCommandLineName(std::string_view name) {
  // A row may leave commandLineName empty; without this check an empty argument would match it.
  if (name.empty()) return nullptr;
  return FindRow([name](const FormatRow& row) { return row.commandLineName == name; });
}

}  // namespace quorvane

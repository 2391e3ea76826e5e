#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// INI text edited line by line: a line "[name]" opens a section, lines "key=value" follow.
// Section and key names match without regard to letter case; where a name occurs twice the
// first one counts. Every line that is not changed stays byte for byte as it was, line
// endings included.
class IniFile {
 public:
  IniFile() = default;
  explicit IniFile(std::string_view text);

  // A missing file gives an empty document; a file that exists but can't be read gives
  // nothing, so that a save can't replace what it never saw, and `problem` says why. A file
  // that is not a regular file (a FIFO, a device, a folder) or larger than kMaxBytes is not read.
  static std::optional<IniFile> Load(const std::filesystem::path& path, std::string* problem = nullptr);

  // Settings are a few hundred bytes; anything near this is not a settings file.
  static constexpr std::size_t kMaxBytes = 1024 * 1024;

  // The value of the key, without the white space around it; empty when the section or the
  // key is missing.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;

  // Replaces the key's value where the key stands; a missing key is added after the last key
  // of its section, a missing section at the end of the text.
  void SetValue(std::string_view section, std::string_view key, std::string_view value);

  std::string Text() const;

  // Writes the text to a new file beside the target and renames it over the target, so a
  // failed write leaves the old file whole. Creates the folder when needed.
  bool Save(const std::filesystem::path& path) const;

 private:
  struct Line {
    std::string content;
    std::string ending;  // "\n", "\r\n" or, on a last line without one, empty
  };
  struct SectionSpan {
    std::size_t header;
    std::size_t end;  // one past its last line
  };

  std::optional<SectionSpan> FindSection(std::string_view section) const;
  std::optional<std::size_t> FindKey(const SectionSpan& span, std::string_view key) const;
  void InsertLine(std::size_t at, std::string content);

  std::vector<Line> lines_;
  std::string newline_ = "\n";  // the ending of added lines: the one the text already uses
};

}  // namespace quorvane

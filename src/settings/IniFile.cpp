/*
 * Keeps an INI text as a list of lines, each with its own ending, so that joining them again gives
 * back the same bytes. Lookups scan these lines afresh: FindSection finds the span of a section,
 * FindKey searches inside it, and Value and SetValue build on both. No index is stored, so an
 * insertion leaves nothing stale except spans and positions found before it. An edit reaches the
 * disk through Save, which writes a temporary file and renames it over the target.
 */
#include "settings/IniFile.h"

#include "media/RegularFile.h"

#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

namespace quorvane {
namespace fs = std::filesystem;
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// The name of a section header line, or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  // Text after the bracket is ignored: "[MP3] x" still opens MP3.
  const auto close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

// The key of a "key=value" line; header lines and lines without "=" have none.
std::optional<std::string_view> KeyName(std::string_view line) {
  if (SectionName(line)) return std::nullopt;
  // The first "=" splits the line, so a value may itself contain one. A line such as ";CBR=5" has
  // the key ";CBR" and doesn't match "CBR".
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(0, equals));
}

// Removes the temporary file unless the save went through.
class TemporaryFile {
 public:
  explicit TemporaryFile(fs::path path) : path_(std::move(path)) {}
  ~TemporaryFile() {
    std::error_code ignored;
    // The error code form keeps the destructor from throwing, also when the file was never
    // created.
    if (!kept_) fs::remove(path_, ignored);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const fs::path& path() const { return path_; }
  void Keep() { kept_ = true; }

 private:
  fs::path path_;
  bool kept_ = false;
};

// The file must be in the target's own folder, since a rename can't cross file systems. The
// process id and random numbers keep simultaneous saves from sharing a name.
fs::path TemporaryPathBeside(const fs::path& target) {
  std::random_device random;
  std::ostringstream name;
  name << '.' << target.filename().string() << '.' << getpid() << '.' << std::hex << random() << random();
  return target.parent_path() / name.str();
}

}  // namespace

IniFile::IniFile(std::string_view text) {
  // A text that ends with a newline gives no extra empty line: "a\r\nb" becomes "a" with "\r\n"
  // and "b" with an empty ending.
  while (!text.empty()) {
    const auto newline = text.find('\n');
    Line line;
    if (newline == std::string_view::npos) {
      line.content = std::string(text);
      text = {};
    } else {
      const bool crlf = newline > 0 && text[newline - 1] == '\r';
      line.content = std::string(text.substr(0, crlf ? newline - 1 : newline));
      line.ending = crlf ? "\r\n" : "\n";
      text.remove_prefix(newline + 1);
    }
    lines_.push_back(std::move(line));
  }
  // The first line decides the ending of added lines, even in a text that mixes both kinds.
  if (!lines_.empty() && !lines_.front().ending.empty()) newline_ = lines_.front().ending;
}

std::optional<IniFile> IniFile::Load(const fs::path& path, std::string* problem) {
  RegularFile file = RegularFile::Open(path.string());
  // Only a file that doesn't exist counts as empty. Other failures to open must give nothing, or a
  // later save would overwrite the unread content.
  if (!file.IsOpen() && file.Error() == ENOENT) return IniFile();
  std::string text;
  if (!file.IsOpen() || !file.ReadAll(kMaxBytes, text)) {
    if (problem) *problem = file.Failure();
    return std::nullopt;
  }
  return IniFile(text);
}

std::optional<IniFile::SectionSpan> IniFile::FindSection(std::string_view section) const {
  for (std::size_t header = 0; header < lines_.size(); ++header) {
    const auto name = SectionName(lines_[header].content);
    if (!name || !SameName(*name, section)) continue;
    // The span ends at the next header of any name, so the keys of a second section with the same
    // name are not found.
    std::size_t end = header + 1;
    while (end < lines_.size() && !SectionName(lines_[end].content)) ++end;
    return SectionSpan{header, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> IniFile::FindKey(const SectionSpan& span, std::string_view key) const {
  for (std::size_t at = span.header + 1; at < span.end; ++at) {
    const auto name = KeyName(lines_[at].content);
    if (name && SameName(*name, key)) return at;
  }
  return std::nullopt;
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
  const auto span = FindSection(section);
  if (!span) return std::nullopt;
  const auto at = FindKey(*span, key);
  if (!at) return std::nullopt;
  const std::string_view line = lines_[*at].content;
  return std::string(Trim(line.substr(line.find('=') + 1)));
}

void IniFile::InsertLine(std::size_t at, std::string content) {
  // A last line without an ending gets one, or the new line would run on from it.
  if (at == lines_.size() && !lines_.empty() && lines_.back().ending.empty()) lines_.back().ending = newline_;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(content), newline_});
}

void IniFile::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  const std::string keyLine = std::string(key) + "=" + std::string(value);
  const auto span = FindSection(section);
  if (!span) {
    // The header goes in first, so the second call, which asks for the size again, puts the key
    // below it.
    InsertLine(lines_.size(), "[" + std::string(section) + "]");
    InsertLine(lines_.size(), keyLine);
    return;
  }
  if (const auto at = FindKey(*span, key)) {
    // Keeps the key as written and the spacing around "=".
    std::string& content = lines_[*at].content;
    // FindKey matched this line, so it has an "=". Everything from the old value to the end of the
    // line is replaced: "CBR = 8  " set to 5 becomes "CBR = 5".
    std::size_t valueStart = content.find('=') + 1;
    while (valueStart < content.size() && (content[valueStart] == ' ' || content[valueStart] == '\t')) ++valueStart;
    content.replace(valueStart, std::string::npos, value);
    return;
  }
  // A section without keys gets its first one right below the header. Otherwise the place moves
  // past each key found, which leaves blank lines and notes at the section's end below the new
  // key.
  std::size_t insertAt = span->header + 1;
  for (std::size_t at = span->header + 1; at < span->end; ++at) {
    if (KeyName(lines_[at].content)) insertAt = at + 1;
  }
  InsertLine(insertAt, keyLine);
}

std::string IniFile::Text() const {
  std::string text;
  for (const auto& line : lines_) text += line.content + line.ending;
  return text;
}

bool IniFile::Save(const fs::path& path) const {
  std::error_code error;
  // Through a symbolic link the file it names is replaced, not the link.
  const fs::path target = fs::exists(path, error) ? fs::canonical(path, error) : path;
  if (error) return false;
  // A bare file name has no parent folder to create.
  if (target.has_parent_path()) {
    fs::create_directories(target.parent_path(), error);
    if (error) return false;
  }
  TemporaryFile temporary(TemporaryPathBeside(target));
  {
    std::ofstream out(temporary.path(), std::ios::binary | std::ios::trunc);
    out << Text();
    // Closed before the check, because buffered text may reach the disk, and fail, only here.
    out.close();
    if (!out) return false;
  }
  // The rename puts a new file in place of the old one, so the old permissions are copied first. A
  // target that doesn't exist yet skips this, and the rename sets `error` anew.
  const auto existing = fs::status(target, error);
  if (!error && fs::exists(existing)) {
    fs::permissions(temporary.path(), existing.permissions(), error);
    if (error) return false;
  }
  fs::rename(temporary.path(), target, error);
  if (error) return false;
  // Each earlier return leaves the flag unset, so the destructor removes the temporary file.
  temporary.Keep();
  return true;
}

}  // namespace quorvane

#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "cli/NamingTags.h"

namespace quorvane::cli {

// An output name made from tags and the source's name, such as
// "{artist}/{album}/{track:02} {title}". Fields: artist, album, title, track, year, genre,
// name (the source's name without its extension) and ext (the source's extension); track and
// year take a width (":02" pads with zeros). "{{" and "}}" stand for braces. "/" separates
// folders; the pattern's own folders are never empty, "." or "..".
class NamePattern {
 public:
  // Empty with the problem in `problem` when the text is no valid pattern.
  static std::optional<NamePattern> Parse(const std::string& text, std::string& problem);

  // The relative path (without the output's extension) for a source with these tags. Each
  // component is made safe whatever the tags hold, so the path never leaves the folder it is
  // put in. A missing field gives "Unknown Artist" and the like; a value of "." or ".."
  // counts as missing. Folder components are cut to `maxComponentBytes`, the last one to
  // `maxNameBytes`.
  std::string Expand(const NamingTags& tags, const std::string& sourcePath, std::size_t maxComponentBytes,
                     std::size_t maxNameBytes) const;

 private:
  enum class Field { Literal, Artist, Album, Title, Track, Year, Genre, Name, Ext };
  struct Piece {
    Field field = Field::Literal;
    std::string literal;
    int width = 0;
  };
  using Component = std::vector<Piece>;

  static std::string Value(const Piece& piece, const NamingTags& tags, const std::string& sourcePath);

  std::vector<Component> components_;
};

}  // namespace quorvane::cli

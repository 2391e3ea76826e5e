/*
 * Parses an output name pattern once into folders made of pieces, then fills those pieces in for
 * each source. Parse refuses a malformed pattern with a message, so Expand has no error to report.
 * Pattern slashes are settled while parsing and tag values are put in afterwards, which is why a
 * slash inside a tag can't add a folder.
 */
#include "cli/NamePattern.h"

#include <array>
#include <cstdio>

#include "cli/PathComponent.h"
#include "output/OutputNames.h"

namespace quorvane::cli {
namespace {

struct FieldName {
  const char* name;
  const char* missing;
};

// One digit at most, which also keeps a padded number far below the size of the buffer in Padded.
constexpr int kMaxWidth = 9;

// The source's name split at its last dot; a leading dot starts no extension.
std::pair<std::string, std::string> SplitName(const std::string& sourcePath) {
  const std::string name = NameOf(sourcePath);
  const auto dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return {name, ""};
  // "a.b.flac" gives "a.b" and "flac", while ".flac" is all name.
  return {name.substr(0, dot), name.substr(dot + 1)};
}

std::string Padded(int number, int width) {
  char text[32];
  // The width is a minimum: 7 with width 2 gives 07, 123 stays 123, and width 0 pads nothing.
  std::snprintf(text, sizeof text, "%0*d", width, number);
  return text;
}

}  // namespace

// Reads the text character by character, gathering plain text in `literal` until a field, a slash
// or the end closes it. Any error returns at once with `problem` set.
std::optional<NamePattern> NamePattern::Parse(const std::string& text, std::string& problem) {
  static const std::array<std::pair<const char*, Field>, 8> kFields = {{{"artist", Field::Artist},
                                                                        {"album", Field::Album},
                                                                        {"title", Field::Title},
                                                                        {"track", Field::Track},
                                                                        {"year", Field::Year},
                                                                        {"genre", Field::Genre},
                                                                        {"name", Field::Name},
                                                                        {"ext", Field::Ext}}};
  NamePattern pattern;
  Component component;
  std::string literal;
  const auto endLiteral = [&] {
    if (!literal.empty()) component.push_back(Piece{Field::Literal, literal, 0});
    literal.clear();
  };
  const auto endComponent = [&]() -> bool {
    endLiteral();
    if (component.empty()) {
      problem = "a folder of the pattern is empty (a leading, trailing or doubled \"/\")";
      return false;
    }
    // One literal piece is enough to test, because neighbouring plain text is always gathered into
    // a single piece. A folder that holds a field is let through here, and Expand deals with what
    // its value turns out to be.
    if (component.size() == 1 && component.front().field == Field::Literal &&
        (component.front().literal == "." || component.front().literal == "..")) {
      problem = "a folder of the pattern is \".\" or \"..\"";
      return false;
    }
    pattern.components_.push_back(std::move(component));
    // The vector was moved from, so it is cleared to start the next folder from a known state.
    component.clear();
    return true;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Tested before the single braces, or "{{" would be taken for the start of a field. "{{x}}"
    // gives the literal text {x}.
    if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
      literal += c;
      ++i;
    } else if (c == '}') {
      problem = "a \"}\" closes no field (write \"}}\" for the brace itself)";
      return std::nullopt;
    } else if (c == '{') {
      const auto close = text.find('}', i);
      if (close == std::string::npos) {
        problem = "a \"{\" is not closed";
        return std::nullopt;
      }
      const std::string inside = text.substr(i + 1, close - i - 1);
      const auto colon = inside.find(':');
      // Without a colon the count is npos, and the whole text is the name.
      const std::string name = inside.substr(0, colon);
      Piece piece;
      for (const auto& [fieldName, field] : kFields)
        if (name == fieldName) piece.field = field;
      // Literal is the default of a new piece and isn't in the table, so it still being there
      // means that no name matched.
      if (piece.field == Field::Literal) {
        problem = "unknown field {" + name + "}; the fields are artist, album, title, track, year, genre, name, ext";
        return std::nullopt;
      }
      if (colon != std::string::npos) {
        const std::string width = inside.substr(colon + 1);
        const bool numeric = piece.field == Field::Track || piece.field == Field::Year;
        // Checked before std::stoi is called, so the conversion can't throw: "02" gives 2, and
        // "10" is converted but refused as above the limit.
        const bool digits = !width.empty() && width.size() <= 2 &&
                            width.find_first_not_of("0123456789") == std::string::npos;
        if (!numeric || !digits || std::stoi(width) > kMaxWidth) {
          problem = "{" + inside + "}: only track and year take a width, such as {track:02}";
          return std::nullopt;
        }
        piece.width = std::stoi(width);
      }
      // The text before the field has to be stored first to keep the pieces in order.
      endLiteral();
      component.push_back(piece);
      i = close;
    } else if (c == '/') {
      if (!endComponent()) return std::nullopt;
    } else {
      literal += c;
    }
  }
  // No slash follows the last component, so it is closed here; this is also where an empty pattern
  // or a trailing slash is refused.
  if (!endComponent()) return std::nullopt;
  return pattern;
}

std::string NamePattern::Value(const Piece& piece, const NamingTags& tags, const std::string& sourcePath) {
  const auto text = [](const std::string& value, const char* missing) {
    return value.empty() || value == "." || value == ".." ? std::string(missing) : value;
  };
  const auto number = [&piece](int value, const char* missing) {
    // A missing number gives the words without padding, whatever the width.
    return value <= 0 ? std::string(missing) : Padded(value, piece.width);
  };
  switch (piece.field) {
    case Field::Literal:
      return piece.literal;
    case Field::Artist:
      return text(tags.artist, "Unknown Artist");
    case Field::Album:
      return text(tags.album, "Unknown Album");
    case Field::Title:
      return text(tags.title, "Unknown Title");
    case Field::Genre:
      return text(tags.genre, "Unknown Genre");
    case Field::Track:
      return number(tags.track, "Unknown Track");
    case Field::Year:
      return number(tags.year, "Unknown Year");
    case Field::Name:
      return text(SplitName(sourcePath).first, "Unknown Name");
    case Field::Ext:
      return text(SplitName(sourcePath).second, "Unknown Extension");
  }
  return {};
}

std::string NamePattern::Expand(const NamingTags& tags, const std::string& sourcePath, std::size_t maxComponentBytes,
                                std::size_t maxNameBytes) const {
  std::string path;
  for (std::size_t index = 0; index < components_.size(); ++index) {
    std::string component;
    // The pieces are joined before the result is made safe, so the rules on a leading dot and on
    // length see the whole component. Artist "AC/DC" and track 3 in "{artist}/{track:02}" give
    // "AC_DC/03".
    for (const auto& piece : components_[index]) component += Value(piece, tags, sourcePath);
    const bool last = index + 1 == components_.size();
    if (!path.empty()) path += '/';
    path += SafePathComponent(component, last ? maxNameBytes : maxComponentBytes);
  }
  return path;
}

}  // namespace quorvane::cli

// The folders under src/ form layers: a file includes from its own folder and from folders
// below it, never from one above, so no two folders reach each other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// Each folder with the folders it may include from, besides itself.
const std::map<std::string, std::set<std::string>>& AllowedIncludes() {
  // A folder lists the whole set of layers beneath it, not just the next one, because the lookup
  // does not follow the table from folder to folder. "ui" and "cli" stand side by side: neither
  // lists the other. A new folder needs its own row and a place in the rows of those above it.
  static const std::map<std::string, std::set<std::string>> allowed = {
      {"app", {"ui", "cli", "batch", "engine", "writers", "output", "settings", "media"}},
      {"ui", {"batch", "engine", "writers", "output", "settings", "media"}},
      {"cli", {"batch", "engine", "writers", "output", "settings", "media"}},
      {"batch", {"engine", "writers", "output", "settings", "media"}},
      {"engine", {"writers", "output", "settings", "media"}},
      {"writers", {"output", "settings", "media"}},
      {"output", {"settings", "media"}},
      {"settings", {"media"}},
      {"media", {}},
  };
  return allowed;
}

struct Include {
  std::string folder;  // the first part of the included path: "engine" of "engine/MediaGraph.h"
  int line;
};

// The project includes of a source text: `#include "folder/..."`, the form every source uses
// for another folder's header.
std::vector<Include> ProjectIncludes(std::istream& source) {
  // The slash after the first path part is what marks a project include: "ui_AboutDialog.h" has
  // none and is passed over, while "engine/converters/GrabberSink.h" yields "engine". The anchor
  // at the line start keeps out an include behind comment signs.
  static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"/]+)/[^"]*")");
  std::vector<Include> includes;
  std::string text;
  for (int line = 1; std::getline(source, text); ++line) {
    std::smatch match;
    // The match points into `text`, which the next getline overwrites, so the folder is copied
    // into its own string here.
    if (std::regex_search(text, match, kInclude)) includes.push_back({match[1], line});
  }
  return includes;
}

// "folder -> included folder (file:line)" for every include the table does not allow.
std::vector<std::string> UpwardIncludes(const fs::path& sourceRoot) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(sourceRoot)) {
    const auto extension = entry.path().extension();
    if (extension != ".cpp" && extension != ".h") continue;
    const fs::path relative = fs::relative(entry.path(), sourceRoot);
    // For engine/converters/GrabberSink.h this is "engine", however deep the file lies. A file
    // directly under the root gets its own file name as folder, which has no row in the table, so
    // its project includes are reported.
    const std::string folder = relative.begin()->string();
    const auto allowed = AllowedIncludes().find(folder);
    std::ifstream in(entry.path());
    for (const Include& include : ProjectIncludes(in)) {
      if (include.folder == folder) continue;
      // A folder without a row fails this test for each include of another folder, so it is
      // reported instead of being skipped.
      if (allowed != AllowedIncludes().end() && allowed->second.count(include.folder)) continue;
      found.push_back(folder + " -> " + include.folder + " (" + relative.string() + ":" + std::to_string(include.line) + ")");
    }
  }
  return found;
}

TEST(IncludeLayers, TheReaderFindsEveryFormOfAProjectInclude) {
  const struct {
    const char* text;
    std::vector<std::string> folders;
  } cases[] = {
      {"#include \"engine/MediaGraph.h\"\n", {"engine"}},
      {"  #  include   \"engine/converters/GrabberSink.h\"\n", {"engine"}},
      {"#include <QDialog>\n#include \"ui_AboutDialog.h\"\n#include \"ui/dialogs/AboutDialog.h\"\n", {"ui"}},
      {"#include <libavformat/avformat.h>\n", {}},
      {"// #include engine/MediaGraph.h\n", {}},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    std::vector<std::string> folders;
    for (const Include& include : ProjectIncludes(in)) folders.push_back(include.folder);
    EXPECT_EQ(folders, c.folders) << c.text;
  }
}

TEST(IncludeLayers, AnUpwardIncludeIsFound) {
  const fs::path root = fs::path(::testing::TempDir()) / "layers-fixture";
  // The fixture has a fixed name, so what an interrupted run left behind must go first or it could
  // add findings.
  fs::remove_all(root);
  fs::create_directories(root / "writers");
  fs::create_directories(root / "engine");
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before UpwardIncludes reads it. Both includes of this file point downward and must stay out of
  // the result.
  std::ofstream(root / "engine" / "Runner.cpp") << "#include \"writers/Writer.h\"\n#include \"media/MediaType.h\"\n";
  std::ofstream(root / "writers" / "Writer.h") << "#pragma once\n\n#include \"engine/MediaGraph.h\"\n";
  EXPECT_EQ(UpwardIncludes(root), std::vector<std::string>{"writers -> engine (writers/Writer.h:3)"});
  fs::remove_all(root);
}

TEST(IncludeLayers, EveryFolderIncludesOnlyFromTheLayersBelowIt) {
  const fs::path sourceRoot = QUORVANE_SOURCE_DIR;
  for (const auto& entry : fs::directory_iterator(sourceRoot)) {
    if (!entry.is_directory()) continue;
    // UpwardIncludes notices an unlisted folder only through its includes; this check also catches
    // one that includes nothing from other folders.
    EXPECT_EQ(AllowedIncludes().count(entry.path().filename().string()), 1u)
        << entry.path().filename() << " is a folder without a place among the layers";
  }
  const std::vector<std::string> upward = UpwardIncludes(sourceRoot);
  std::string listed;
  // The findings are joined so that one failure shows them all.
  for (const std::string& include : upward) listed += include + "\n";
  EXPECT_TRUE(upward.empty()) << listed;
}

}  // namespace
}  // namespace quorvane

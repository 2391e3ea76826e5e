#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/NamePattern.h"
#include "cli/SheetSources.h"
#include "cli/SourceCollector.h"
#include "settings/EncoderSettings.h"

namespace quorvane::cli {

// What to do with an output that already exists.
enum class OnExists { Rename, Overwrite, Skip };

struct CommandLineOptions {
  EncoderSettings settings;  // from Config.ini, with the command line's options applied
  std::string outputFolder;  // empty: beside each source
  std::string rangeBegin = "-1";
  std::string rangeEnd = "-1";
  std::int64_t startTime = -1;  // 100-ns units from the start, in place of the range; -1: open
  std::int64_t endTime = -1;
  OnExists onExists = OnExists::Rename;
  unsigned jobs = 1;
  bool verbose = false;
  bool recursive = false;
  bool dryRun = false;
  bool json = false;
  std::optional<NamePattern> namePattern;
  std::vector<std::string> arguments;  // files and folders as given
  std::vector<FoundSource> sources;    // the files they stand for
  std::vector<std::string> refusedFolders;  // folder arguments without -r
  std::vector<std::string> unreadableFolders;  // names that could not be looked at, with the reason
  std::vector<std::string> notSearchedFolders;  // the output folder, met below a folder argument
  SheetOptions sheets;
  std::optional<std::set<int>> tracks;      // --tracks: the tracks of each disc to convert
  std::vector<RefusedSheet> refusedSheets;  // sheets that can't be read
};

}  // namespace quorvane::cli

#include "batch/BatchJob.h"

#include <filesystem>

#include "writers/FormatLookup.h"

namespace quorvane {

std::string FirstOutputPath(const BatchJob& job, const std::string& sourcePath) {
  const std::filesystem::path source(sourcePath);
  const std::filesystem::path folder = job.destinationFolder.empty() ? source.parent_path()
                                                                            : std::filesystem::path(job.destinationFolder);
  return (folder / source.stem()).string() + "." + FormatName(job.settings.General.OutputFormat);
}

}  // namespace quorvane

/*
 * Works out where a source's first output goes, from names alone and without looking at the disk.
 */
#include "batch/BatchJob.h"

#include <filesystem>

#include "media/FormatLookup.h"

namespace quorvane {

std::string FirstOutputPath(const BatchJob& job, const BatchSource& source) {
  const std::string extension = "." + FormatName(job.settings.General.OutputFormat);
  if (!source.outputStem.empty()) return source.outputStem + extension;
  const std::filesystem::path path(source.path);
  const std::filesystem::path folder =
      job.destinationFolder.empty() ? path.parent_path() : std::filesystem::path(job.destinationFolder);
  // With the extension ".wav", "/m/a.b.flac" becomes "/m/a.b.wav".
  return (folder / path.stem()).string() + extension;
}

}  // namespace quorvane

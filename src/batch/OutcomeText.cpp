/*
 * Words a file's result in three forms: a fixed word for scripts, several lines for a log, and one
 * line for a status display. All three switch on the outcome, and the two longer forms add the
 * reason, warnings and notes that the result carries.
 */
#include "batch/OutcomeText.h"

namespace quorvane {

const char* StatusWord(FileOutcome outcome) {
  switch (outcome) {
    case FileOutcome::Completed:
      return "completed";
    case FileOutcome::Stopped:
      return "stopped";
    case FileOutcome::Skipped:
      return "skipped";
    case FileOutcome::LeftOut:
      return "left_out";
    case FileOutcome::Failed:
      // Failed leaves the switch for the shared return, which also gives a value outside the
      // enumeration a word.
      break;
  }
  return "failed";
}

std::string LogLines(const FileResult& result) {
  std::string lines;
  switch (result.outcome) {
    case FileOutcome::Completed:
      lines = "Converting complete!\n";
      break;
    case FileOutcome::Failed:
      lines = "Converting failed! (Unknown reason!)\n" + result.reason + "\n";
      break;
    case FileOutcome::Stopped:
      lines = result.reason + "\n";
      break;
    case FileOutcome::Skipped:
      lines = "Skipped: " + result.reason + "\n";
      break;
    case FileOutcome::LeftOut:
      lines = "Left out\n";
      break;
  }
  for (const auto& warning : result.warnings) lines += "Warning: " + warning + "\n";
  for (const auto& note : result.notes) lines += note + "\n";
  return lines;
}

std::string OneLineStatus(const FileResult& result) {
  std::string notes;
  // The first note opens the bracket and later ones follow a comma, so notes "a" and "b" give "
  // (a, b)" and no notes give nothing.
  for (const auto& note : result.notes) notes += (notes.empty() ? " (" : ", ") + note;
  if (!notes.empty()) notes += ")";
  std::string warnings;
  for (const auto& warning : result.warnings) warnings += " Warning: " + warning + ".";
  switch (result.outcome) {
    case FileOutcome::Completed:
      return "Converting complete!" + notes + warnings;
    // A failed or skipped file shows its reason alone; its notes and warnings appear in LogLines.
    case FileOutcome::Failed:
      return "Converting failed: " + result.reason;
    case FileOutcome::Stopped:
      return result.reason + notes + warnings;
    case FileOutcome::Skipped:
      return "skipped: " + result.reason;
    case FileOutcome::LeftOut:
      break;
  }
  return "left out";
}

}  // namespace quorvane

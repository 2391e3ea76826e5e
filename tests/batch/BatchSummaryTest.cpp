/*
 * Checks the texts that report results, for a whole batch and for one file. BatchSummary takes
 * each FileResult through Count and then gives a finished line, plus a detail line that may be
 * empty. LogLines, OneLineStatus and StatusWord each word a single FileResult on their own,
 * without a summary.
 */
#include <gtest/gtest.h>

#include "batch/BatchSummary.h"
#include "batch/OutcomeText.h"

namespace quorvane {
namespace {

// Builds a result with just the fields a case needs; what is left out stays empty. Notes have no
// parameter and are set afterwards.
FileResult Result(FileOutcome outcome, std::string reason = {}, std::vector<std::string> warnings = {}) {
  FileResult result;
  result.outcome = outcome;
  result.reason = std::move(reason);
  result.warnings = std::move(warnings);
  return result;
}

// The failure in the first summary adds no detail line, because the finished line already counts
// it. The completion with a warning in the second is counted twice: under Completed and under
// "with warnings".
TEST(BatchSummary, KeepsTheFinishedLineAndAddsTheRestOnlyWhenThereIsAny) {
  BatchSummary clean;
  clean.Count(Result(FileOutcome::Completed));
  clean.Count(Result(FileOutcome::Failed, "it has no audio stream that can be decoded"));
  EXPECT_EQ(clean.FinishedLine(), "Conversion finished: Completed:1, Failed:1.");
  EXPECT_EQ(clean.DetailLine(), "");

  BatchSummary mixed;
  mixed.Count(Result(FileOutcome::Completed, {}, {"the source ended at 0:09.0 of the 0:25.0 it declares"}));
  mixed.Count(Result(FileOutcome::Stopped, "Stopped at 0:51 of 10:00; the part converted is kept"));
  mixed.Count(Result(FileOutcome::Skipped, "out/a.mp3 exists"));
  // Files left out have no result to pass to Count, so their number is set directly.
  mixed.leftOut = 9;
  // A stop is no completion; a completion with a warning is one.
  EXPECT_EQ(mixed.FinishedLine(), "Conversion finished: Completed:1, Failed:0.");
  EXPECT_EQ(mixed.DetailLine(), "Stopped: 1, skipped: 1, left out: 9, with warnings: 1.");
}

// The two forms order things differently: the log puts warnings before notes, each on its own
// line, while the single line puts the notes in brackets first and ends the warning with a full
// stop. A stop's reason is already a full sentence and gets no prefix in either form.
TEST(OutcomeText, TellsEachOutcomeTheSameInTheLogAndOnOneLine) {
  struct Case {
    FileResult result;
    std::string log;
    std::string line;
    std::string status;
  };
  FileResult noted = Result(FileOutcome::Completed, {}, {"the source ended at 0:09.0 of the 0:25.0 it declares"});
  noted.notes = {"downmixed 5.1 to stereo"};
  const std::vector<Case> cases{
      {Result(FileOutcome::Completed), "Converting complete!\n", "Converting complete!", "completed"},
      {noted,
       "Converting complete!\nWarning: the source ended at 0:09.0 of the 0:25.0 it declares\ndownmixed 5.1 to stereo\n",
       "Converting complete! (downmixed 5.1 to stereo) Warning: the source ended at 0:09.0 of the 0:25.0 it declares.",
       "completed"},
      {Result(FileOutcome::Failed, "not a media file FFmpeg recognises"),
       "Converting failed! (Unknown reason!)\nnot a media file FFmpeg recognises\n",
       "Converting failed: not a media file FFmpeg recognises", "failed"},
      {Result(FileOutcome::Stopped, "Stopped at 0:51 of 10:00; the part converted is kept"),
       "Stopped at 0:51 of 10:00; the part converted is kept\n", "Stopped at 0:51 of 10:00; the part converted is kept",
       "stopped"},
      {Result(FileOutcome::Skipped, "out/a.mp3 exists"), "Skipped: out/a.mp3 exists\n", "skipped: out/a.mp3 exists",
       "skipped"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LogLines(c.result), c.log);
    EXPECT_EQ(OneLineStatus(c.result), c.line);
    EXPECT_EQ(StatusWord(c.result.outcome), c.status);
  }
}

}  // namespace
}  // namespace quorvane

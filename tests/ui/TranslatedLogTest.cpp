// The progress dialog's log in German, French and Spanish: every outcome, reason, warning and
// note the batch reports is shown translated, names and paths as they are.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <filesystem>
#include <random>
#include <sstream>

#include "support/ScopedCores.h"
#include "support/TestMedia.h"
#include "ui/common/Translations.h"
#include "ui/progress/BatchView.h"
#include "ui/progress/ConversionWorker.h"
#include "ui/progress/LogPhrases.h"

namespace quorvane {
namespace {
namespace fs = std::filesystem;

// The output format whose files end in .mp3; the file prepared in Run depends on that ending.
constexpr int kMp3 = 2;

// The language holds for the whole process, so it is set back to English after each test, even one
// that an assertion cut short.
class InLanguage : public testing::Test {
 protected:
  void TearDown() override { UseLanguage(QLocale(QLocale::English), QString()); }
  // Looks for the translations beside the test program; false when the language can't be used.
  static bool Use(const char* name) {
    return UseLanguage(QLocale(QString::fromLatin1(name)), QCoreApplication::applicationDirPath());
  }
};

// The numbered places in a phrase, such as %1 and %2, sorted because a translation may put them in
// another order. Repeats are kept, so a place used twice must be used twice in both texts.
QStringList SlotsOf(const QString& text) {
  QStringList found;
  auto matches = QRegularExpression(QStringLiteral("%\\d")).globalMatch(text);
  while (matches.hasNext()) found << matches.next().captured();
  found.sort();
  return found;
}

TEST_F(InLanguage, EveryPhraseHasATranslationWithTheSameParts) {
  for (const char* language : {"de_DE", "fr_FR", "es_ES"}) {
    ASSERT_TRUE(Use(language));
    QStringList untranslated;
    for (const char* phrase : KnownPhrases()) {
      const QString translated = QCoreApplication::translate(kPhraseContext, phrase);
      // Qt hands back the source text when it has no translation, so an unchanged phrase counts as
      // missing. A lost or extra place would drop a name or number from the log.
      if (translated == QString::fromUtf8(phrase) || SlotsOf(translated) != SlotsOf(QString::fromUtf8(phrase)))
        untranslated << QString::fromUtf8(phrase);
    }
    EXPECT_EQ(untranslated, QStringList()) << language;
  }
}

TEST_F(InLanguage, PhrasesWithPartsAreTranslatedPartByPart) {
  ASSERT_TRUE(Use("de_DE"));
  const struct {
    const char* english;
    const char* german;
  } cases[] = {
      {"Converting complete!", "Konvertierung abgeschlossen!"},
      // A reason inside a reason, with a path and the system's words left as they are.
      {"cannot write \"/out/a.flac\": No space left on device; the part written was removed, since it holds no sample",
       "„/out/a.flac“ kann nicht geschrieben werden: No space left on device; der geschriebene Teil wurde entfernt, "
       "denn sie enthält kein Sample"},
      {"Stopped at 0:51 of 10:00; the part converted is kept",
       "Angehalten bei 0:51 von 10:00; der konvertierte Teil bleibt erhalten"},
      {"Warning: the source ended at 0:09.0 of the 0:25.0 it declares",
       "Warnung: die Quelle endete bei 0:09.0 der angegebenen 0:25.0"},
      {"downmixed 9 channels to stereo", "9 Kanäle auf Stereo heruntergemischt"},
      {"downmixed 5.1 to stereo", "5.1 auf Stereo heruntergemischt"},
      {"Skipped: /out/tone.mp3 exists", "Übersprungen: /out/tone.mp3 existiert"},
      // A file named like a phrase keeps its name.
      {"From: /music/Converting complete!", "Von:  /music/Converting complete!"},
      {"Skipped: /music/a exists exists", "Übersprungen: /music/a exists existiert"},
      {"Conversion finished: Completed:3, Failed:1.", "Konvertierung beendet: Abgeschlossen: 3, Fehlgeschlagen: 1."},
      {"2 days 01:02:03", "2 Tage 01:02:03"},
      // A library's own words are no phrase of ours.
      {"Invalid data found when processing input", "Invalid data found when processing input"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TranslatedPhrase(c.english), c.german) << c.english;
  // A text of several lines is translated line by line. "Nach: " is as wide as "To:   ", so the
  // indented path under it stays in column, and the empty lines at the end are kept.
  EXPECT_EQ(TranslatedLines("From: /in/a.wav\nTo:   /out/a.mp3\n      /out/a_1.mp3\nConverting complete!\n\n"),
            "Von:  /in/a.wav\nNach: /out/a.mp3\n      /out/a_1.mp3\nKonvertierung abgeschlossen!\n\n");
}

// What the worker shows, every text in the order it came.
class RecordingView final : public BatchView, public ProgressReceiver {
 public:
  void ShowBatchLine(const std::string& text) override { Shown(text); }
  void ShowCurrentFile(const std::string& text) override { Shown(text); }
  void ShowBatchProgress(const std::string& text) override { Shown(text); }
  // A bare number has no words to translate, so it isn't recorded.
  void ShowFilePercent(int) override {}
  void AppendLog(const std::string& text) override { Shown(text); }
  // Cancel skips the file asked about and leaves out those after it, which gives the log both
  // outcomes.
  ExistingFileAnswer AskAboutExistingFile(const std::string&) override {
    return {ExistingFileAnswer::Choice::Cancel, false};
  }
  RangeTexts RangeOf(const std::string&) override { return {}; }
  bool StopRequested() const override { return false; }
  void BatchFinished() override {}
  void ResetProgress() override {}
  bool ReportProgress(double, const Converter&) override { return true; }

  std::vector<std::string> lines;

 private:
  void Shown(const std::string& text) {
    std::istringstream split(text);
    // A text may hold several lines. The newline at its end adds no empty line, and an empty text
    // adds nothing.
    for (std::string line; std::getline(split, line);) lines.push_back(line);
  }
};

class TranslatedLog : public testing::TestWithParam<const char*> {
 protected:
  void TearDown() override { UseLanguage(QLocale(QLocale::English), QString()); }

  // Every kind of end a file can have in one batch: converted, converted with a warning and a
  // note, failed, skipped (its output exists; the prompt is cancelled, which leaves the rest out).
  std::vector<std::string> Sources(const std::string& in) const {
    fs::create_directories(in);
    const auto sox = [](std::vector<std::string> arguments) {
      // The -n gives sox no input file, so the arguments that follow describe a generated sound.
      arguments.insert(arguments.begin(), {"sox", "-V1", "-n"});
      const auto r = test::RunProcess(arguments);
      EXPECT_EQ(r.exitCode, 0) << r.errors;
    };
    sox({"-r", "44100", "-c", "2", "-b", "16", in + "/tone.wav", "synth", "1", "sine", "440"});
    // Six channels are 5.1, which the batch mixes down to stereo, noting it in the log.
    sox({"-r", "48000", "-c", "6", "-b", "16", in + "/surround.wav", "synth", "1", "sine", "300"});
    sox({"-r", "44100", "-c", "2", "-b", "16", in + "/whole.wav", "synth", "25", "sine", "440"});
    // Called without the helper because this one has an input file.
    test::RunProcess({"sox", "-V1", in + "/whole.wav", in + "/cut.flac"});
    // Keeps 36 % of the bytes: the header at the front still declares 25 s, while the sound breaks
    // off well before that. This brings the warning about a source that ended early.
    fs::resize_file(in + "/cut.flac", fs::file_size(in + "/cut.flac") * 36 / 100);
    // Fixed seed, so both runs get the same bytes and the same failure. The .mp3 name alone must
    // not make them pass for media.
    std::mt19937 random(27);
    std::vector<std::uint8_t> noise(20 * 1024);
    for (auto& byte : noise) byte = static_cast<std::uint8_t>(random());
    test::WriteFileBytes(in + "/noise.mp3", noise);
    sox({"-r", "44100", "-c", "2", "-b", "16", in + "/taken.wav", "synth", "1", "sine", "440"});
    sox({"-r", "44100", "-c", "2", "-b", "16", in + "/after.wav", "synth", "1", "sine", "440"});
    // The order matters: taken.wav meets the prompt that is cancelled, so after.wav has to follow
    // it to be left out. whole.wav was needed just for making cut.flac and is no source.
    return {in + "/tone.wav", in + "/surround.wav", in + "/cut.flac", in + "/noise.mp3", in + "/taken.wav",
            in + "/after.wav"};
  }

  std::vector<std::string> Run(const std::string& folder) const {
    const std::string out = folder + "/out";
    fs::create_directories(out);
    // The output that taken.wav would get exists before the batch starts, which is what brings up
    // the prompt.
    test::WriteFileBytes(out + "/taken.mp3", {1});
    BatchJob job;
    job.settings.General.OutputFormat = kMp3;
    job.destinationFolder = out;
    for (const auto& path : Sources(folder + "/in")) {
      BatchSource source;
      source.path = path;
      job.sources.push_back(source);
    }
    RecordingView view;
    // One file at a time: the labels then show the same files in both runs.
    test::ScopedCores oneCore(1);
    // The view serves as both display and progress receiver. Run returns when the batch has ended,
    // so the lines are complete when they are handed back.
    ConversionWorker(job, view, view).Run();
    return view.lines;
  }

  test::TempDir dir_;
};

TEST_P(TranslatedLog, NoEnglishIsLeftInTheLog) {
  // Both runs in the same folder, so every path reads the same in both.
  const std::vector<std::string> english = Run(dir_.File("batch"));
  // The first run's outputs must go, or the second run would be asked about each of them and log
  // other lines.
  fs::remove_all(dir_.File("batch"));
  // Switched after the first run, which has to be logged in English.
  ASSERT_TRUE(UseLanguage(QLocale(QString::fromLatin1(GetParam())), QCoreApplication::applicationDirPath()));
  const std::vector<std::string> translated = Run(dir_.File("batch"));

  std::string shown;
  for (const auto& line : english) shown += line + "\n";
  // Makes sure that the batch really told of each kind of end. Without this, a log that lacked
  // them would pass the comparison below unnoticed.
  for (const char* told : {"Converting complete!", "Warning: the source ended at", "downmixed 5.1 to stereo",
                           "not a media file FFmpeg recognises", "Skipped: ", "Conversion finished:",
                           "Stopped: 0, skipped: 1, left out: 1, with warnings: 1."})
    EXPECT_NE(shown.find(told), std::string::npos) << told << " is not in\n" << shown;

  // The lines are compared by index, so the two logs must match one to one; otherwise the test
  // stops here.
  ASSERT_EQ(translated.size(), english.size());
  std::vector<std::string> left;
  for (std::size_t i = 0; i < english.size(); ++i) {
    const std::string& line = english[i];
    // Empty lines and lines with nothing but a path, such as "      /out/a_1.mp3", read the same
    // in any language and are let through.
    const bool pathOnly = line.find_first_not_of(' ') == std::string::npos || line[line.find_first_not_of(' ')] == '/';
    // A line that came out unchanged is taken as English left over.
    if (translated[i] == line && !pathOnly) left.push_back(line);
  }
  EXPECT_EQ(left, std::vector<std::string>()) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedLog, testing::Values("de_DE", "fr_FR", "es_ES"));

}  // namespace
}  // namespace quorvane

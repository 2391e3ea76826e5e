/*
 * Keeps the shell completions in step with the program. The long options are taken from the
 * program's own --help output and looked for in the text of the bash and zsh scripts, so a new
 * option fails the test until both scripts have it. The bash function is also run in a real shell
 * to see what it offers.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "support/TestMedia.h"

namespace quorvane {
namespace {

using test::RunProcess;

// The folder macro must expand to a string literal, as it is joined to the file name by literal
// concatenation.
const std::string kBash = QUORVANE_COMPLETION_DIR "/quorvane-convert.bash";
const std::string kZsh = QUORVANE_COMPLETION_DIR "/_quorvane-convert";

std::string TextOf(const std::string& path) {
  const auto bytes = test::ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// Every long option the program's help lists.
std::set<std::string> LongOptions() {
  const auto help = RunProcess({test::ConvertProgramPath(), "--help"});
  std::set<std::string> options;
  // Two hyphens count only at the start or after a space or comma. The second group leaves that
  // leading character out of the stored name.
  const std::regex option("(^|[ ,])(--[a-z][a-z0-9-]*)");
  for (std::sregex_iterator it(help.output.begin(), help.output.end(), option), end; it != end; ++it)
    options.insert((*it)[2]);
  return options;
}

// What bash completes for the words of a command line, the last being completed.
std::string BashCompletes(const std::string& words) {
  // Sets the variables bash itself would fill before calling a completion function, with
  // COMP_CWORD at the last word. When nothing is offered, printf still prints one empty line.
  const std::string script = "source '" + kBash + "'; COMP_WORDS=(" + words +
                             "); COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 )); _quorvane_convert; "
                             "printf '%s\\n' \"${COMPREPLY[@]}\"";
  return RunProcess({"bash", "-c", script}).output;
}

TEST(ShellCompletion, OffersEveryOptionTheProgramHas) {
  const auto options = LongOptions();
  // The exit code of --help is not checked, and with no options found the loop below would pass
  // without testing anything.
  ASSERT_GT(options.size(), 20u) << "the help lists the options";
  const std::string bashScript = TextOf(kBash);
  const std::string zshScript = TextOf(kZsh);
  for (const auto& option : options) {
    // The name must stand alone, so --flac-level in a script does not count as a mention of a
    // shorter --flac.
    const std::regex whole("(^|[^a-z0-9-])" + option + "([^a-z0-9-]|$)");
    EXPECT_TRUE(std::regex_search(bashScript, whole)) << option << " in the bash completion";
    EXPECT_TRUE(std::regex_search(zshScript, whole)) << option << " in the zsh completion";
  }
}

TEST(ShellCompletion, BashCompletesOptionsAndTheirValues) {
  struct Case {
    const char* words;
    const char* expected;
  } cases[] = {
      {"quorvane-convert --rec", "--recursive\n"},
      {"quorvane-convert --dry", "--dry-run\n"},
      {"quorvane-convert -f m", "mp3\nm4a\n"},
      {"quorvane-convert -f o", "ogg\nopus\n"},
      {"quorvane-convert --flac-level 8", "8\n"},
      {"quorvane-convert --on-exists s", "skip\n"},
      {"quorvane-convert --mode mo", "mono\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(BashCompletes(c.words), c.expected) << c.words;
}

}  // namespace
}  // namespace quorvane

// The files given on the window's command line.
#include <gtest/gtest.h>

#include <QStringList>

#include "app/CommandLineFiles.h"

namespace quorvane {
namespace {

// The first argument that is no switch holds the whole list, so after "--verbose" and "-x" only
// /a.rm comes back and /ignored.rm does not. The literal "?" "?/a.rm?" is written in two parts so
// that its start cannot be read as the trigraph for a backslash.
TEST(CommandLineFiles, StarIsSpaceQuestionMarkSeparatesEmptyPiecesDrop) {
  const struct {
    QStringList arguments;
    QStringList files;
    bool given;
  } cases[] = {
      {{}, {}, false},
      {{"/My*Songs/x.rm"}, {"/My Songs/x.rm"}, true},
      {{"/a*b.rm?/c.rm"}, {"/a b.rm", "/c.rm"}, true},
      {{"?" "?/a.rm?"}, {"/a.rm"}, true},
      {{"--verbose", "-x", "/a.rm", "/ignored.rm"}, {"/a.rm"}, true},
      {{"-only-switches"}, {}, false},
      {{"relative.mp3"}, {"relative.mp3"}, true},
  };
  for (const auto& c : cases) {
    const CommandLineFiles parsed = ParseCommandLineFiles(c.arguments);
    EXPECT_EQ(parsed.files, c.files) << c.arguments.join(' ').toStdString();
    EXPECT_EQ(parsed.filesGiven, c.given) << c.arguments.join(' ').toStdString();
  }
}

}  // namespace
}  // namespace quorvane

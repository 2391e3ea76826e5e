// The files the window writes for the user — the settings store and the encoder's trace —
// are made in the user's own folders, owned by the user, with no more access than the user's
// file creation mask gives.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>
#include <filesystem>

#include "BatchTestSupport.h"
#include "support/ScopedUmask.h"
#include "ui/main/MainDialog.h"
#include "ui/progress/ProgressDialog.h"
#include "writers/ScopedEnvironment.h"

namespace quorvane {
namespace {
namespace fs = std::filesystem;

constexpr int kMp3 = 2;

struct Access {
  mode_t mode = 0;
  uid_t owner = 0;
};

Access AccessOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return {static_cast<mode_t>(info.st_mode & 07777), info.st_uid};
}

TEST(UserFiles, SettingsAndTraceGetTheUsersOwnAccess) {
  struct Case {
    mode_t umask;
    mode_t file;
    mode_t folder;
  } cases[] = {{022, 0644, 0755}, {077, 0600, 0700}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.umask));
    test::UiSandbox sandbox;
    const fs::path stateHome = sandbox.root() / "state";
    test::ScopedEnvironment state("XDG_STATE_HOME", stateHome.string());
    test::ScopedUmask mask(c.umask);
    {
      auto window = sandbox.OpenMainDialog();
      window->show();
      window->close();
    }
    test::BatchDoubles doubles;
    const std::string folder = sandbox.Folder("music").toStdString();
    const std::string source = test::CopyFixture("pcm16.wav", folder, "a.wav");
    ProgressDialog dialog(test::MakeRequest({source}, "", kMp3), doubles.services());
    ASSERT_TRUE(test::RunToEnd(dialog));

    const fs::path settings = sandbox.settingsFile().toStdString();
    const fs::path trace = stateHome / "Tarvelo" / "Plomex" / "log.txt";
    for (const fs::path& file : {settings, trace}) {
      ASSERT_TRUE(fs::is_regular_file(file)) << file;
      EXPECT_EQ(AccessOf(file).owner, geteuid()) << file;
      EXPECT_EQ(AccessOf(file).mode, c.file) << file;
      EXPECT_EQ(AccessOf(file.parent_path()).mode, c.folder) << file;
    }
  }
}

}  // namespace
}  // namespace quorvane

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/ScopedUmask.h"
#include "support/TestMedia.h"
#include "writers/EncoderTrace.h"
#include "writers/ScopedEnvironment.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// The encoder's trace is the user's own file: made in the user's state folder, owned by the
// user, readable and writable as the user's file creation mask allows and never more.
TEST(TracePermissions, TheTraceIsCreatedInTheUsersFolderWithTheUsersPermissions) {
  struct Case {
    mode_t umask;
    mode_t file;
    mode_t folder;
  } cases[] = {{022, 0644, 0755}, {077, 0600, 0700}, {002, 0644, 0775}};
  for (const auto& c : cases) {
    test::TempDir home;
    const fs::path state = home.path() / ".local" / "state";
    test::ScopedEnvironment stateHome("XDG_STATE_HOME", state.string());
    test::ScopedUmask mask(c.umask);
    EncoderTrace("**********begin*************************");
    const fs::path trace = EncoderTracePath();
    ASSERT_EQ(trace, state / "Tarvelo" / "Plomex" / "log.txt");
    ASSERT_TRUE(fs::exists(trace));
    struct stat info {};
    ASSERT_EQ(stat(trace.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, geteuid());
    EXPECT_EQ(ModeOf(trace), c.file) << std::oct << c.umask;
    EXPECT_EQ(ModeOf(trace.parent_path()), c.folder) << std::oct << c.umask;
    EXPECT_EQ(ModeOf(trace.parent_path().parent_path()), c.folder) << std::oct << c.umask;
  }
}

}  // namespace
}  // namespace quorvane

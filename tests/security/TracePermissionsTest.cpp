#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <vector>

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

// A state folder of its own for each case (a process remembers the trace paths it refused),
// with whatever the case puts in place of log.txt.
class TraceInPlaceOf : public testing::Test {
 protected:
  fs::path TraceOfCase(const std::string& name) {
    stateHome_.emplace("XDG_STATE_HOME", dir_.File("state " + name));
    const fs::path trace = EncoderTracePath();
    fs::create_directories(trace.parent_path());
    return trace;
  }
  test::TempDir dir_;
  std::optional<test::ScopedEnvironment> stateHome_;
};

// log.txt linked to another file of the user's: the trace neither empties nor writes the
// target, nor creates a missing one, and the link stays as it was.
TEST_F(TraceInPlaceOf, ALinkLeavesItsTargetUntouched) {
  const std::vector<std::uint8_t> content{'k', 'e', 'e', 'p', '\n'};
  const fs::path precious = dir_.path() / "precious.txt";
  test::WriteFileBytes(precious.string(), content);
  const fs::path missing = dir_.path() / "missing.txt";
  for (const auto& target : {precious, missing}) {
    const fs::path trace = TraceOfCase(target.filename().string());
    fs::create_symlink(target, trace);
    EncoderTrace("**********begin*************************");
    EXPECT_TRUE(fs::is_symlink(trace)) << target;
    EXPECT_EQ(fs::read_symlink(trace), target);
  }
  EXPECT_EQ(test::ReadFileBytes(precious.string()), content);
  EXPECT_FALSE(fs::exists(missing));
}

// A FIFO (with or without a reader) or a folder in place of log.txt: the trace returns at
// once and writes nothing into it.
TEST_F(TraceInPlaceOf, AFifoOrFolderIsRefusedWithoutWaiting) {
  const auto makeFifo = [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); };
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool withReader;
  } cases[] = {
      {"FIFO without a reader", makeFifo, false},
      {"FIFO with a reader", makeFifo, true},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, false},
  };
  for (const auto& c : cases) {
    const fs::path trace = TraceOfCase(c.name);
    c.make(trace);
    const int reader = c.withReader ? open(trace.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    auto traced = std::async(std::launch::async, [] { EncoderTrace("**********begin*************************"); });
    const bool returned = traced.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    EXPECT_TRUE(returned) << c.name;
    // A trace waiting for a reader of the FIFO is freed by one, so the test fails instead of hanging.
    if (!returned) close(open(trace.c_str(), O_RDONLY | O_NONBLOCK));
    traced.wait();
    if (reader >= 0) {
      char byte = 0;
      EXPECT_LE(read(reader, &byte, 1), 0) << c.name << ": a line went into the FIFO";
      close(reader);
    }
    if (fs::is_directory(trace)) {
      EXPECT_TRUE(fs::is_empty(trace)) << c.name;
    }
  }
}

}  // namespace
}  // namespace quorvane

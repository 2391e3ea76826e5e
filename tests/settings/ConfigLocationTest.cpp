/*
 * Checks which Config.ini path the program chooses and where an installed program finds its data.
 * A writable program folder is taken unless installed data lies beside it; otherwise the path
 * falls under XDG_CONFIG_HOME, or under HOME. The tests steer this through environment variables,
 * which belong to the whole process, so ScopedEnv restores them at the end of its scope.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "settings/ConfigLocation.h"
#include "support/TestMedia.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // A value of nullopt removes the variable, which is a different state from setting it to an
  // empty string.
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    // Copied into a string, since a later setenv may invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Holds the pointer, not a copy, so the name must outlive the object; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(ConfigLocation, UserFileFollowsXdgConfigHomeOnlyWhenAbsolute) {
  test::TempDir home;
  const ScopedEnv homeVariable("HOME", home.path().string());
  const fs::path inHome = home.path() / ".config/Tarvelo/Plomex/Config.ini";
  const struct {
    std::optional<std::string> xdg;
    fs::path expected;
  } cases[] = {
      {"/srv/cfg", "/srv/cfg/Tarvelo/Plomex/Config.ini"},
      {std::nullopt, inHome},
      {"", inHome},
      {"relative/cfg", inHome},
  };
  for (const auto& c : cases) {
    // Rebuilt for each case, so one case's value is gone before the next is set. An empty or
    // relative value counts as unset and leads to HOME.
    const ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
    EXPECT_EQ(UserConfigIniPath(), c.expected) << c.xdg.value_or("(unset)");
  }
}

TEST(ConfigLocation, ProgramFolderWhenWritableElseUserFolder) {
  test::TempDir dir;
  const ScopedEnv xdg("XDG_CONFIG_HOME", (dir.path() / "cfg").string());
  const fs::path userFile = dir.path() / "cfg/Tarvelo/Plomex/Config.ini";
  EXPECT_EQ(ConfigIniPath(dir.path()), dir.path() / "Config.ini");
  EXPECT_EQ(ConfigIniPath(dir.path() / "missing"), userFile);
  EXPECT_EQ(ConfigIniPath(fs::path()), userFile);
  if (geteuid() != 0) {  // the superuser may write anywhere
    const auto readOnly = dir.path() / "installed";
    fs::create_directory(readOnly);
    // The folder can be listed and entered but not written, as for a program installed by someone
    // else.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(ConfigIniPath(readOnly), userFile);
    fs::permissions(readOnly, fs::perms::owner_all);
  }
}

// An installed program keeps Config.ini out of <prefix>/bin even when it may write there (run
// by the superuser, or installed into a folder of the user's), and reads its data from
// <prefix>/share/quorvane.
TEST(ConfigLocation, InstalledProgramUsesItsDataFolderAndTheUserFolder) {
  test::TempDir dir;
  const ScopedEnv xdg("XDG_CONFIG_HOME", (dir.path() / "cfg").string());
  const fs::path prefix = dir.path() / "prefix";
  fs::create_directories(prefix / "bin");
  EXPECT_EQ(InstalledDataFolder(prefix / "bin"), fs::path());
  EXPECT_EQ(ConfigIniPath(prefix / "bin"), prefix / "bin/Config.ini");

  // This folder is the one change between the two halves, and it alone moves Config.ini from bin
  // to the user's folder.
  fs::create_directories(prefix / "share/quorvane");
  EXPECT_EQ(InstalledDataFolder(prefix / "bin"), prefix / "share/quorvane");
  EXPECT_EQ(ConfigIniPath(prefix / "bin"), dir.path() / "cfg/Tarvelo/Plomex/Config.ini");
  // An empty program folder gives an empty answer, not a path relative to the working folder.
  EXPECT_EQ(InstalledDataFolder(fs::path()), fs::path());
}

TEST(ConfigLocation, ProgramFolderHoldsTheRunningProgram) {
  EXPECT_TRUE(fs::exists(ProgramFolder() / "settings_tests"));
}

}  // namespace
}  // namespace quorvane

/*
 * Searches the text of the product's sources for ways to start a program. A file is read whole,
 * comments and literals are blanked, and regular expressions look for calls in what remains; shell
 * names are sought in the unblanked text, because they would stand inside literals. One test tries
 * the search on small snippets, and the other two walk the source tree and report findings with
 * their file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// Comments and string and character literals blanked out, so only code is searched.
std::string CodeOnly(const std::string& source) {
  std::string code = source;
  std::size_t i = 0;
  const auto blankUntil = [&](std::size_t end) {
    for (; i < end && i < code.size(); ++i) {
      if (code[i] != '\n') code[i] = ' ';
    }
  };
  // A comment or literal is passed over as a whole, so a quote inside a comment opens no literal
  // and a // inside a string opens no comment.
  while (i < code.size()) {
    if (code.compare(i, 2, "//") == 0) {
      blankUntil(code.find('\n', i));
    } else if (code.compare(i, 2, "/*") == 0) {
      const auto end = code.find("*/", i + 2);
      blankUntil(end == std::string::npos ? end : end + 2);
    } else if (code[i] == '"' || code[i] == '\'') {
      const char quote = code[i];
      // A backslash takes the next character with it, so \" does not end the literal. A line end
      // stops an unclosed one.
      std::size_t end = i + 1;
      while (end < code.size() && code[end] != quote && code[end] != '\n') end += code[end] == '\\' ? 2 : 1;
      blankUntil(end + 1);
    } else {
      ++i;
    }
  }
  return code;
}

// What product code must never do with a file name or an address: hand it to a shell or
// start another program with it.
std::vector<std::string> ProcessStarts(const std::string& source) {
  // The leading \b keeps out ecosystem(3), and the parenthesis required after the name keeps out
  // forked(2).
  static const std::regex kCall(R"(\b(system|popen|execl|execlp|execle|execv|execve|execvp|execvpe|fexecve)\s*\()"
                                R"(|\b(posix_spawnp?|fork|vfork|wordexp)\s*\()");
  static const std::regex kShell(R"(/bin/(ba|da|z)?sh\b|\bsh\s+-c\b)");
  std::vector<std::string> found;
  // Kept in a variable because the regex iterators point into it during the loop.
  const std::string code = CodeOnly(source);
  for (std::sregex_iterator it(code.begin(), code.end(), kCall), end; it != end; ++it) found.push_back(it->str());
  for (std::sregex_iterator it(source.begin(), source.end(), kShell), end; it != end; ++it) found.push_back(it->str());
  return found;
}

TEST(NoShell, TheSearchFindsEveryWayOfStartingAProgram) {
  struct Case {
    const char* code;
    bool found;
  } cases[] = {
      {"std::system(command.c_str());", true},
      {"FILE* p = popen(line, \"r\");", true},
      {"execvp (argv[0], argv);", true},
      {"if (fork() == 0) {}", true},
      {"posix_spawnp(&pid, file, nullptr, nullptr, argv, env);", true},
      {"const char* shell = \"/bin/sh\";", true},
      {"args = {\"bash\", \"sh -c\", name};", true},
      {"// never call system() here", false},
      {"/* popen( would do */", false},
      {"log(\"system(failed)\");", false},
      {"namespace fs = std::filesystem; fs::exists(path);", false},
      {"ecosystem(3); forked(2);", false},
  };
  for (const auto& c : cases) EXPECT_EQ(!ProcessStarts(c.code).empty(), c.found) << c.code;
}

TEST(NoShell, ProductCodeStartsNoProgramAndNoShell) {
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(QUORVANE_SOURCE_DIR)) {
    const auto extension = entry.path().extension();
    if (extension != ".cpp" && extension != ".h" && extension != ".hpp" && extension != ".cc") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    ++files;
    for (const auto& call : ProcessStarts(text.str())) ADD_FAILURE() << entry.path() << ": " << call;
  }
  // A walk that met no sources would report no findings and pass, so the count has to be checked
  // too.
  EXPECT_GT(files, 0) << "no sources under " << QUORVANE_SOURCE_DIR;
}

// Files and folders are opened by the desktop's own handler, through one class, and no other
// program is started by Qt's process class.
TEST(NoShell, OnlyTheDesktopHandlerOpensFilesAndFolders) {
  static const std::regex kProcessClass(R"(\bQProcess\b)");
  static const std::regex kDesktopServices(R"(\bQDesktopServices\b)");
  const fs::path opener = fs::path(QUORVANE_SOURCE_DIR) / "ui" / "dialogs" / "UrlOpener.cpp";
  bool openerFound = false;
  for (const auto& entry : fs::recursive_directory_iterator(QUORVANE_SOURCE_DIR)) {
    const auto extension = entry.path().extension();
    if (extension != ".cpp" && extension != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string code = CodeOnly(text.str());
    EXPECT_FALSE(std::regex_search(code, kProcessClass)) << entry.path();
    const bool isOpener = fs::equivalent(entry.path(), opener);
    // The opener counts as found only if its code really uses QDesktopServices, so moving that use
    // elsewhere fails the test.
    openerFound = openerFound || (isOpener && std::regex_search(code, kDesktopServices));
    if (!isOpener) {
      EXPECT_FALSE(std::regex_search(code, kDesktopServices)) << entry.path();
    }
  }
  EXPECT_TRUE(openerFound) << opener;
}

}  // namespace
}  // namespace quorvane

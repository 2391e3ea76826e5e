/*
 * Checks the text editing beneath the settings: an IniFile is built from text, one value is set,
 * and the whole text is compared. Lines the edit does not concern must come back as they were,
 * garbage and comments included. Lookups of present and missing keys are checked as well.
 */
#include <gtest/gtest.h>

#include "settings/IniFile.h"

namespace quorvane {
namespace {

struct EditCase {
  const char* name;
  const char* before;
  const char* section;
  const char* key;
  const char* value;
  const char* after;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class IniFileEditTest : public testing::TestWithParam<EditCase> {};

TEST_P(IniFileEditTest, ChangesOnlyWhatItMust) {
  const auto& c = GetParam();
  IniFile ini(c.before);
  ini.SetValue(c.section, c.key, c.value);
  EXPECT_EQ(ini.Text(), c.after);
  // Reading back uses the caller's spelling, so "A" must also find a section written [a].
  EXPECT_EQ(ini.Value(c.section, c.key), std::string(c.value));
}

// Replacing keeps the text up to the old value and drops the spaces after it. A new key goes after
// the section's last key, or right below the header if there is none.
INSTANTIATE_TEST_SUITE_P(
    Edits, IniFileEditTest,
    testing::Values(
        EditCase{"EmptyText", "", "A", "k", "1", "[A]\nk=1\n"},
        EditCase{"ReplacesKeepingNameAndSpacing", "[a]\n  K =  7  \n", "A", "k", "12", "[a]\n  K =  12\n"},
        EditCase{"FirstOfDuplicatesOnly", "[A]\nk=1\nk=2\n[a]\nk=3\n", "A", "K", "9", "[A]\nk=9\nk=2\n[a]\nk=3\n"},
        EditCase{"AddsAfterLastKeyBeforeBlankAndComment", "[A]\nx=1\n\n; B follows\n[B]\ny=2\n", "A", "k", "5",
                 "[A]\nx=1\nk=5\n\n; B follows\n[B]\ny=2\n"},
        EditCase{"AddsRightAfterHeaderOfEmptySection", "[A]\n; note\n[B]\n", "A", "k", "5", "[A]\nk=5\n; note\n[B]\n"},
        EditCase{"KeyOutsideAnySectionIsNotTheSectionsKey", "k=1\n[A]\n", "A", "k", "5", "k=1\n[A]\nk=5\n"},
        EditCase{"CommentedKeyIsNotTheKey", "[A]\n;k=1\n", "A", "k", "5", "[A]\n;k=1\nk=5\n"},
        EditCase{"LastLineWithoutEndingGetsOne", "[A]\nx=1", "B", "k", "2", "[A]\nx=1\n[B]\nk=2\n"},
        EditCase{"AddsKeyAtEndOfLastSectionWithoutEnding", "[A]\r\nx=1", "A", "k", "2", "[A]\r\nx=1\r\nk=2\r\n"},
        EditCase{"KeyWithoutValue", "[A]\nk=\nz=0\n", "A", "k", "3", "[A]\nk=3\nz=0\n"},
        EditCase{"LinesWithoutEqualsStay", "[A]\ngarbage line\n", "A", "k", "3", "[A]\nk=3\ngarbage line\n"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(IniFile, MissingSectionOrKeyHasNoValue) {
  // B exists without keys and C does not exist; both give no value, not an empty string.
  const IniFile ini("[A]\nk=1\n[B]\n");
  EXPECT_EQ(ini.Value("A", "k"), "1");
  EXPECT_FALSE(ini.Value("A", "j"));
  EXPECT_FALSE(ini.Value("B", "k"));
  EXPECT_FALSE(ini.Value("C", "k"));
}

}  // namespace
}  // namespace quorvane

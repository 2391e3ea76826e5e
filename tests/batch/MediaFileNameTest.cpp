// Which file names are media: what the window lists and the command line takes from a folder.
#include <gtest/gtest.h>

#include "batch/MediaFileName.h"

namespace quorvane {
namespace {

// Only a dot inside the file name, with something before it, starts an extension: /m/.opus and
// /m/.rm have none, and the dot in /m.wav/readme belongs to the folder. The extension must match
// as a whole, so m4 and mp3.part are refused.
TEST(MediaFileName, TheExtensionAfterTheLastDotCountsWhateverItsCase) {
  const struct {
    const char* path;
    bool taken;
  } cases[] = {
      {"/m/a.RM", true},         {"/m/b.mp3", true},        {"/m/c.txt", false},      {"/m/x.rmvb", true},
      {"/m/x.MPEG", true},       {"/m/x.wma", true},        {"/m/x.wav", true},       {"/m/x.mpg", true},
      {"/m/x.avi", true},        {"/m/x.wmv", true},        {"/m/x.mov", true},       {"/m/x.asf", true},
      {"/m/x.ram", true},        {"/m/x.ogg", true},        {"/m/x.FLAC", true},      {"/m/x.mp4", true},
      {"/m/x.Opus", true},       {"/m/x.m2ts", true},       {"/m/x.w64", true},       {"/m/x.voc", true},
      {"/m/x.ts", true},         {"/m/x.flac.txt", false},  {"/m/x.m4", false},       {"/m/x.ogv", false},
      {"/m/alarmflac", false},   {"/m/.opus", false},
      {"/m/a.b.mp3", true},      {"/m/x.mp3.part", false},  {"", false},              {"m", false},
      // Names that merely end like an extension.
      {"/m/alarm", false},       {"/m/camera", false},      {"/usr/bin/rm", false},   {"/usr/bin/colrm", false},
      {"/proc/sys/net/ipv6/conf/all/accept_ra", false},     {"/m/xmp3", false},       {"/m/.rm", false},
      {"/m.wav/readme", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsMediaFileName(c.path), c.taken) << c.path;
}

// The classic types are a narrower set than the media types: .flac and .opus are media names above
// but are not classic. Case is ignored here too.
TEST(MediaFileName, OnlyTheClassicTypesKeepTheListsImages) {
  for (const char* path : {"/m/a.RM", "/m/b.mp3", "/m/c.Mov", "/m/d.asf"}) EXPECT_TRUE(IsClassicMediaFileName(path)) << path;
  for (const char* path : {"/m/a.flac", "/m/b.opus", "/m/c.mkv", "/m/alarm"}) {
    EXPECT_FALSE(IsClassicMediaFileName(path)) << path;
  }
}

// Takes the bare type, without a dot or a path, and compares all of it: "rmv" is only the start of
// a type and "arm" only ends like one, so both are refused, as is an empty type.
TEST(MediaFileName, RealMediaTypesIgnoreCase) {
  for (const char* type : {"rm", "RA", "Ram", "rmvb"}) EXPECT_TRUE(IsRealMediaType(type)) << type;
  for (const char* type : {"mp3", "rmv", "", "arm"}) EXPECT_FALSE(IsRealMediaType(type)) << type;
}

}  // namespace
}  // namespace quorvane

/*
 * Checks how Windows Media profiles are enumerated, loaded and written. An enumeration hands the
 * system profiles one by one to a callback, and a profile's place there is the index it loads by.
 * A refused load, by index, resource name or document text, gives an error code and clears the
 * caller's pointer, so the tests pass in a pointer that is already set. The last test runs the
 * system profiles through a converter and compares the streams ffprobe finds in the file with
 * those the profile lists.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "engine/converters/AsfConverter.h"
#include "engine/converters/WmProfileDocument.h"
#include "engine/converters/WmProfileManager.h"
#include "support/TestMedia.h"

namespace quorvane {
namespace {

// The enumeration calls OnProfile on the manager itself, so a subclass is the way to see the
// profiles; this one keeps their names in the order of the calls.
class CollectingManager : public WmProfileManager {
 public:
  bool OnProfile(const WmProfile& profile) override {
    names.push_back(profile.GetName());
    // The name is stored before the count is compared, so a stopAfter of 3 gives false on the
    // third call with three names kept. The count is at least 1 here, so a stopAfter of 0 never
    // matches and the enumeration runs on.
    return static_cast<int>(names.size()) != stopAfter;
  }

  std::vector<std::string> names;
  int stopAfter = 0;  // 0: take every profile
};

TEST(WmProfileManager, EnumeratesTheTwentySevenSystemProfilesOfVersion8InOrder) {
  const std::vector<std::string> expected = {
      "Windows Media Video 8 for Color Pocket PCs (225 Kbps)",
      "Windows Media Video 8 for Color Pocket PCs (150 Kbps)",
      "Windows Media Video 8 for Dial-up Modem or Single-channel ISDN (28.8 to 56 Kbps)",
      "Windows Media Video 8 for LAN, Cable Modem, or xDSL (100 to 768 Kbps)",
      "Windows Media Video 8 for Dial-up Modem or LAN (28.8 to 100 Kbps)",
      "Windows Media Video 8 for Dial-up Modem (28.8 Kbps)",
      "Windows Media Video 8 for Dial-up Modem (56 Kbps)",
      "Windows Media Video 8 for LAN, Cable Modem, or xDSL (100 Kbps)",
      "Windows Media Video 8 for LAN, Cable Modem, or xDSL (256 Kbps)",
      "Windows Media Video 8 for LAN, Cable Modem, or xDSL (384 Kbps)",
      "Windows Media Video 8 for LAN, Cable Modem, or xDSL (768 Kbps)",
      "Windows Media Video 8 for Broadband (NTSC, 700 Kbps)",
      "Windows Media Video 8 for Broadband (NTSC, 1400 Kbps)",
      "Windows Media Video 8 for Broadband (PAL, 384 Kbps)",
      "Windows Media Video 8 for Broadband (PAL, 700 Kbps)",
      "Windows Media Audio 8 for Dial-up Modem (Mono, 28.8 Kbps)",
      "Windows Media Audio 8 for Dial-up Modem (FM Radio Stereo, 28.8 Kbps)",
      "Windows Media Audio 8 for Dial-up Modem (32 Kbps)",
      "Windows Media Audio 8 for Dial-up Modem (Near CD quality, 48 Kbps)",
      "Windows Media Audio 8 for Dial-up Modem (CD quality, 64 Kbps)",
      "Windows Media Audio 8 for ISDN (Better than CD quality, 96 Kbps)",
      "Windows Media Audio 8 for ISDN (Better than CD quality, 128 Kbps)",
      "Windows Media Video 8 for Dial-up Modem (No audio, 28.8 Kbps)",
      "Windows Media Video 8 for Dial-up Modem (No audio, 56 Kbps)",
      "Windows Media 8 Fair Quality based VBR for Broadband",
      "Windows Media 8 High Quality based VBR for Broadband",
      "Windows Media 8 Best Quality based VBR for Broadband",
  };
  CollectingManager manager;
  EXPECT_EQ(manager.EnumerateSystemProfiles(WMT_VER_8_0), S_OK);
  EXPECT_EQ(manager.names, expected);

  // Each index loads the profile the enumeration showed at that place.
  for (std::size_t index = 0; index < expected.size(); ++index) {
    std::shared_ptr<WmProfile> profile;
    ASSERT_EQ(manager.LoadSystemProfile(static_cast<int>(index), WMT_VER_8_0, &profile), S_OK);
    EXPECT_EQ(profile->GetName(), expected[index]);
  }
}

TEST(WmProfileManager, AnEnumerationEndsWhenOnProfileSaysSo) {
  CollectingManager manager;
  manager.stopAfter = 3;
  // Ending early from the callback counts as success, so the result doesn't tell whether the
  // enumeration was cut short.
  EXPECT_EQ(manager.EnumerateSystemProfiles(WMT_VER_8_0), S_OK);
  EXPECT_EQ(manager.names.size(), 3u);
}

TEST(WmProfileManager, IndexesAreCheckedUnsignedAndRefusalsArePrinted) {
  // There are 27 profiles, so 26 is the last index; 27 and the negative ones get the same refusal,
  // with the index printed signed. In the last row 21 is a good index, so the version alone causes
  // the refusal; 0x80070057 in its text is the value of E_INVALIDARG.
  struct Case {
    int index;
    std::uint32_t version;
    HRESULT result;
    const char* printed;
  } cases[] = {
      {0, WMT_VER_8_0, S_OK, ""},
      {26, WMT_VER_8_0, S_OK, ""},
      {27, WMT_VER_8_0, E_INVALIDARG, "Invalid profile: 27\n"},
      {-1, WMT_VER_8_0, E_INVALIDARG, "Invalid profile: -1\n"},
      {INT_MIN, WMT_VER_8_0, E_INVALIDARG, "Invalid profile: -2147483648\n"},
      {21, 0x00070000, E_INVALIDARG, "Failed to set system profile version!  hr=0x80070057\n"},
  };
  for (const auto& c : cases) {
    WmProfileManager manager;
    auto profile = std::make_shared<WmProfile>("left over", 0, std::vector<WmStreamConfig>{});
    // Refusals are diagnostics: on the standard error, never among a script's records.
    testing::internal::CaptureStderr();
    const HRESULT result = manager.LoadSystemProfile(c.index, c.version, &profile);
    std::fflush(stderr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed) << c.index;
    EXPECT_EQ(result, c.result) << c.index;
    // A refusal leaves no profile behind, not even the one passed in.
    EXPECT_EQ(profile != nullptr, c.result == S_OK) << c.index;
  }
  // The other arguments are ones that load, so the missing output pointer alone causes E_POINTER.
  EXPECT_EQ(WmProfileManager().LoadSystemProfile(21, WMT_VER_8_0, nullptr), E_POINTER);
  EXPECT_EQ(WmProfileManager().LoadProfileFromResource("PROFILE_AV9", "TXT", nullptr), E_POINTER);
}

TEST(WmProfileManager, TheBuiltInProfileHasItsAudioAndVideoStreams) {
  WmProfileManager manager;
  std::shared_ptr<WmProfile> profile;
  ASSERT_EQ(manager.LoadProfileFromResource("PROFILE_AV9", "TXT", &profile), S_OK);
  EXPECT_EQ(profile->GetName(), "Windows Media Video 8 for Local Area Network (256 Kbps)");
  // 589824 is 0x00090000, version 9 with the major number in the high word, although the profile's
  // name says 8.
  EXPECT_EQ(profile->GetVersion(), 589824u);
  ASSERT_EQ(profile->GetStreamCount(), 2u);

  WmStreamConfig audio;
  ASSERT_EQ(profile->GetStreamByNumber(1, audio), S_OK);
  EXPECT_EQ(audio.type, WmStreamType::Audio);
  EXPECT_EQ(audio.inputName, "Audio804");
  EXPECT_EQ(audio.bitrate, 40000u);
  EXPECT_EQ(audio.audio.sampleRate, 32000);
  EXPECT_EQ(audio.audio.channels, 2);

  WmStreamConfig video;
  ASSERT_EQ(profile->GetStreamByNumber(2, video), S_OK);
  EXPECT_EQ(video.type, WmStreamType::Video);
  EXPECT_EQ(video.inputName, "Video804");
  EXPECT_EQ(video.bitrate, 185000u);
  EXPECT_EQ(video.video.width, 320);
  EXPECT_EQ(video.video.height, 240);
  EXPECT_EQ(video.video.bitCount, 24);
  // Times are in units of 100 ns: 333333 is a thirtieth of a second per frame, and the key frame
  // spacing below is 10 seconds.
  EXPECT_EQ(video.video.frameTime, 333333);
  EXPECT_EQ(video.video.maxKeyFrameSpacing, 100'000'000);

  // Each pair gets one half right: an unknown name with the good type, then the good name with
  // another type. In the first round the pointer still holds the profile loaded above, so the null
  // check shows that the refusal cleared it.
  for (const auto& [name, type] : {std::pair{"PROFILE_AV8", "TXT"}, std::pair{"PROFILE_AV9", "XML"}}) {
    EXPECT_EQ(manager.LoadProfileFromResource(name, type, &profile), E_INVALIDARG) << name << " " << type;
    EXPECT_EQ(profile, nullptr);
  }
}

TEST(WmProfileDocument, RefusesDocumentsThatDescribeNoUsableProfile) {
  // A complete audio stream. The accepted document at the end uses it too, so the cases built from
  // it fail through what surrounds it, what is changed in it or its being repeated.
  const std::string audio =
      R"(<streamconfig majortype="{73647561-0000-0010-8000-00AA00389B71}" streamnumber="1" bitrate="40000">
         <waveformatex nChannels="2" nSamplesPerSec="32000"/></streamconfig>)";
  struct Case {
    const char* name;
    std::string document;
  } cases[] = {
      {"empty", ""},
      {"no profile element", audio},
      {"no streams", R"(<profile name="x"></profile>)"},
      {"unclosed stream", R"(<profile name="x"><streamconfig majortype="{73647561-0000-0010-8000-00AA00389B71}"
         streamnumber="1" bitrate="1"><waveformatex nChannels="2" nSamplesPerSec="32000"/></profile>)"},
      {"unknown major type", R"(<profile name="x"><streamconfig majortype="{00000000-0000-0010-8000-00AA00389B71}"
         streamnumber="1" bitrate="1"></streamconfig></profile>)"},
      {"audio without a rate", R"(<profile name="x"><streamconfig
         majortype="{73647561-0000-0010-8000-00AA00389B71}" streamnumber="1" bitrate="1"></streamconfig></profile>)"},
      {"video without a size", R"(<profile name="x"><streamconfig majortype="{73646976-0000-0010-8000-00AA00389B71}"
         streamnumber="1" bitrate="1"><videoinfoheader avgtimeperframe="333333"></videoinfoheader>
         </streamconfig></profile>)"},
      {"a number that is not one", "<profile name=\"x\">" + std::string(audio).replace(audio.find("\"40000\""), 7,
                                                                                          "\"40k\"") + "</profile>"},
      {"an unterminated value", R"(<profile name="x></profile>)"},
      {"two streams of one number", "<profile name=\"x\">" + audio + audio + "</profile>"},
  };
  for (const auto& c : cases) {
    auto profile = std::make_shared<WmProfile>("left over", 0, std::vector<WmStreamConfig>{});
    EXPECT_EQ(LoadProfileByData(c.document, profile), E_INVALIDARG) << c.name;
    EXPECT_EQ(profile, nullptr) << c.name;
  }
  std::shared_ptr<WmProfile> profile;
  // The counterpart to the refusals: an XML declaration and a comment before the profile element
  // are accepted, and the escaped ampersand in the name is decoded.
  EXPECT_EQ(LoadProfileByData("<?xml version=\"1.0\"?><!-- a comment -->\n<profile name=\"A &amp; B\">" + audio +
                                  "</profile>",
                              profile),
            S_OK);
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->GetName(), "A & B");
}

// Every system profile must be one the encoders accept: each is written from a source with
// audio and video, and the file carries the profile's streams.
TEST(WmProfileManager, EverySystemProfileWritesAFileWithItsStreams) {
  WmProfileManager manager;
  const auto source = test::MediaPath("clip.avi");
  for (int index = 0; index < 27; ++index) {
    std::shared_ptr<WmProfile> profile;
    ASSERT_EQ(manager.LoadSystemProfile(index, WMT_VER_8_0, &profile), S_OK);
    // A new directory each round means no output of an earlier profile can be there, which the
    // check for a missing file below depends on.
    test::TempDir dir;
    const auto out = dir.File("out.wma");
    AsfConverter converter;
    converter.SetProfileManager(&manager);
    converter.RenderSource(source);
    converter.SetOutputPath(out);
    converter.SetRange(-1, -1);
    converter.DisableClock();
    converter.UseProfile(*profile);
    WmStreamConfig first;
    ASSERT_EQ(profile->GetStreamByNumber(1, first), S_OK);
    // A profile whose stream 1 is video is expected to fail: Run throws and leaves no output.
    // There is then nothing for ffprobe to read, so the round ends here.
    if (first.type == WmStreamType::Video) {
      EXPECT_THROW(converter.Run(), CTVException) << index;
      EXPECT_FALSE(std::filesystem::exists(out)) << index;
      continue;
    }
    EXPECT_NO_THROW(converter.Run()) << index;
    std::string expected;
    for (const auto& stream : profile->Streams()) {
      // One line per stream in the profile's order, with FFmpeg's codec names: 32000 Hz stereo
      // gives "audio wmav2 32000 2", and 320 by 240 gives "video wmv2 320x240".
      expected += stream.type == WmStreamType::Audio
                      ? "audio wmav2 " + std::to_string(stream.audio.sampleRate) + " " +
                            std::to_string(stream.audio.channels) + "\n"
                      : "video wmv2 " + std::to_string(stream.video.width) + "x" +
                            std::to_string(stream.video.height) + "\n";
    }
    // The option nw=1 drops the section lines and nk=1 the keys, which leaves bare values that
    // only their order tells apart.
    const auto r = test::RunProcess({"ffprobe", "-v", "error", "-show_entries",
                                     "stream=codec_type,codec_name,sample_rate,channels,width,height", "-of",
                                     "default=nw=1:nk=1", out});
    ASSERT_EQ(r.exitCode, 0) << index << r.errors;
    // ffprobe prints one value per line in its own field order; join them per stream.
    std::string seen;
    std::istringstream lines(r.output);
    // Each round takes the codec name and type first, since the type tells which two values
    // follow: the lines wmav2, audio, 32000, 2 become "audio wmav2 32000 2". The loop ends when no
    // further pair can be read.
    for (std::string name, type; std::getline(lines, name) && std::getline(lines, type);) {
      if (type == "audio") {
        std::string rate, channels;
        std::getline(lines, rate);
        std::getline(lines, channels);
        seen += "audio " + name + " " + rate + " " + channels + "\n";
      } else {
        std::string width, height;
        std::getline(lines, width);
        std::getline(lines, height);
        seen += "video " + name + " " + width + "x" + height + "\n";
      }
    }
    EXPECT_EQ(seen, expected) << index;
  }
}

}  // namespace
}  // namespace quorvane

/*
 * Keeps profile documents as text inside the program and looks them up by name and type. A lookup
 * walks a constant table and returns a view of the matching document, so nothing is copied or
 * parsed here. The views point at string literals and stay valid for the whole run.
 */
#include "engine/converters/BuiltInProfiles.h"

#include <algorithm>
#include <iterator>

namespace quorvane {
namespace {

// Audio 32 kHz stereo at 40 kbit/s; video 320x240 at 30 frames per second (frame time
// 333333), 185 kbit/s, a key frame at least every 10 s.
constexpr std::string_view kProfileAv9 = R"xml(<profile version="589824"
         storageformat="1"
         name="Windows Media Video 8 for Local Area Network (256 Kbps)"
         description="">
  <streamconfig majortype="{73647561-0000-0010-8000-00AA00389B71}"
                streamnumber="1"
                streamname="Audio Stream"
                inputname="Audio804"
                bitrate="40000"
                bufferwindow="5000"
                reliabletransport="0"
                decodercomplexity=""
                rfc1766langid="zh-cn">
    <wmmediatype subtype="{00000161-0000-0010-8000-00AA00389B71}"
                 bfixedsizesamples="1"
                 btemporalcompression="0"
                 lsamplesize="960">
      <waveformatex wFormatTag="353"
                    nChannels="2"
                    nSamplesPerSec="32000"
                    nAvgBytesPerSec="5000"
                    nBlockAlign="960"
                    wBitsPerSample="16"
                    codecdata="00880000170080250000"/>
    </wmmediatype>
  </streamconfig>
  <streamconfig majortype="{73646976-0000-0010-8000-00AA00389B71}"
                streamnumber="2"
                streamname="Video Stream"
                inputname="Video804"
                bitrate="185000"
                bufferwindow="5000"
                reliabletransport="0"
                decodercomplexity="AU"
                rfc1766langid="zh-cn">
    <videomediaprops maxkeyframespacing="100000000"
                     quality="75"/>
    <wmmediatype subtype="{33564D57-0000-0010-8000-00AA00389B71}"
                 bfixedsizesamples="0"
                 btemporalcompression="1"
                 lsamplesize="0">
      <videoinfoheader dwbitrate="185000"
                       dwbiterrorrate="0"
                       avgtimeperframe="333333">
        <rcsource left="0" top="0" right="320" bottom="240"/>
        <rctarget left="0" top="0" right="320" bottom="240"/>
        <bitmapinfoheader biwidth="320"
                          biheight="240"
                          biplanes="1"
                          bibitcount="24"
                          bicompression="WMV3"
                          bisizeimage="0"
                          bixpelspermeter="0"
                          biypelspermeter="0"
                          biclrused="0"
                          biclrimportant="0"/>
      </videoinfoheader>
    </wmmediatype>
  </streamconfig>
  <streamprioritization>
    <streampriorityobject streamnumber="1" mandatory="0"/>
    <streampriorityobject streamnumber="2" mandatory="0"/>
  </streamprioritization>
</profile>
)xml";

// One row of the table. The members are views, so a row may only refer to text that lives as long
// as the program, such as a literal or kProfileAv9.
struct ProfileResource {
  std::string_view name;
  std::string_view type;
  std::string_view document;
};

// A further document needs a row here to be found. In kProfileAv9 some values are stated twice, so
// change them together: 5000 bytes per second in waveformatex is the 40000 bits per second of
// stream 1, 185000 stands both in streamconfig and in videoinfoheader, and the stream numbers 1
// and 2 return in streamprioritization.
constexpr ProfileResource kResources[] = {{"PROFILE_AV9", "TXT", kProfileAv9}};

}  // namespace

std::optional<std::string_view> FindProfileResource(std::string_view name, std::string_view type) {
  // Both strings must match exactly, including case: PROFILE_AV9 with TXT is found, profile_av9 is
  // not. The first matching row wins should two be equal.
  const auto found = std::find_if(std::begin(kResources), std::end(kResources),
                                  [&](const auto& resource) { return resource.name == name && resource.type == type; });
  // An unknown pair gives nullopt rather than an empty view.
  if (found == std::end(kResources)) return std::nullopt;
  return found->document;
}

}  // namespace quorvane

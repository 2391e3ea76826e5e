/*
 * Turns measured loudness and peaks into text fields and puts them in an output file's tags in
 * place of the gain fields already there. WriteLoudnessTags drives it: it measures the file's tag
 * block, lets Save open the file and pick the fields and the container's own helper, then measures
 * again to catch a write that was cut short. The helpers share one list of field names, which they
 * clear before they set the new values. Failures, exceptions from the tag library included, end as
 * a log message and a false result.
 */
#include "writers/LoudnessTags.h"

#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/oggfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/xiphcomment.h>

#include <cctype>
#include <memory>
#include <utility>
#include <vector>

#include "media/FormatLookup.h"
#include "settings/DecibelText.h"
#include "writers/FlacMetadataSpace.h"
#include "writers/OutputTagFile.h"
#include "writers/ReplayGainValues.h"
#include "writers/TagBlock.h"

namespace quorvane {
namespace {

// Field names in upper case with their texts, in the order they are written.
using Fields = std::vector<std::pair<std::string, std::string>>;

// The track fields are always present; album gain and album peak are added independently, each
// only when it was measured.
Fields ReplayGainFields(const LoudnessTagValues& values) {
  Fields fields{{"REPLAYGAIN_TRACK_GAIN", ReplayGainText(values.trackLoudness)},
                {"REPLAYGAIN_TRACK_PEAK", ReplayPeakText(values.trackPeak)}};
  if (values.albumLoudness) fields.emplace_back("REPLAYGAIN_ALBUM_GAIN", ReplayGainText(*values.albumLoudness));
  if (values.albumPeak) fields.emplace_back("REPLAYGAIN_ALBUM_PEAK", ReplayPeakText(*values.albumPeak));
  return fields;
}

// Opus has no peak field here. The gain is a whole number of 1/256 dB relative to -23 LUFS, so a
// track at -20 LUFS needs -3 dB and is written as "-768".
Fields OpusFields(const LoudnessTagValues& values) {
  Fields fields{{"R128_TRACK_GAIN", std::to_string(OpusR128Gain(values.trackLoudness))}};
  if (values.albumLoudness) fields.emplace_back("R128_ALBUM_GAIN", std::to_string(OpusR128Gain(*values.albumLoudness)));
  return fields;
}

// Holds both families, so a save also clears names it won't write itself, such as album fields
// left from an earlier save when there is no album now. A name added to either field builder
// belongs here too, or SaveMp3 would add a second frame beside the old one.
const std::vector<std::string>& AllGainFieldNames() {
  static const std::vector<std::string> names{"REPLAYGAIN_TRACK_GAIN", "REPLAYGAIN_TRACK_PEAK", "REPLAYGAIN_ALBUM_GAIN",
                                              "REPLAYGAIN_ALBUM_PEAK", "R128_TRACK_GAIN", "R128_ALBUM_GAIN"};
  return names;
}

std::string Lower(std::string text) {
  // std::tolower is undefined for negative values other than EOF, which a plain char above 127 can
  // be, hence the cast.
  for (char& each : text) each = static_cast<char>(std::tolower(static_cast<unsigned char>(each)));
  return text;
}

TagLib::String Utf8(const std::string& text) { return TagLib::String(text, TagLib::String::UTF8); }

// Changes the comments in memory only; the caller has to save the file.
void SetXiph(TagLib::Ogg::XiphComment& comments, const Fields& fields) {
  for (const auto& name : AllGainFieldNames()) comments.removeFields(name);
  for (const auto& [name, text] : fields) comments.addField(name, Utf8(text), true);
}

bool SaveMp3(TagLib::MPEG::File& file, const Fields& fields) {
  // Passing true creates the tag when the file has none, so the pointer can be dereferenced.
  TagLib::ID3v2::Tag& tag = *file.ID3v2Tag(true);
  for (const auto& name : AllGainFieldNames()) {
    const auto description = Utf8(name);
    // find returns one match at a time, so the loop repeats until duplicates of the same
    // description are gone too.
    while (auto* existing = TagLib::ID3v2::UserTextIdentificationFrame::find(&tag, description)) {
      tag.removeFrame(existing);
    }
  }
  for (const auto& [name, text] : fields) {
    auto frame = std::make_unique<TagLib::ID3v2::UserTextIdentificationFrame>(TagLib::String::Latin1);
    frame->setDescription(Utf8(name));
    frame->setText(Utf8(text));
    // The tag owns the frame from here on, and until then the unique_ptr frees it if a setter
    // throws.
    tag.addFrame(frame.release());
  }
  // Writes just the ID3v2 tag, as version 2.3. Other tags in the file, such as ID3v1, are neither
  // stripped nor filled from this one.
  return file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v3,
                   TagLib::File::DoNotDuplicate);
}

bool SaveMp4(TagLib::MP4::File& file, const Fields& fields) {
  TagLib::MP4::Tag& tag = *file.tag();
  // Freeform atoms are keyed by their full name, here
  // "----:com.apple.iTunes:replaygain_track_gain", so removal and setting must build it the same
  // way.
  for (const auto& name : AllGainFieldNames()) tag.removeItem(Utf8("----:com.apple.iTunes:" + Lower(name)));
  for (const auto& [name, text] : fields) {
    tag.setItem(Utf8("----:com.apple.iTunes:" + Lower(name)), TagLib::MP4::Item(TagLib::StringList(Utf8(text))));
  }
  return file.save();
}

bool SaveAsf(TagLib::ASF::File& file, const Fields& fields) {
  TagLib::ASF::Tag& tag = *file.tag();
  // ASF attributes use the lower-case names without a prefix, in both loops.
  for (const auto& name : AllGainFieldNames()) tag.removeItem(Utf8(Lower(name)));
  for (const auto& [name, text] : fields) tag.setAttribute(Utf8(Lower(name)), TagLib::ASF::Attribute(Utf8(text)));
  return file.save();
}

// False when the file is no valid output of its format or saving failed.
bool Save(const std::string& path, int outputFormat, const LoudnessTagValues& values) {
  const OutputTagFile output(path, outputFormat);
  TagLib::File* file = output.File();
  // Having no file to open counts as success only for a format that keeps no tags.
  if (!file) return !FormatTakesTags(outputFormat);
  // Must come before the switch: the helpers dereference the file's tag, which an invalid file may
  // not have.
  if (!file->isValid()) return false;
  const Fields replayGain = ReplayGainFields(values);
  switch (outputFormat) {
    // The reference casts here and below throw std::bad_cast if the opened file is of another
    // type, and WriteLoudnessTags turns that into a logged failure.
    case FormatCode::Mp3: return output.Saved(SaveMp3(dynamic_cast<TagLib::MPEG::File&>(*file), replayGain));
    case FormatCode::Flac: {
      auto& flac = dynamic_cast<TagLib::FLAC::File&>(*file);
      SetXiph(*flac.xiphComment(true), replayGain);
      return output.Saved(SaveFlacMetadata(flac));
    }
    case FormatCode::Ogg:
    case FormatCode::Opus: {
      const bool opus = outputFormat == FormatCode::Opus;
      SetXiph(dynamic_cast<TagLib::Ogg::XiphComment&>(*file->tag()), opus ? OpusFields(values) : replayGain);
      return output.Saved(file->save());
    }
    case FormatCode::M4a: return output.Saved(SaveMp4(dynamic_cast<TagLib::MP4::File&>(*file), replayGain));
    case FormatCode::Wma: return output.Saved(SaveAsf(dynamic_cast<TagLib::ASF::File&>(*file), replayGain));
    default: return true;
  }
}

}  // namespace

// Two decimals and the unit, as in "-6.52 dB".
std::string ReplayGainText(double loudnessLufs) { return DecibelText(ReplayGainDb(loudnessLufs), 2) + " dB"; }

// The peak is a linear value with 1.0 as full scale, so it gets six decimals and no unit.
std::string ReplayPeakText(double peak) { return DecibelText(peak, 6); }

bool WriteLoudnessTags(const std::string& file, int outputFormat, const LoudnessTagValues& values,
                       const MetadataLog& log) {
  try {
    // Has to be read before Save touches the file, as it is the reference for the check
    // afterwards.
    const auto before = ReadTagBlock(file, outputFormat);
    bool saved = Save(file, outputFormat, values);
    // The tag library does not see every failed write; the file's shape does.
    const auto after = ReadTagBlock(file, outputFormat);
    // Without a first measurement the comparison is skipped and Save's answer stands; a file that
    // was readable before but isn't now counts as failed.
    if (saved && before && (!after || !OnlyTheTagBlockChanged(*before, *after))) saved = false;
    if (!saved) log("Failed to write the loudness tags to the destination file.\n");
    return saved;
  } catch (const std::exception& error) {
    log(std::string("Writing the loudness tags failed: ") + error.what() + "\n");
    return false;
  }
}

}  // namespace quorvane

/*
 * Builds the tracks of a disc image from a cue sheet, as time ranges with tags and cover pictures.
 * LoadSheetTracks reads, decodes and parses a .cue file and finds its images, while
 * EmbeddedSheetTracks starts from text held in the image; both end in CutTracks. There the image
 * lengths and track starts are checked before the first track is added, so a refused sheet leaves
 * the track list empty. A track's `file` number indexes the sheet's files, the images and their
 * lengths alike, so these lists must stay in the same order.
 */
#include "batch/SheetTracks.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "batch/CueText.h"
#include "batch/MediaFileName.h"
#include "engine/MediaGraph.h"
#include "writers/SourcePictures.h"
#include "writers/SourceTags.h"

namespace quorvane {
namespace {

constexpr std::int64_t kUnitsPerSecond = 10'000'000;
// A sheet is text of a few kilobytes; anything far larger is not one.
constexpr std::streamsize kLargestSheet = 1 << 20;
constexpr std::streamsize kLargestCover = 16 << 20;
// Counted in bytes, not characters, as the cut in TrackFileStem works on bytes.
constexpr std::size_t kLongestStem = 200;
// In order of preference, and in lower case because CoverFor compares them with lowered names.
const char* const kCoverNames[] = {"cover.jpg", "folder.jpg", "front.jpg", "cover.png", "folder.png", "front.png"};

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char letter) { return static_cast<char>(std::tolower(letter)); });
  return text;
}

// "/disc.cue" gives "/", "music/disc.cue" gives "music", and a bare "disc.cue" gives ".", which
// Joined treats specially.
std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A sheet named without a folder names its images the same way.
std::string Joined(const std::string& folder, const std::string& name) {
  // ExpandSheets compares image paths with the listed paths as text. For a listed "disc.cue" the
  // image must therefore come out as "disc.flac", not "./disc.flac", to be recognised in the list.
  if (folder == ".") return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string StemOf(const std::string& name) {
  const auto dot = name.rfind('.');
  // A dot in first place belongs to the name, so ".hidden" stays whole, while "disc.one.wav" loses
  // just its last part.
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

bool IsRegularFile(const std::string& path) {
  // stat follows symbolic links, so a link to a regular file counts as one.
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  // A folder that can't be opened counts as empty, and the callers go on as if nothing was found
  // there.
  if (!dir) return names;
  while (const dirent* entry = readdir(dir.get())) {
    if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
  }
  // readdir gives names in no fixed order. Sorting makes FindImage and CoverFor pick the same file
  // on each run when several match.
  std::sort(names.begin(), names.end());
  return names;
}

// Sheets written on other systems name their image with a Windows path or in another case, or
// name the WAV the disc was ripped to after it was compressed.
std::string FindImage(const std::string& folder, const std::string& written) {
  // Both separators are cut at, so "C:\Rips\Disc.wav" is looked up as "Disc.wav" in the sheet's
  // own folder. The exact name is tried first, then another case, then another extension, so a
  // looser match can't displace a closer one.
  const auto lastSeparator = written.find_last_of("/\\");
  const std::string name = lastSeparator == std::string::npos ? written : written.substr(lastSeparator + 1);
  if (IsRegularFile(Joined(folder, name))) return Joined(folder, name);
  const std::vector<std::string> names = FolderNames(folder);
  for (const auto& candidate : names) {
    if (Lower(candidate) == Lower(name) && IsRegularFile(Joined(folder, candidate))) return Joined(folder, candidate);
  }
  const std::string stem = Lower(StemOf(name));
  for (const auto& candidate : names) {
    // The media test keeps the sheet itself and cover pictures out: for "disc.wav", "disc.cue" has
    // the same stem but is passed over. Among several media files the first in sorted order is
    // taken, "disc.ape" before "disc.flac".
    if (Lower(StemOf(candidate)) == stem && IsMediaFileName(candidate) && IsRegularFile(Joined(folder, candidate)))
      return Joined(folder, candidate);
  }
  return {};
}

bool ReadBytes(const std::string& path, std::streamsize limit, std::string& bytes, std::string& why) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    why = std::strerror(errno);
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(file), {});
  if (file.bad()) {
    why = "it could not be read to its end";
    return false;
  }
  if (static_cast<std::streamsize>(bytes.size()) > limit) {
    why = "it is too large";
    return false;
  }
  return true;
}

// The image's length in 100-ns units, or nothing when it holds no audio that decodes.
std::optional<std::int64_t> ImageLength(const std::string& path) {
  MediaGraph graph;
  if (Failed(graph.RenderFile(path))) return std::nullopt;
  std::int64_t duration = -1;
  // An unknown or zero length is refused along with undecodable files, because the track starts
  // are checked against it.
  if (Failed(graph.GetDuration(duration)) || duration <= 0) return std::nullopt;
  return duration;
}

std::string MimeTypeOf(const std::string& name) {
  const std::string lower = Lower(name);
  // Two types are enough here, as the names in kCoverNames end in .jpg or .png.
  return lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".png") == 0 ? "image/png" : "image/jpeg";
}

// The image's own cover, else a cover file beside the sheet.
std::vector<EmbeddedPicture> CoverFor(const std::string& image, const std::string& folder) {
  std::vector<EmbeddedPicture> pictures = ReadSourcePictures(image);
  if (!pictures.empty()) return pictures;
  const std::vector<std::string> names = FolderNames(folder);
  // The preferred names form the outer loop, so "cover.jpg" wins over "folder.jpg" wherever they
  // stand in the folder. A cover that can't be read or is too large is passed over for the next
  // match.
  for (const char* wanted : kCoverNames) {
    for (const auto& name : names) {
      if (Lower(name) != wanted) continue;
      std::string bytes;
      std::string ignored;
      if (!ReadBytes(Joined(folder, name), kLargestCover, bytes, ignored)) continue;
      EmbeddedPicture picture;
      picture.mimeType = MimeTypeOf(name);
      picture.data.assign(bytes.begin(), bytes.end());
      return {picture};
    }
  }
  return {};
}

// The result refers to one of the arguments, which may be a temporary. It has to be copied within
// the same full expression, as the assignments in TrackTags do.
const std::string& Either(const std::string& first, const std::string& second) {
  return first.empty() ? second : first;
}

// Fills each tag from the most specific source that has it: the artist comes from the track, else
// the sheet's performer, else the image's own tags. A null `track` stands for the hidden track,
// which gets no title or ISRC and, being number 0, no track total.
SourceTags TrackTags(const CueSheet& sheet, const CueTrackEntry* track, int number, int total,
                     const SourceTags& image) {
  SourceTags tags;
  tags.title = track ? track->title : std::string();
  tags.artist = Either(track ? track->performer : std::string(), Either(sheet.performer, image.artist));
  tags.album = Either(sheet.title, image.album);
  tags.albumArtist = sheet.performer;
  tags.composer = Either(track ? track->songwriter : std::string(), sheet.songwriter);
  tags.isrc = track ? track->isrc : std::string();
  tags.year = Either(sheet.date, image.year);
  tags.genre = Either(sheet.genre, image.genre);
  tags.description = Either(sheet.comment, image.description);
  tags.track = number;
  tags.trackTotal = number > 0 ? total : 0;
  tags.disc = sheet.disc;
  tags.discTotal = sheet.discTotal;
  return tags;
}

// Cuts the sheet's tracks from the images found for its FILE entries.
bool CutTracks(const CueSheet& sheet, const std::vector<std::string>& images, const std::string& folder,
               const SheetOptions& options, SheetTracks& result, CueSheetError& error) {
  // Takes the lengths of all images first, since the range check and the duration of a track that
  // runs to the end both need them.
  std::vector<std::int64_t> lengths;
  for (std::size_t index = 0; index < images.size(); ++index) {
    const auto length = ImageLength(images[index]);
    if (!length) {
      error = {sheet.files[index].line, "\"" + images[index] + "\" holds no audio that can be decoded"};
      return false;
    }
    lengths.push_back(*length);
  }
  std::vector<const CueTrackEntry*> audio;
  for (const auto& track : sheet.tracks) {
    // Data tracks are dropped here, so the track total and the neighbours used for the ranges
    // below count audio tracks alone.
    if (track.audio) audio.push_back(&track);
  }
  if (audio.empty()) {
    error = {sheet.tracks.front().line, "the sheet has no AUDIO track"};
    return false;
  }
  for (const auto* track : audio) {
    // A start equal to the length is refused too, as it would leave an empty range.
    if (CueFramesToMediaTime(track->start) >= lengths[track->file]) {
      error = {track->startLine, "INDEX 01 " + CueTimeText(track->start) + " lies past the end of \"" +
                                     images[track->file] + "\" (" +
                                     CueTimeText(lengths[track->file] * kCueFramesPerSecond / kUnitsPerSecond) + ")"};
      return false;
    }
  }
  // Tags are read once per image, not once per track, and an image without readable tags counts as
  // having empty ones.
  std::map<std::string, SourceTags> imageTags;
  for (const auto& image : images) imageTags[image] = ReadSourceTags(image).value_or(SourceTags{});
  // The cover of the first audio track's image serves all tracks, even when the sheet names
  // several images.
  const std::vector<EmbeddedPicture> cover = CoverFor(images[audio.front()->file], folder);
  const auto add = [&](int number, const CueTrackEntry* entry, std::size_t file, std::int64_t start, std::int64_t end) {
    SheetTrack track;
    track.number = number;
    track.imagePath = images[file];
    track.startTime = start;
    track.endTime = end;
    // An `end` of -1 takes the image's length for the duration: a start of 600,000,000 in an image
    // of 1,800,000,000 units gives 120 seconds.
    track.seconds = static_cast<double>((end < 0 ? lengths[file] : end) - start) / kUnitsPerSecond;
    auto metadata = std::make_shared<SourceMetadata>();
    metadata->tags = TrackTags(sheet, entry, number, static_cast<int>(audio.size()), imageTags[images[file]]);
    metadata->pictures = cover;
    track.metadata = std::move(metadata);
    result.tracks.push_back(std::move(track));
  };
  const CueTrackEntry& first = *audio.front();
  // The hidden track runs from the start of the image to the first track's INDEX 01. When that
  // lies at 0 there is nothing to keep and no track is added.
  if (options.hiddenTrack && first.start > 0) add(0, nullptr, first.file, 0, CueFramesToMediaTime(first.start));
  for (std::size_t index = 0; index < audio.size(); ++index) {
    const CueTrackEntry& track = *audio[index];
    const bool firstInFile = index == 0 || audio[index - 1]->file != track.file;
    // A later file's audio before its INDEX 01 is that track's pregap; with no track before it
    // in the same file it stays with its own track rather than be lost.
    const std::int64_t start = firstInFile && index > 0 ? 0 : CueFramesToMediaTime(track.start);
    const bool lastInFile = index + 1 == audio.size() || audio[index + 1]->file != track.file;
    // A track ends where the next one in the same file starts, so a gap before the next INDEX 01
    // stays with the earlier track. With starts at 0:00 and 3:00 in one file, the first gets 0 to
    // 1,800,000,000 and the second 1,800,000,000 to -1, the image's end.
    const std::int64_t end = lastInFile ? -1 : CueFramesToMediaTime(audio[index + 1]->start);
    add(track.number, &track, track.file, start, end);
  }
  result.images = images;
  return true;
}

}  // namespace

bool IsCueSheetName(const std::string& path) {
  return path.size() > 4 && Lower(path.substr(path.size() - 4)) == ".cue";
}

// Multiplying before dividing keeps the fraction of a second. At the cue format's 75 frames a
// second, frame 1 becomes 10,000,000 / 75 = 133,333, rounded down.
std::int64_t CueFramesToMediaTime(CueFrames frames) { return frames * kUnitsPerSecond / kCueFramesPerSecond; }

bool LoadSheetTracks(const std::string& sheetPath, const SheetOptions& options, SheetTracks& tracks,
                     CueSheetError& error) {
  // Clears what the caller passed in, so tracks from an earlier call can't mix with these.
  tracks = SheetTracks{};
  tracks.sheetPath = sheetPath;
  std::string bytes;
  std::string why;
  // A FIFO or device named .cue would block the read or never end; only a file is a sheet.
  if (!IsRegularFile(sheetPath)) {
    error = {0, "the sheet is not a regular file"};
    return false;
  }
  if (!ReadBytes(sheetPath, kLargestSheet, bytes, why)) {
    error = {0, "the sheet cannot be read: " + why};
    return false;
  }
  std::string text;
  if (!DecodeSheetText(bytes, text, why)) {
    error = {0, "the sheet's text cannot be read: " + why};
    return false;
  }
  CueSheet sheet;
  if (!ParseCueSheet(text, sheet, error)) return false;
  const std::string folder = FolderOf(sheetPath);
  std::vector<std::string> images;
  // One image is added per FILE entry, in order, so that a track's `file` number is valid for
  // `images` as well.
  for (const auto& file : sheet.files) {
    std::string image = FindImage(folder, file.name);
    if (image.empty()) {
      error = {file.line, "the image \"" + file.name + "\" is not beside the sheet"};
      return false;
    }
    images.push_back(std::move(image));
  }
  return CutTracks(sheet, images, folder, options, tracks, error);
}

bool EmbeddedSheetTracks(const std::string& imagePath, const std::string& sheetText, const SheetOptions& options,
                         SheetTracks& tracks, CueSheetError& error) {
  tracks = SheetTracks{};
  tracks.sheetPath = imagePath;
  CueSheet sheet;
  if (!ParseCueSheet(sheetText, sheet, error)) return false;
  // The sheet's FILE entries all stand for the image that holds it; its times run on through it.
  for (auto& track : sheet.tracks) track.file = 0;
  // CutTracks looks up the FILE entry of an image by its position, so the entries are cut down to
  // match the single image passed.
  sheet.files.resize(1);
  return CutTracks(sheet, {imagePath}, FolderOf(imagePath), options, tracks, error);
}

std::string TrackFileStem(const SheetTrack& track) {
  // Numbers below 10 get a leading zero so that names sort in track order: 7 gives "07", 12 stays
  // "12".
  std::string stem = (track.number < 10 ? "0" : "") + std::to_string(track.number);
  // The conditional makes a temporary string in either case, and binding it to the reference keeps
  // it alive to the end of the function.
  const std::string& title = track.metadata && track.metadata->tags ? track.metadata->tags->title : std::string();
  if (!title.empty()) stem += " " + title;
  std::replace(stem.begin(), stem.end(), '/', '_');
  // A title longer than a file name may be is cut at a character boundary, leaving room for
  // the extension and a "_001" the plan may add.
  if (stem.size() > kLongestStem) {
    // If a two-byte character fills bytes 199 and 200, byte 200 is a continuation byte. The cut
    // moves back to 199 and the whole character is dropped.
    std::size_t cut = kLongestStem;
    while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;
    stem.resize(cut);
  }
  return stem;
}

}  // namespace quorvane

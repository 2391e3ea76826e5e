/*
 * Translates finished English log text by recognising which known phrase it was built from.
 * KnownPhrases is the table; ShapeOf cuts each entry at its slots, and Shapes keeps the cut
 * entries in matching order. Translate takes the first shape that Match accepts, looks up the
 * translation of that phrase and fills its slots again, sending each part not marked as a path
 * through the same steps. Text that fits no phrase comes back unchanged. TranslatedLines does this
 * for each line on its own.
 */
#include "ui/progress/LogPhrases.h"

#include <QCoreApplication>
#include <algorithm>
#include <optional>

namespace quorvane {
namespace {

// A phrase cut at its slots: the text before the first slot, between the slots and after the
// last, and the number of each slot in turn.
struct PhraseShape {
  // The uncut phrase, which is the key for the translation lookup. It points at a literal from
  // KnownPhrases, so it stays valid for the whole run.
  const char* source = nullptr;
  // Holds one entry more than slots, with an empty string where a slot opens or closes the phrase,
  // so pieces[slot + 1] exists for each slot.
  std::vector<std::string> pieces;
  std::vector<int> slots;
  // Runs parallel to slots: the index is the place in the English phrase, not the number after the
  // percent sign.
  std::vector<bool> pathSlots;  // the part put in is a file's name: never translated
  // The bytes of all pieces together, which decide the order in which the phrases are tried.
  std::size_t fixedLength = 0;
};

// The phrases that begin with a file's name, unquoted; elsewhere a name stands in quotes.
bool NamesAFileFirst(const std::string& source) {
  // These must repeat the wording in KnownPhrases byte for byte, including the three spaces in
  // "To:   %1". An entry that differs loses its mark, and the file's name in it would then be
  // translated like any other part.
  static const char* const phrases[] = {"From: %1", "To:   %1", "Written as: %1", "%1 exists",
                                        "%1 is a source of this batch, so it was not replaced"};
  return std::find(std::begin(phrases), std::end(phrases), source) != std::end(phrases);
}

// Cuts a phrase in one pass. "Stopped at %1 of %2" gives the pieces "Stopped at ", " of " and "",
// the slots 1 and 2, and a fixed length of 11 + 4 + 0 = 15.
PhraseShape ShapeOf(const char* source) {
  PhraseShape shape;
  shape.source = source;
  std::string piece;
  for (const char* at = source; *at; ++at) {
    // Only one digit from 1 to 9 makes a slot; a percent sign before anything else stays ordinary
    // text. Looking one byte ahead stays inside the string, since a final percent sign is followed
    // by the terminator.
    if (at[0] == '%' && at[1] >= '1' && at[1] <= '9') {
      shape.pieces.push_back(piece);
      shape.slots.push_back(at[1] - '0');
      shape.fixedLength += piece.size();
      piece.clear();
      ++at;
    } else {
      piece += *at;
    }
  }
  // Pushed even when empty: MatchFrom reads the piece after the last slot to know how the text
  // must end.
  shape.pieces.push_back(piece);
  shape.fixedLength += piece.size();
  for (std::size_t slot = 0; slot < shape.slots.size(); ++slot) {
    // A slot counts as quoted only when the quote marks touch it on both sides. In INDEX 01 %1
    // lies past the end of "%2" (%3), that marks the second slot alone.
    const bool quoted = !shape.pieces[slot].empty() && shape.pieces[slot].back() == '"' &&
                        !shape.pieces[slot + 1].empty() && shape.pieces[slot + 1].front() == '"';
    shape.pathSlots.push_back(quoted || (slot == 0 && NamesAFileFirst(source)));
  }
  return shape;
}

// The phrases with the most fixed text first: where two match, the one that says more is meant
// ("Stopped at %1 of %2; the part converted is kept" is that phrase, not "Stopped at %1 of %2"
// with a long time).
const std::vector<PhraseShape>& Shapes() {
  // Built on the first call, and by one thread only even if several arrive together. It holds just
  // the English side; translations are looked up on each use, so a change of language needs no
  // rebuild.
  static const std::vector<PhraseShape> shapes = [] {
    std::vector<PhraseShape> made;
    for (const char* source : KnownPhrases()) made.push_back(ShapeOf(source));
    // "File 2 of 5, about 3 min left" fits both File phrases. The longer one has 22 fixed bytes
    // against 9 and is tried first; the shorter would take "5, about 3 min left" as its second
    // part. Phrases of equal length keep their table order.
    std::stable_sort(made.begin(), made.end(),
                     [](const PhraseShape& a, const PhraseShape& b) { return a.fixedLength > b.fixedLength; });
    return made;
  }();
  return shapes;
}

// Fills `parts` from `slot` on, each part at least one byte, trying the earliest place for the
// next piece first; true when the whole text is used.
bool MatchFrom(const std::string& text, std::size_t at, const PhraseShape& shape, std::size_t slot,
               std::vector<std::string>& parts) {
  if (slot == shape.slots.size()) return at == text.size();
  const std::string& next = shape.pieces[slot + 1];
  const bool last = slot + 1 == shape.slots.size();
  if (last) {
    // The last piece is compared with the end of the text rather than searched for, so "it can't
    // be opened (error (5))" yields "error (5)", inner bracket included. The size check comes
    // first because it demands a part of at least one byte and keeps the subtraction after it from
    // wrapping below zero.
    if (text.size() < at + 1 + next.size() || text.compare(text.size() - next.size(), next.size(), next) != 0)
      return false;
    parts[slot] = text.substr(at, text.size() - next.size() - at);
    return true;
  }
  for (std::size_t found = text.find(next, at + 1); found != std::string::npos; found = text.find(next, found + 1)) {
    parts[slot] = text.substr(at, found - at);
    // When the rest doesn't fit, the next occurrence is tried and overwrites the part. After a
    // false result `parts` may hold leftovers, so callers use it only when the result is true.
    if (MatchFrom(text, found + next.size(), shape, slot + 1, parts)) return true;
  }
  return false;
}

// Returns the parts in the order of the slots, or nullopt when the phrase doesn't fit the whole
// text. A phrase that opens with a slot has an empty first piece, which passes the prefix test for
// every text.
std::optional<std::vector<std::string>> Match(const std::string& text, const PhraseShape& shape) {
  if (text.compare(0, shape.pieces.front().size(), shape.pieces.front()) != 0) return std::nullopt;
  if (shape.slots.empty()) {
    // The prefix already fits, so equal sizes mean equal texts. The empty vector returned next
    // still counts as a match, unlike nullopt.
    if (text.size() != shape.pieces.front().size()) return std::nullopt;
    return std::vector<std::string>{};
  }
  std::vector<std::string> parts(shape.slots.size());
  if (!MatchFrom(text, shape.pieces.front().size(), shape, 0, parts)) return std::nullopt;
  return parts;
}

// Phrases hold phrases only a few deep; the bound keeps an odd text from recursing long.
constexpr int kDeepestPhrase = 4;

// Works from the outside in. "Stopped at 0:10 of 1:00; the part converted is kept" first fits "%1;
// the part converted is kept"; its part "Stopped at 0:10 of 1:00" then fits "Stopped at %1 of %2"
// one level deeper, and the two times fit nothing and stay as they are.
std::string Translate(const std::string& english, int depth) {
  // Depths 0 to 4 are translated; a part at depth 5 is put in as it stands.
  if (depth > kDeepestPhrase || english.empty()) return english;
  // The first fit decides, so the order from Shapes matters. "Skipped: a.wav exists" goes to
  // "Skipped: %1" with 9 fixed bytes before "%1 exists" with 7, which would have taken "Skipped:
  // a.wav" for the file's name.
  for (const PhraseShape& shape : Shapes()) {
    const auto parts = Match(english, shape);
    if (!parts) continue;
    // Qt hands back the source text when it has no translation, so the loop below then rebuilds
    // the English phrase around its parts.
    const std::string pattern = QCoreApplication::translate(kPhraseContext, shape.source).toStdString();
    // One pass over the translation, so a part holding "%2" is never filled in again.
    std::string said;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
      // The bound on at + 1 keeps a percent sign at the end of a translation from reading past it.
      // The string is UTF-8, where no byte of a longer character can pass for a percent sign or a
      // digit.
      if (pattern[at] == '%' && at + 1 < pattern.size() && pattern[at + 1] >= '1' && pattern[at + 1] <= '9') {
        const int number = pattern[at + 1] - '0';
        // Slots are found by number, so a translation may put them in another order, repeat one or
        // drop one. The place found here, not the number, is the index into the parts and the path
        // marks.
        const auto slot = std::find(shape.slots.begin(), shape.slots.end(), number);
        if (slot != shape.slots.end()) {
          const auto index = static_cast<std::size_t>(slot - shape.slots.begin());
          // A file's name is shown as it is, even one that reads like a phrase.
          said += shape.pathSlots[index] ? (*parts)[index] : Translate((*parts)[index], depth + 1);
          // Steps over the digit, while the loop's own step moves past the percent sign. A number
          // the English phrase doesn't have skips this block and is copied out as text.
          ++at;
          continue;
        }
      }
      said += pattern[at];
    }
    return said;
  }
  // Names, numbers and system messages that fit no phrase end up here and stay in their own words.
  return english;
}

}  // namespace

// The table behind both matching and lookup, so an entry must equal the text that is logged, down
// to spaces and punctuation. A message that differs from its entry is left in English or falls to
// a looser phrase. Shapes reads the table once, and the order of entries matters only between
// phrases with equally long fixed text.
const std::vector<const char*>& KnownPhrases() {
  // QT_TRANSLATE_NOOP only marks a literal for the translation tools and leaves it unchanged at
  // run time. Its context must be the one kPhraseContext holds, or the lookup finds nothing.
  // Singular and plural are separate entries, as with "%1 day %2" and "%1 days %2", because a
  // count arrives as plain text inside the finished message.
  static const std::vector<const char*> phrases{
      QT_TRANSLATE_NOOP("LogPhrases", "it is a playlist, not a media file"),
      QT_TRANSLATE_NOOP("LogPhrases", "there is no such audio stream"),
      QT_TRANSLATE_NOOP("LogPhrases", "the conversion has no source"),
      QT_TRANSLATE_NOOP("LogPhrases", "the source can't report its position"),
      QT_TRANSLATE_NOOP("LogPhrases", "reading the source failed: %1"),
      QT_TRANSLATE_NOOP("LogPhrases", "the conversion could not run to its end"),
      QT_TRANSLATE_NOOP("LogPhrases", "no audio could be decoded from it"),
      QT_TRANSLATE_NOOP("LogPhrases", "no audio could be decoded from it: %1"),
      QT_TRANSLATE_NOOP("LogPhrases", "the source ended at %1 of the %2 it declares"),
      QT_TRANSLATE_NOOP("LogPhrases", "the decoder skipped %1 damaged block of the source (%2)"),
      QT_TRANSLATE_NOOP("LogPhrases", "the decoder skipped %1 damaged blocks of the source (%2)"),
      QT_TRANSLATE_NOOP("LogPhrases", "the source's length is unknown, so no part of it can be chosen"),
      QT_TRANSLATE_NOOP("LogPhrases", "the chosen range is empty"),
      QT_TRANSLATE_NOOP("LogPhrases", "the chosen range can't be set on the source"),
      QT_TRANSLATE_NOOP("LogPhrases", "the start %1 is not before the end of the source (%2)"),
      QT_TRANSLATE_NOOP("LogPhrases", "the end %1 lies past the end of the source (%2)"),
      QT_TRANSLATE_NOOP("LogPhrases", "it cannot be opened: %1"),
      QT_TRANSLATE_NOOP("LogPhrases", "it is not a regular file (%1)"),
      QT_TRANSLATE_NOOP("LogPhrases", "a FIFO"),
      QT_TRANSLATE_NOOP("LogPhrases", "a character device"),
      QT_TRANSLATE_NOOP("LogPhrases", "a block device"),
      QT_TRANSLATE_NOOP("LogPhrases", "a folder"),
      QT_TRANSLATE_NOOP("LogPhrases", "a socket"),
      QT_TRANSLATE_NOOP("LogPhrases", "of an unknown type"),
      QT_TRANSLATE_NOOP("LogPhrases", "it is larger than %1 bytes"),
      QT_TRANSLATE_NOOP("LogPhrases", "no task writes this output format"),
      QT_TRANSLATE_NOOP("LogPhrases", "its tags could not be read, so the output has none"),
      QT_TRANSLATE_NOOP("LogPhrases", "writing the loudness tags into \"%1\" failed"),
      QT_TRANSLATE_NOOP("LogPhrases", "writing the tags into \"%1\" failed"),
      QT_TRANSLATE_NOOP("LogPhrases", "stopped before the end; the existing file was kept as it was"),
      QT_TRANSLATE_NOOP("LogPhrases", "WMA outputs can't be normalised"),
      QT_TRANSLATE_NOOP("LogPhrases", "gain %1 dB toward %2, held so the true peak stays at -1 dBTP"),
      QT_TRANSLATE_NOOP("LogPhrases", "normalised to %1: gain %2 dB"),
      QT_TRANSLATE_NOOP("LogPhrases", "not a media file FFmpeg recognises"),
      QT_TRANSLATE_NOOP("LogPhrases", "it has no audio stream that can be decoded"),
      QT_TRANSLATE_NOOP("LogPhrases", "opening it failed: %1"),
      QT_TRANSLATE_NOOP("LogPhrases", "the audio's sample rate of %1 Hz is outside %2..%3 Hz"),
      QT_TRANSLATE_NOOP("LogPhrases", "the audio declares no channels"),
      QT_TRANSLATE_NOOP("LogPhrases", "the audio has %1 channels, more than the output carries (%2)"),
      QT_TRANSLATE_NOOP("LogPhrases", "the audio has %1 channels, more than can be converted (%2)"),
      QT_TRANSLATE_NOOP("LogPhrases", "the audio's %1 channels have no known places to mix them into %2 channels"),
      QT_TRANSLATE_NOOP("LogPhrases", "downmixed %1 to mono"),
      QT_TRANSLATE_NOOP("LogPhrases", "downmixed %1 to stereo"),
      QT_TRANSLATE_NOOP("LogPhrases", "downmixed %1 to %2 channels"),
      QT_TRANSLATE_NOOP("LogPhrases", "%1 channels"),
      QT_TRANSLATE_NOOP("LogPhrases", "the file does not exist"),
      QT_TRANSLATE_NOOP("LogPhrases", "the file can't be opened"),
      QT_TRANSLATE_NOOP("LogPhrases", "its audio can't be converted"),
      QT_TRANSLATE_NOOP("LogPhrases", "reading the file failed"),
      QT_TRANSLATE_NOOP("LogPhrases", "the output could not be written"),
      QT_TRANSLATE_NOOP("LogPhrases", "there was not enough memory"),
      QT_TRANSLATE_NOOP("LogPhrases", "this is not supported"),
      QT_TRANSLATE_NOOP("LogPhrases", "it was stopped"),
      QT_TRANSLATE_NOOP("LogPhrases", "an internal step of the conversion failed"),
      QT_TRANSLATE_NOOP("LogPhrases", "it can't be opened (%1)"),
      QT_TRANSLATE_NOOP("LogPhrases", "its streams can't be read (%1)"),
      QT_TRANSLATE_NOOP("LogPhrases", "it holds no audio stream"),
      QT_TRANSLATE_NOOP("LogPhrases", "there was not enough memory to check it"),
      QT_TRANSLATE_NOOP("LogPhrases", "its audio can't be decoded (%1)"),
      QT_TRANSLATE_NOOP("LogPhrases", "a frame of it does not decode (%1)"),
      QT_TRANSLATE_NOOP("LogPhrases", "it can't be read to its end (%1)"),
      QT_TRANSLATE_NOOP("LogPhrases", "its last frame does not decode (%1)"),
      QT_TRANSLATE_NOOP("LogPhrases", "it holds no sample"),
      QT_TRANSLATE_NOOP("LogPhrases", "%1; the part written was removed, since %2"),
      QT_TRANSLATE_NOOP("LogPhrases", "no ASF writer"),
      QT_TRANSLATE_NOOP("LogPhrases", "no ASF writer or profile manager"),
      QT_TRANSLATE_NOOP("LogPhrases", "no audio stream"),
      QT_TRANSLATE_NOOP("LogPhrases", "the profile has no audio"),
      QT_TRANSLATE_NOOP("LogPhrases", "the loudness meter can't read this audio"),
      QT_TRANSLATE_NOOP("LogPhrases", "the loudness meter can't take this audio"),
      QT_TRANSLATE_NOOP("LogPhrases", "writing the file failed: %1"),
      QT_TRANSLATE_NOOP("LogPhrases", "the batch was cancelled"),
      QT_TRANSLATE_NOOP("LogPhrases", "cannot write \"%1\": %2"),
      QT_TRANSLATE_NOOP("LogPhrases", "cannot write \"%1\" (renaming without replacing: %2; linking: %3): %4"),
      QT_TRANSLATE_NOOP("LogPhrases", "cannot write into the folder \"%1\": %2"),
      QT_TRANSLATE_NOOP("LogPhrases", "cannot create a file in the folder \"%1\": %2"),
      QT_TRANSLATE_NOOP("LogPhrases", "cannot finish \"%1\": %2"),
      QT_TRANSLATE_NOOP("LogPhrases", "cannot save \"%1\": %2"),
      QT_TRANSLATE_NOOP("LogPhrases", "Stopped at %1 of %2"),
      QT_TRANSLATE_NOOP("LogPhrases", "Stopped before the end"),
      QT_TRANSLATE_NOOP("LogPhrases", "%1; the existing file was kept as it was"),
      QT_TRANSLATE_NOOP("LogPhrases", "%1; the part converted is kept"),
      QT_TRANSLATE_NOOP("LogPhrases", "%1; nothing was converted"),
      QT_TRANSLATE_NOOP("LogPhrases", "%1 exists"),
      QT_TRANSLATE_NOOP("LogPhrases", "%1 is a source of this batch, so it was not replaced"),
      QT_TRANSLATE_NOOP("LogPhrases", "published without album gain: not every track of its album was converted"),
      QT_TRANSLATE_NOOP("LogPhrases", "the %1 output takes at most %2 channels, not %3"),
      QT_TRANSLATE_NOOP("LogPhrases", "this FFmpeg has no %1 encoder"),
      QT_TRANSLATE_NOOP("LogPhrases", "the %1 container can't be made: %2"),
      QT_TRANSLATE_NOOP("LogPhrases", "the %1 output has no encoder settings"),
      QT_TRANSLATE_NOOP("LogPhrases", "the %1 encoder refused %2 Hz audio in the channel layout %3: %4"),
      QT_TRANSLATE_NOOP("LogPhrases", "the %1 stream can't be described: %2"),
      QT_TRANSLATE_NOOP("LogPhrases", "the audio can't be converted for the encoder: %1"),
      QT_TRANSLATE_NOOP("LogPhrases", "the %1 header can't be written: %2"),
      QT_TRANSLATE_NOOP("LogPhrases", "converting the audio failed: %1"),
      QT_TRANSLATE_NOOP("LogPhrases", "the %1 encoder failed: %2"),
      QT_TRANSLATE_NOOP("LogPhrases", "writing the %1 file failed: %2"),
      QT_TRANSLATE_NOOP("LogPhrases", "ending the %1 file failed: %2"),
      QT_TRANSLATE_NOOP("LogPhrases", "the audio is longer than a WAV file without room for 64-bit sizes can hold"),
      QT_TRANSLATE_NOOP("LogPhrases", "the %1 encoder takes at most %2 channels, not %3"),
      QT_TRANSLATE_NOOP("LogPhrases", "the output was written"),
      QT_TRANSLATE_NOOP("LogPhrases", "the output file could not be made"),
      QT_TRANSLATE_NOOP("LogPhrases", "writing the file failed"),
      QT_TRANSLATE_NOOP("LogPhrases", "moving to a place in the file failed"),
      QT_TRANSLATE_NOOP("LogPhrases", "finishing the file failed"),
      QT_TRANSLATE_NOOP("LogPhrases", "the output format does not take this audio"),
      QT_TRANSLATE_NOOP("LogPhrases", "the encoder could not be set up"),
      QT_TRANSLATE_NOOP("LogPhrases", "there was no memory left for the encoded audio"),
      QT_TRANSLATE_NOOP("LogPhrases", "encoding the audio failed"),
      QT_TRANSLATE_NOOP("LogPhrases", "the encoder could not finish the audio"),
      QT_TRANSLATE_NOOP("LogPhrases", "the writer failed"),
      QT_TRANSLATE_NOOP("LogPhrases", "From: %1"),
      QT_TRANSLATE_NOOP("LogPhrases", "To:   %1"),
      QT_TRANSLATE_NOOP("LogPhrases", "Written as: %1"),
      QT_TRANSLATE_NOOP("LogPhrases", "Converting (%1/%2) ..."),
      QT_TRANSLATE_NOOP("LogPhrases", "Converting complete!"),
      QT_TRANSLATE_NOOP("LogPhrases", "Converting failed! (Unknown reason!)"),
      QT_TRANSLATE_NOOP("LogPhrases", "Skipped: %1"),
      QT_TRANSLATE_NOOP("LogPhrases", "Left out"),
      QT_TRANSLATE_NOOP("LogPhrases", "Warning: %1"),
      QT_TRANSLATE_NOOP("LogPhrases", "Conversion finished: Completed:%1, Failed:%2."),
      QT_TRANSLATE_NOOP("LogPhrases", "Stopped: %1, skipped: %2, left out: %3, with warnings: %4."),
      QT_TRANSLATE_NOOP("LogPhrases", "File %1 of %2"),
      QT_TRANSLATE_NOOP("LogPhrases", "File %1 of %2, about %3 left"),
      QT_TRANSLATE_NOOP("LogPhrases", "line %1: %2"),
      QT_TRANSLATE_NOOP("LogPhrases", "the sheet has no TRACK"),
      QT_TRANSLATE_NOOP("LogPhrases", "FILE names no file"),
      QT_TRANSLATE_NOOP("LogPhrases", "TRACK comes before any FILE"),
      QT_TRANSLATE_NOOP("LogPhrases", "TRACK needs a number from 1 to 99"),
      QT_TRANSLATE_NOOP("LogPhrases", "INDEX comes outside a TRACK"),
      QT_TRANSLATE_NOOP("LogPhrases", "INDEX needs a number from 0 to 99 and a time"),
      QT_TRANSLATE_NOOP("LogPhrases", "\"%1\" is not a time of minutes:seconds:frames (75 frames a second)"),
      QT_TRANSLATE_NOOP("LogPhrases", "INDEX %1 %2 comes before the time above it (%3)"),
      QT_TRANSLATE_NOOP("LogPhrases", "TRACK %1 has no INDEX 01"),
      QT_TRANSLATE_NOOP("LogPhrases", "it could not be read to its end"),
      QT_TRANSLATE_NOOP("LogPhrases", "it is too large"),
      QT_TRANSLATE_NOOP("LogPhrases", "\"%1\" holds no audio that can be decoded"),
      QT_TRANSLATE_NOOP("LogPhrases", "the sheet has no AUDIO track"),
      QT_TRANSLATE_NOOP("LogPhrases", "INDEX 01 %1 lies past the end of \"%2\" (%3)"),
      QT_TRANSLATE_NOOP("LogPhrases", "the sheet is not a regular file"),
      QT_TRANSLATE_NOOP("LogPhrases", "the sheet cannot be read: %1"),
      QT_TRANSLATE_NOOP("LogPhrases", "the sheet's text cannot be read: %1"),
      QT_TRANSLATE_NOOP("LogPhrases", "the image \"%1\" is not beside the sheet"),
      QT_TRANSLATE_NOOP("LogPhrases", "the encoding %1 cannot be converted"),
      QT_TRANSLATE_NOOP("LogPhrases", "the text is not valid %1 (%2)"),
      QT_TRANSLATE_NOOP("LogPhrases", "the text after its UTF-8 byte-order mark is not valid UTF-8"),
      QT_TRANSLATE_NOOP("LogPhrases", "its text encoding could not be examined"),
      QT_TRANSLATE_NOOP("LogPhrases", "its text encoding is not one that can be recognised"),
      QT_TRANSLATE_NOOP("LogPhrases", "%1 day %2"),
      QT_TRANSLATE_NOOP("LogPhrases", "%1 days %2"),
  };
  return phrases;
}

// Treats the whole text as one phrase, line breaks included, and returns it unchanged when none
// fits. Text of several lines belongs in TranslatedLines.
std::string TranslatedPhrase(const std::string& english) { return Translate(english, 0); }

// Splits first because a slot can swallow a line break: taken whole, "From: a" and "To:   b" on
// two lines would fit "From: %1", and the second line would be kept as part of the file's name.
std::string TranslatedLines(const std::string& english) {
  std::string said;
  std::size_t begin = 0;
  while (begin < english.size()) {
    std::size_t end = english.find('\n', begin);
    // A last line without a line break runs to the end of the text.
    if (end == std::string::npos) end = english.size();
    said += Translate(english.substr(begin, end - begin), 0);
    // The break is put back only where there was one, so empty lines and a missing final break
    // come out as they went in.
    if (end < english.size()) said += '\n';
    // After a last line without a break this is size + 1, which still ends the loop; after a final
    // break it is size, so no extra empty line is added.
    begin = end + 1;
  }
  return said;
}

}  // namespace quorvane

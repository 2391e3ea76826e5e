#pragma once
#include <string>
#include <vector>

namespace quorvane {

// The batch's reasons, warnings and notes, a cue sheet's faults and spans of days, in the
// window's language. The engine words them in English, each from a fixed phrase with names,
// times, numbers and other phrases put in; the phrase is recognised here and given in
// translation, the parts put in translated in turn where they are phrases themselves. A text
// that is no known phrase (a library's own words) is given as it is. Without a translation
// loaded, every text comes back unchanged.
std::string TranslatedPhrase(const std::string& english);

// Each line of a text of the log's own lines ("From: ...", the outcomes, the batch's counts)
// given as TranslatedPhrase gives it.
std::string TranslatedLines(const std::string& english);

// Every phrase recognised, with `%1`, `%2`... where parts are put in.
const std::vector<const char*>& KnownPhrases();

// The context the phrases are translated in.
inline constexpr const char* kPhraseContext = "LogPhrases";

}  // namespace quorvane

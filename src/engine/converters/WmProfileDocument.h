#pragma once
#include <memory>
#include <string_view>

#include "engine/converters/WmProfile.h"

namespace quorvane {

// Reads a profile document in the Windows Media profile XML format: a <profile> element
// with one <streamconfig> per stream, whose media type gives the audio format
// (<waveformatex>) or the video format (<videoinfoheader>, <bitmapinfoheader>,
// <videomediaprops>). Fails with E_INVALIDARG on a document that describes no usable profile.
HRESULT LoadProfileByData(std::string_view document, std::shared_ptr<WmProfile>& profile);

}  // namespace quorvane

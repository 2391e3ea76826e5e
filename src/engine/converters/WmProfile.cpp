/*
 * Looks up and removes a profile's streams by stream number, answering an unknown number with
 * E_INVALIDARG and no change.
 */
#include "engine/converters/WmProfile.h"

#include <algorithm>

#include "engine/converters/WmConstants.h"

namespace quorvane {

WmProfile::WmProfile(std::string name, std::uint32_t version, std::vector<WmStreamConfig> streams)
    : name_(std::move(name)), version_(version), streams_(std::move(streams)) {}

HRESULT WmProfile::GetStreamByNumber(std::uint16_t streamNumber, WmStreamConfig& config) const {
  const auto found = std::find_if(streams_.begin(), streams_.end(),
                                  [streamNumber](const auto& stream) { return stream.streamNumber == streamNumber; });
  if (found == streams_.end()) return E_INVALIDARG;
  // The caller gets a copy, so editing it leaves the profile as it was.
  config = *found;
  return S_OK;
}

HRESULT WmProfile::RemoveStream(std::uint16_t streamNumber) {
  const auto found = std::find_if(streams_.begin(), streams_.end(),
                                  [streamNumber](const auto& stream) { return stream.streamNumber == streamNumber; });
  if (found == streams_.end()) return E_INVALIDARG;
  // The other streams keep their numbers: removing 1 from 1 and 2 leaves 2.
  streams_.erase(found);
  return S_OK;
}

}  // namespace quorvane

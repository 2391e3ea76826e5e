#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/converters/WmConstants.h"
#include "engine/converters/WmProfile.h"

namespace quorvane {

// Loads Windows Media profiles: a system profile of a version by its index, a profile
// document compiled into the program by name and type, or every system profile in turn for
// a list (OnProfile sees each). Failures are reported on standard output and returned.
class WmProfileManager {
 public:
  virtual ~WmProfileManager() = default;

  // The index is compared unsigned, so a negative index counts as too large.
  HRESULT LoadSystemProfile(std::int32_t index, std::uint32_t version, std::shared_ptr<WmProfile>* profile);
  // A document larger than 307200 bytes is not read: the result is success with no profile.
  HRESULT LoadProfileFromResource(const std::string& name, const std::string& type,
                                  std::shared_ptr<WmProfile>* profile);
  HRESULT EnumerateSystemProfiles(std::uint32_t version);

  // Called for each profile of an enumeration; false ends it.
  virtual bool OnProfile(const WmProfile& profile);

 private:
  static HRESULT SetSystemProfileVersion(std::uint32_t version);
};

}  // namespace quorvane

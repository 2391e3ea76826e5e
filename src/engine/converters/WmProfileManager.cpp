/*
 * Hands out profiles from two sources: the built-in system table, by index, and compiled-in
 * documents, which are parsed on request. Both loaders clear the caller's pointer before doing
 * anything that can fail, so an old profile never survives a failed load. The system paths check
 * the version first and read the table only when it is accepted.
 */
#include "engine/converters/WmProfileManager.h"

#include <cstdio>

#include "engine/converters/BuiltInProfiles.h"
#include "engine/converters/WmProfileDocument.h"
#include "engine/converters/WmSystemProfiles.h"

namespace quorvane {
namespace {
// The limit is inclusive: a document of exactly this size is still read.
constexpr std::size_t kMaxProfileDocumentBytes = 307200;
}

HRESULT WmProfileManager::SetSystemProfileVersion(std::uint32_t version) {
  // The program carries the system profiles of version 8.0 only.
  const HRESULT result = version == WMT_VER_8_0 ? S_OK : E_INVALIDARG;
  if (Failed(result))
    std::fprintf(stderr, "Failed to set system profile version!  hr=0x%x\n", static_cast<unsigned>(result));
  return result;
}

HRESULT WmProfileManager::LoadSystemProfile(std::int32_t index, std::uint32_t version,
                                            std::shared_ptr<WmProfile>* profile) {
  if (!profile) return E_POINTER;
  profile->reset();
  if (const HRESULT result = SetSystemProfileVersion(version); Failed(result)) return result;
  // The cast lets one comparison cover both ends: -1 becomes 4,294,967,295, which is past the
  // table.
  if (static_cast<std::uint32_t>(index) >= SystemProfileCount()) {
    // A diagnostic, never on the standard output that scripts read.
    std::fprintf(stderr, "Invalid profile: %d\n", index);
    return E_INVALIDARG;
  }
  *profile = std::make_shared<WmProfile>(SystemProfile(static_cast<std::uint32_t>(index)));
  return S_OK;
}

HRESULT WmProfileManager::LoadProfileFromResource(const std::string& name, const std::string& type,
                                                  std::shared_ptr<WmProfile>* profile) {
  if (!profile) return E_POINTER;
  profile->reset();
  const auto document = FindProfileResource(name, type);
  if (!document) return E_INVALIDARG;
  // Callers have to test the pointer as well as the result.
  if (document->size() > kMaxProfileDocumentBytes) return S_OK;
  return LoadProfileByData(*document, *profile);
}

HRESULT WmProfileManager::EnumerateSystemProfiles(std::uint32_t version) {
  if (const HRESULT result = SetSystemProfileVersion(version); Failed(result)) return result;
  const std::uint32_t count = SystemProfileCount();
  for (std::uint32_t index = 0; index < count; ++index) {
    // Stopping early is not an error; the result is still S_OK.
    if (!OnProfile(SystemProfile(index))) break;
  }
  return S_OK;
}

// Goes on to the next profile unless a subclass overrides this.
bool WmProfileManager::OnProfile(const WmProfile&) { return true; }

}  // namespace quorvane

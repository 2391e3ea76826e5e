#pragma once
#include <optional>
#include <string_view>

namespace quorvane {

// The profile documents compiled into the program, found by name and type, as resources
// are. "PROFILE_AV9" of type "TXT" is the profile WMA output falls back to.
std::optional<std::string_view> FindProfileResource(std::string_view name, std::string_view type);

}  // namespace quorvane

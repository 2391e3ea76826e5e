#pragma once
#include <cstdint>

#include "engine/converters/WmProfile.h"

namespace quorvane {

// The system profiles of version 8.0, in their fixed order.
std::uint32_t SystemProfileCount();
// index must be below SystemProfileCount().
WmProfile SystemProfile(std::uint32_t index);

}  // namespace quorvane

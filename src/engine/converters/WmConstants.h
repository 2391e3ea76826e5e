#pragma once
#include <cstdint>

#include "media/HResult.h"

namespace quorvane {

// The system profile version this program uses everywhere.
constexpr std::uint32_t WMT_VER_8_0 = 0x00080000;

constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
// A writer asked to change its setup while it is writing a file.
constexpr HRESULT VFW_E_WRONG_STATE = static_cast<HRESULT>(0x80040227u);

}  // namespace quorvane

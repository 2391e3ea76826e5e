#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane::cli {

// Text made safe as one component of a path, whatever it holds: "/", C0 controls, DEL and
// UTF-8 C1 controls become "_"; a leading "." becomes "_", so the result is never ".", ".."
// or a hidden name (the hidden temporaries of outputs among them); it is cut to at most
// `maxBytes` bytes, never inside a UTF-8 character. Empty text stays empty.
std::string SafePathComponent(std::string_view text, std::size_t maxBytes);

}  // namespace quorvane::cli

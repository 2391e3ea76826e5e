#pragma once

namespace quorvane {

// The main window is the program's frame, not a dialog that waits for an answer: screen
// readers are told so. Installed once, before the window is shown.
void InstallFrameAccessibility();

}  // namespace quorvane

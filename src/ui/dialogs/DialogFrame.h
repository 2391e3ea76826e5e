#pragma once

class QDialog;

namespace quorvane {

// Gives a dialog a title bar with its close button only: a dialog is neither minimised nor
// maximised. The window manager reads these flags from the Motif hints Qt sets.
void UseDialogFrame(QDialog& dialog);

}  // namespace quorvane

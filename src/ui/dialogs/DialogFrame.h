#pragma once

class QDialog;

namespace quorvane {

// Gives a dialog a title bar with its close button only: a dialog is neither minimised nor
// maximised. The window manager reads these flags from the Motif hints Qt sets.
// It also keeps the dialog wide enough for its whole title, so the title is set first.
void UseDialogFrame(QDialog& dialog);

}  // namespace quorvane

#pragma once
// The font dialog that picks the replacement of a font this computer lacks.

// Installs the dialog as the chooser the missing-font check runs.
void installReplaceFontDialog();

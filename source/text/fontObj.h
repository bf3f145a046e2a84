#pragma once
// Fonts of text objects and the font table of a document.
#include "model/PendingObject.h"

// A text font.
class fontObj : public PendingObject<fontObj, "fontObj", 218> {
};

// The document's table of fonts.
class fontTable : public PendingObject<fontTable, "fontTable", 266> {
};

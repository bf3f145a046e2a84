#pragma once
// A library item in its stream form, as toolbar buttons and other records
// that point at a library object store it.
#include "library/libraryManager.h"

class baseIOStream;

// The stream version from which a library item carries two numbers.
constexpr int32_t kLibraryItemTwoNumbersVersion = 1344;

// Reads one item: from stream version 1344 its two numbers (before it one,
// the second then being 0), then its database path. The second number names
// the object in its database. Throws the stream's exception on damaged data.
LibraryItemData readLibraryItemData(baseIOStream& stream);
// Writes an item in the form readLibraryItemData reads at the stream's
// version.
void writeLibraryItemData(baseIOStream& stream, const LibraryItemData& item);

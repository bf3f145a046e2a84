#pragma once
// The library paths that the numeric type codes of old electrical items
// stand for, and the library elements those paths name.
#include <cstdint>
#include <memory>
#include <string>

class libSymbolElement;

// The path of an old type code; empty for a code the table does not hold,
// negative ones included.
std::string legacyElectricalPath(int32_t index);

// The name of the core library's electrical item that stands in for an item
// of the old compatibility library (by its path, with or without the
// compatibility library's name); empty for a path it has none for.
std::string coreElectricalStandIn(const std::string& path);

// The library element a path names in the open libraries: the path without
// the old compatibility library's name; when no library holds that, the
// core library's stand-in for it. Empty when nothing is found (with report,
// the user is told which path); also when the libraries are not open.
std::shared_ptr<libSymbolElement> findLegacyLibraryElement(const std::string& path, bool report);

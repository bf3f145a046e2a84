#pragma once
// A library item turned into a moulding for trim.
#include <memory>

class lobject;
class moldingObject;

// A moulding of the library item's object: a copy of a moulding, or a
// moulding of a moulding profile's cross-section; null for anything else.
std::unique_ptr<moldingObject> moldingFromLibraryElement(const lobject* object);

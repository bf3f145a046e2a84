#pragma once
// The object factory: the one fixed table from the 16-bit object type numbers
// to the classes of plan objects. A class that is not in it cannot be read as
// a tagged object.
#include <cstdint>

class Document;
class lobject;

// A new, empty object of the class of the type number, owned by the caller and
// attached to no plan, ready to read its data; null only when there is no
// memory for it. A number without a class throws the stream error kBadData
// (after a line on the debugger output), and so does a class that needs a
// document when document is null (after a failed check).
lobject* createObject(int16_t type, Document* document);

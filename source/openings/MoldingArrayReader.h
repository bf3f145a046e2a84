#pragma once
// The molding lists stored in object records.
#include "document/SparsePtrArray.h"

class baseIOStream;
class moldingObject;

// Reads a molding array into the given (empty) array: from the sparse-array
// version on, the slot count and per slot a presence byte and the tagged
// molding; before it, the older list: a count and that many tagged moldings,
// put in slots 0, 1, ... A count beyond what the record can hold throws the
// stream's bad-data error before anything is allocated; objects of another
// class are reported and left out.
void readMoldingArray(baseIOStream& stream, SparsePtrArray<moldingObject*>& array);

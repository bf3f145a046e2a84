#pragma once
// The member objects (moldings) of cabinets in older files.
#include "document/SparsePtrArray.h"

class baseIOStream;
class lobject;
class moldingObject;
template <class T>
class legacy_objList;

// Reads the molding list that files before version 1210 keep in place of
// the member array and moves its moldings into the array at their slot
// indexes, each molding reading its own data in the stream's version. A list
// that cannot be read whole leaves the array as it was and throws.
void readLegacyMemberList(baseIOStream& stream, SparsePtrArray<lobject*>& members);
// Moves the moldings of an old list into the array at their slot indexes;
// the list keeps none.
void takeLegacyMoldings(legacy_objList<moldingObject>& list, SparsePtrArray<lobject*>& members);

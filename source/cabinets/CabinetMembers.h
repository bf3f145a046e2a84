#pragma once
// The member objects (moldings) of cabinets in older files.
#include "document/SparsePtrArray.h"

class baseIOStream;
class lobject;

// Reads the molding list that files before version 1210 keep in place of
// the member array and moves its moldings into the array at their slot
// indexes. On streams without record lengths a list that holds moldings is
// refused as bad data while moldings cannot read their own data: reading
// nothing there would misread everything after them.
void readLegacyMemberList(baseIOStream& stream, SparsePtrArray<lobject*>& members);

#pragma once
// The moldings a plan object keeps along its edges, read and replaced alike
// for every kind of owner: rooms keep theirs in their room parameters,
// cabinets and box-shaped library objects among their member objects,
// extrusions in their molding part. The molding page and the tests reach
// every owner through these calls.
#include <memory>

template <class P>
class SparsePtrArray;
class lobject;
class moldingObject;

// Whether the object is of a class that keeps a molding list.
bool isMoldingOwner(const lobject& object);

// A copy of the object's molding list (every molding cloned, empty slots
// kept); null when the object keeps no list: it is no molding owner, or a
// cabinet without moldings.
std::unique_ptr<SparsePtrArray<moldingObject*>> copyMoldingsOf(const lobject& object);

// The object's list and its moldings are deleted and a clone of the given
// list is kept (the caller keeps the list it passed). Null leaves the
// object without a list; so does an empty list for a cabinet. A room always
// keeps its three kinds (base, chair rail, crown) and refills them when they
// are missing. False, changing nothing, for an object that keeps no
// moldings.
bool setMoldingsOf(lobject& object, const SparsePtrArray<moldingObject*>* list);

#pragma once
// The ends of the arrows an object carries (a line's, an open or closed
// polyline's and those of its edges), each with the object that answers for
// it: copies and pastes re-point or drop them.
#include <functional>

class lobject;
class RelativeReference;
class RelativeReferenceOwner;

using ArrowEndVisit = std::function<void(RelativeReference& end, RelativeReferenceOwner& holder)>;

// Calls the visit for both ends of every arrow record the object holds; an
// object without arrow records is never visited.
void forEachArrowEnd(lobject& object, const ArrowEndVisit& visit);

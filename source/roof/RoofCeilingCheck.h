#pragma once
// Before roofs are built, ceiling rooms (type 200) boxed in by rooms with
// higher ceilings take the ceiling they share the most wall with, for the
// length of the build.
#include <cstdint>
#include <utility>
#include <vector>

class Document;
class room;

// Status of the ceiling check.
constexpr int32_t kCeilingCheckNone = 0;    // no room qualified
constexpr int32_t kCeilingCheckKept = 1;    // rooms qualified, none raised
constexpr int32_t kCeilingCheckRaised = 2;  // a ceiling was raised: rebuild the rooms, check again

// The height shared most, from (height, shared length) pairs in the order
// met: lengths of one height add up in the first slot of that height (at
// most ten heights; more are not counted), equal totals keep the first;
// false when no height shares 1.0 or more.
bool pickSharedCeiling(const std::vector<std::pair<double, double>>& shared, double& height);

// A ceiling room whose neighbours across its walls all have higher
// ceilings takes the one it shares the most wall with, and so do the rooms
// of its plan whose label points lie inside it (their own ceilings kept to
// be given back): kCeilingCheckRaised. A neighbour without a type, one
// that keeps its own ceiling, or one not above the room: kCeilingCheckNone;
// less than 1.0 of shared wall: kCeilingCheckKept.
int32_t matchCeilingToNeighbours(room& r);

// Every super room checked; the largest status of those with a positive
// area.
int32_t matchRoomCeilings(Document& document);

// The ceilings raised by the checks are given back.
void restoreRaisedCeilings(Document& document);

#pragma once
// The openings that a wall part's layer line segments stop against: how a
// segment names one, and which segments are left out of the drawing because
// they run past an opening that wraps round the wall's corner.
#include "model/simpleID.h"

class Wall;
class lobject;
class opening;
struct WallLineRecord;

// The name a segment keeps for an opening of the wall: the opening's own
// identity when it has one; otherwise its place in the wall's opening list,
// marked so that it never passes for an identity. None for no opening.
simpleID segmentOpeningId(const Wall& wall, const lobject* object);
// The opening of the wall that a segment names; null when none (or the
// wall no longer holds it).
opening* findSegmentOpening(const Wall& wall, simpleID id);

// Whether a segment of a boundary of the part is an opening gap: it runs
// from an opening that reaches the wall's corner to the end of its line, so
// it is neither drawn nor filled.
bool isOpeningGap(const Wall& wall, const WallLineRecord& record, int partCode);

#pragma once
// Finding and removing the automatic framing of a deck: the members that
// lie under a deck room are found again by kind, height and place, and the
// deck rooms over a platform are marked framed or not.
#include "foundation/Location2.h"

class plan;
class platForm;
class room;

// How far (model units) a member may sit from the height expected of its
// kind and still count as the deck's: six feet as the imperial units had
// it when the program started; it does not follow a change of units.
constexpr double kDeckElevationTolerance = 72.0;

// One pass over one plan: the deck members (or, with planksOnly, only the
// deck planks) lying under the deck at the height of their kind inside the
// platform, and the slabs of kind 3 under it, are deleted unless another
// deck room of the deck's floor holds them at a matching height.
void removeDeckMembers(room& deck, plan& target, const platForm& platform, bool planksOnly);

// Whether a deck room of the deck's floor other than the deck holds the
// point at the height a member of offset d below its floor would have (for
// d below 0: any room above h).
bool isCoveredByOtherDeck(const room& deck, const Location2& point, double h, double d);

// Every deck room found 6 in inside the middle of an edge of the platform
// (edges of 12 in and more) takes the flag as its deck-framed mark; the
// platform's 3D faces are rebuilt.
void markDecksOnPlatform(plan& floor, platForm& platform, bool framed);

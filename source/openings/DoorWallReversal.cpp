// A door whose wall is reversed or mirrored: its hinge jamb and the side its
// leaf opens to are named relative to the wall's direction.
#include "openings/door.h"

void door::followWallReversal()
{
    mHingeSide = mHingeSide == 0 ? 1 : 0;
    mSwingSide = mSwingSide == 0 ? 1 : 0;
}

void door::followWallMirror()
{
    mSwingSide = mSwingSide == 0 ? 1 : 0;
}

void door::mirrorOpening()
{
    opening::mirrorOpening();
    followWallReversal();
}

void door::copyFullMateSettings(opening& mate) const
{
    auto* other = dynamic_cast<door*>(&mate);
    if (other == nullptr) {
        return;
    }
    other->mDoorType = mDoorType;
    other->mDoorStyle = mDoorStyle;
    other->mHandleStyle = mHandleStyle;
    other->mHingeSide = mHingeSide;
    other->mSwingSide = mSwingSide;
}

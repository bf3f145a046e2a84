// The wall's mouldings as its sub-objects, and the alignment of a pony wall's
// lower part under its upper part.
#include "wall/Wall.h"

#include "cad/polyLine.h"
#include "wall/WallPart.h"

const std::vector<lobject*>* Wall::getSubObjects() const
{
    return &mMouldings->getSlots();
}

double Wall::getAlignmentLineOffset(const WallPart& part, int32_t code)
{
    switch (code) {
    case 0:
        return part.getOffsetFromType(0, WallPart::kOutermost);
    case 1:
        return part.getOffsetFromType(0, 0);
    case 2:
        return (part.getOffsetFromType(0, 0) + part.getOffsetFromType(1, 0)) / 2.0;
    case 3:
        return part.getOffsetFromType(1, 0);
    case 4:
        return part.getOffsetFromType(1, WallPart::kOutermost);
    default:
        return 0.0;
    }
}

void Wall::alignLowerParts(int32_t code)
{
    if (code == -1) {
        return;
    }
    // The lower part is measured as it stands, whether or not the wall is a
    // pony wall yet, so that the alignment holds once it becomes one.
    const double shift = getAlignmentLineOffset(mLowerPart, code) - getAlignmentLineOffset(mMainPart, code);
    for (WallPart* part : {&mLowerPart, &mFootingPart}) {
        part->setCentreOffset(part->getCentreOffset() - shift);
        part->setLinesValid(false);
    }
    mOutlineCache.reset();
    mExtraWallValue = code;
}

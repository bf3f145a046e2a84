// Copying and clearing a cabinet's faces, forgetting the stored numbers of
// its contacts, and marking the outline edges a neighbouring cabinet covers.
#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/polyLine.h"

// Empties or duplicates the face slots of all sides, resets the stored contact numbers to -1, and
// flags outline edges that a neighbouring cabinet covers within a height range so that they are
// not merged.
void cabinet::deleteCabFaces()
{
    for (int side = 0; side < ALLSIDES; ++side) {
        setCabFace(side, nullptr);
    }
}

void cabinet::copyCabFaces(const cabinet& other)
{
    for (int side = 0; side < ALLSIDES; ++side) {
        const cabFaceSpec* face = other.getCabFace(side);
        // Cloned so that the two cabinets do not share a face; an empty slot in the source empties
        // the one here.
        setCabFace(side, face != nullptr ? static_cast<cabFaceSpec*>(face->clone()) : nullptr);
    }
}

void cabinet::clearAgainstSeq()
{
    mAgainstSeq.fill(-1);
    mSideNeighbourSeq.fill(-1);
}

void cabinet::markJoinedOutlineEdges(polyLine& outline, double low, double high) const
{
    const int32_t count = outline.numEdges();
    if (count < 3) {
        return;
    }
    const auto mark = [&](int side, int32_t edge) {
        if (edge < count && !outline.isEdgeSlotEmpty(edge) && neighbourOverlapsHeight(side, low, high)) {
            Line& line = outline.getLine(edge);
            line.setLineFlags(static_cast<uint8_t>(line.getLineFlags() | Line::kNoMerge));
        }
    };
    // In classes 9 and 10 the outline starts elsewhere: side 2 is edge 0 and side 0 is edge 1, one
    // lower than in the other shapes.
    const bool leftEnd = mShapeClass == 9 || mShapeClass == 10;
    if (isCorner() && count > 3) {
        mark(1, 0);
        mark(3, 3);
    }
    mark(2, leftEnd ? 0 : 1);
    if (mShapeClass != 0) {
        mark(0, leftEnd ? 1 : 2);
        mark(1, 0);
    }
}

/*
 * Walks the arrow records of an object and hands both ends of each to a callback together with the
 * holder that answers for them. A polyline visits its own record and then those of its edges.
 */
#include "edit/ArrowEnds.h"

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "model/ArrowRecord.h"
#include "model/CADObject.h"
#include "model/RelativeReference.h"

namespace {

void visitRecordEnds(CADObject& object, RelativeReferenceOwner& holder, const ArrowEndVisit& visit)
{
    ArrowRecord* record = object.getEndRecord();
    if (record == nullptr) {
        return;
    }
    visit(record->getStart(), holder);
    visit(record->getEnd(), holder);
}

} // namespace

void forEachArrowEnd(lobject& object, const ArrowEndVisit& visit)
{
    // Line and polyLine are CADObjects too, so the general cast has to come last or they would be
    // visited without their special holder.
    if (auto* line = dynamic_cast<Line*>(&object)) {
        // An edge's arrows answer to its polyline.
        polyLine* owner = line->getOwnerPolyLine();
        visitRecordEnds(*line,
                        owner != nullptr ? static_cast<RelativeReferenceOwner&>(*owner)
                                         : static_cast<RelativeReferenceOwner&>(*line),
                        visit);
    } else if (auto* outline = dynamic_cast<polyLine*>(&object)) {
        visitRecordEnds(*outline, *outline, visit);
        for (Line* edge : outline->getEdges()) {
            // The holder is the outline, the same as when an owned edge is visited by itself.
            visitRecordEnds(*edge, *outline, visit);
        }
    } else if (auto* drawn = dynamic_cast<CADObject*>(&object)) {
        visitRecordEnds(*drawn, *drawn, visit);
    }
}

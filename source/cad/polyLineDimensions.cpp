// What dimension lines find on a polyline: its edges' points and marks, with
// the polyline recorded as the owner of the points its edges offer; the
// edges' identities for the document's dimensions, and their clean-up when
// the polyline leaves its plan.
#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "dimensions/DimensionBookkeeping.h"
#include "dimensions/dimenLine.h"
#include "document/FileVersions.h"
#include "document/basePlan.h"

void polyLine::addDimensionPoints(dimenLine& line, TovelView& view)
{
    const uint32_t flags = dimenLine::getViewDimensionFlags(view);
    if (!isVisibleIn(view) || isSpline() || mEdges.empty() ||
        (flags & (dimenLine::kDimensionPointsOption | dimenLine::kEndMarksOption)) == 0) {
        return;
    }
    const int32_t before = line.getPointCount();
    for (Line* edge : mEdges) {
        if (edge != nullptr) {
            edge->addDimensionPoints(line, view);
        }
    }
    for (int32_t i = before; i < line.getPointCount(); ++i) {
        DimensionPoint& entry = line.getPoint(i);
        if (dynamic_cast<Line*>(entry.object) != nullptr) {
            entry.owner = this;
        }
    }
}

void polyLine::getDimensionMarks(const dimenLine& line, std::vector<dimenMark>& marks)
{
    for (Line* edge : mEdges) {
        if (edge != nullptr) {
            edge->getDimensionMarks(line, marks);
        }
    }
}

Location2 polyLine::getDimensionPoint(int16_t) const
{
    return Location2(0.0, 0.0);
}

void polyLine::addRelativeReferences(basePlan* plan)
{
    Document* document = plan != nullptr ? plan->getDocument() : nullptr;
    if (document == nullptr || mEdges.empty()) {
        return;
    }
    polyLineIterator walk(getFirstLine(), false);
    while (Line* edge = walk.next()) {
        registerDimensionable(document, *edge, plan);
    }
}

void polyLine::deleteFromPlan()
{
    // A polyline of a picture belongs to the picture's plan.
    basePlan* home = getBasePlanPtr();
    if (home == nullptr && getPicture() != nullptr) {
        home = getPicture()->getOwner();
    }
    for (Line* edge : mEdges) {
        if (edge != nullptr) {
            cleanUpDimensionsOf(1, *edge, home);
        }
    }
    BoxInterface::deleteFromPlan();
}

void polyLine::resolveDimensionMark(dimenMark& mark, int32_t version) const
{
    const int32_t count = numEdges();
    const int32_t slot = mark.mLegacySubIndex;
    if (slot < 0) {
        mark.object = count > 0 ? mEdges.front() : nullptr;
        return;
    }
    if (slot >= count) {
        mark.object = count > 0 ? mEdges.back() : nullptr;
        return;
    }
    if (mEdges[size_t(slot)] == nullptr) {
        return;
    }
    mark.object = mEdges[size_t(slot)];
    // Older files stored the mark's distance as two parts.
    if (version < kVersionMarkDistanceSingle) {
        mark.mPosition -= mark.mLegacyOffset;
        mark.mLegacyOffset = 0.0;
    }
}

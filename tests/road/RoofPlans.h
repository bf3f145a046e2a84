#pragma once
// Plans the roof road tests start from.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "document/Document.h"
#include "cad/Line.h"
#include "document/PlanFileCommands.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "roof/Roof.h"
#include "roof/roofBaseline.h"
#include "roof/roofParms.h"

namespace road {

// A new plan, as File > New makes one, whose roofs rebuild themselves when
// the walls change, with further roof-defaults flags; whether it was
// written.
inline bool writeAutomaticRoofPlan(const std::filesystem::path& path, uint32_t moreFlags = 0)
{
    std::shared_ptr<Document> document;
    newBlankDocument(document, false, true);
    roofParms& roofs = document->getRoofParms();
    roofs.setFlagWord(roofs.getFlagWord() | roofParms::kAutoRebuildRoofs | moreFlags);
    return document->saveToFile(path.string(), true) == 0;
}

// A plan as writeAutomaticRoofPlan writes it, with two plan lines for a test
// to find the plan's scale and place on the screen by: along the top and
// down the left of the box [left, right] x [bottom, top]; whether it was
// written.
inline bool writeAutomaticRoofPlanWithMarkers(const std::filesystem::path& path, double left, double right,
                                              double bottom, double top)
{
    std::shared_ptr<Document> document;
    newBlankDocument(document, false, true);
    roofParms& roofs = document->getRoofParms();
    roofs.setFlagWord(roofs.getFlagWord() | roofParms::kAutoRebuildRoofs);
    plan* floor = document->getFloorPlan(1);
    if (floor == nullptr) {
        return false;
    }
    floor->getAnnotationList().push_back(new Line(pvector(Location2(left, top), Location2(right, top))));
    floor->getAnnotationList().push_back(new Line(pvector(Location2(left, top), Location2(left, bottom))));
    return document->saveToFile(path.string(), true) == 0;
}

// A plane through the corners (a closed outline) at the pitch and height,
// its baseline from the first corner to the second.
inline Roof* roofPlaneThrough(const std::vector<Location2>& corners, double pitch, double height)
{
    auto* plane = new Roof;
    plane->setFromPoints(corners, false, true);
    plane->getBaseline().setFromPoints(corners[0], corners[1]);
    plane->setPitchAngle(pitch);
    plane->setBaseHeight(height);
    plane->recompute();
    plane->recalculate();
    return plane;
}

// The objects of the plan that writeDraggedRoofPlan writes, in plan units:
// a roof plane over [0, 240] x [-160, 0] rising from its baseline along
// y = 0, with a hole and a skylight away from its middle and a soffit
// under its eave; a level ceiling plane left of it.
struct DraggedRoofPlan {
    static constexpr double kPitch = 26.565051177077994;
    std::vector<Location2> plane{{0, 0}, {240, 0}, {240, -160}, {0, -160}};
    std::vector<Location2> hole{{20, -20}, {60, -20}, {60, -50}, {20, -50}};
    std::vector<Location2> skylight{{170, -100}, {210, -100}, {210, -135}, {170, -135}};
    std::vector<Location2> soffit{{0, 12}, {240, 12}, {240, 0}, {0, 0}};
    std::vector<Location2> ceiling{{-180, -40}, {-60, -40}, {-60, -160}, {-180, -160}};
};

// A new plan, as File > New makes one, with the objects of DraggedRoofPlan
// on its first floor; whether it was written.
inline bool writeDraggedRoofPlan(const std::filesystem::path& path, const DraggedRoofPlan& shape = {})
{
    std::shared_ptr<Document> document;
    newBlankDocument(document, false, true);
    plan* floor = document->getFloorPlan(1);
    if (floor == nullptr) {
        return false;
    }
    Roof* plane = roofPlaneThrough(shape.plane, DraggedRoofPlan::kPitch, 96.0);
    Roof* hole = roofPlaneThrough(shape.hole, DraggedRoofPlan::kPitch, 96.0);
    Roof* skylight = roofPlaneThrough(shape.skylight, DraggedRoofPlan::kPitch, 96.0);
    skylight->setSkylight(true);
    if (!plane->addContained(hole, true) || !plane->addContained(skylight, true)) {
        delete plane;
        return false;
    }
    plane->propagateBaseline();
    Roof* soffit = roofPlaneThrough(shape.soffit, 0.0, 90.0);
    soffit->setSoffit(true);
    floor->getPicture().addObject(plane, -1, 1);
    plane->setDocument(*document);
    if (!plane->setSoffitAt(0, soffit)) {
        delete soffit;
        return false;
    }
    floor->getPicture().addObject(soffit, -1, 1);
    Roof* ceiling = roofPlaneThrough(shape.ceiling, 0.0, 96.0);
    ceiling->setRoofFlags(ceiling->getRoofFlags() | Roof::kCeilingPlane);
    floor->getPicture().addObject(ceiling, -1, 1);
    ceiling->setDocument(*document);
    return document->saveToFile(path.string(), true) == 0;
}

} // namespace road

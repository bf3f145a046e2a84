// The roof model's answers to the materials list.
#include "roof/RoofAreas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cad/PolygonBoolean.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "materials/matList.h"
#include "roof/Roof.h"
#include "roof/RoofPlanes.h"
#include "roof/roofParms.h"

namespace {

// Planes this steep are walls rather than roofs.
constexpr double kSteepestCountedPitch = 89.9 * std::numbers::pi / 180.0;
constexpr int16_t kNoMaterial = static_cast<int16_t>(-32768);

} // namespace

RoofPlaneIterator::RoofPlaneIterator(Document& document, int32_t floor, int32_t mode)
    : mDocument(document), mFloor(floor < 0 ? 0 : floor), mLastFloor(floor < 0 ? document.getFloorCount() - 1 : floor),
      mMode(mode)
{
}

bool RoofPlaneIterator::passes(const Roof& plane) const
{
    const auto* container = dynamic_cast<const Roof*>(plane.getContainer());
    if ((container != nullptr ? container : &plane)->isSoffit()) {
        return false;
    }
    switch (mMode) {
    case kOuterPlanes: return !plane.isContained();
    case kContainedPlanes: return plane.isContained();
    default: return true;
    }
}

Roof* RoofPlaneIterator::next()
{
    for (; mFloor <= mLastFloor; ++mFloor, mIndex = 0) {
        plan* floorPlan = mFloor < mDocument.getFloorCount() ? mDocument.getFloorPlan(mFloor) : nullptr;
        if (floorPlan == nullptr) {
            continue;
        }
        const auto& objects = floorPlan->getPicture().getObjectList();
        while (mIndex < objects.size()) {
            auto* plane = dynamic_cast<Roof*>(objects.getAt(mIndex++));
            if (plane != nullptr && passes(*plane)) {
                return plane;
            }
        }
    }
    return nullptr;
}

double slopeFactorAt(Document* document, const Location2& point, double fallback)
{
    if (document == nullptr) {
        return fallback;
    }
    double height = -1.0;
    const Roof* plane = document->findRoofPlane(point, nullptr, Document::kRoofPlanes, height, nullptr, -10000.0);
    if (plane == nullptr) {
        return fallback;
    }
    const double c = std::fabs(std::cos(plane->getPitch()));
    return c > 0.2 ? 1.0 / c : fallback;
}

int32_t roofAreasByMaterial(const matList& list, Document& document, RoofEdgeTotals& edges,
                            std::vector<double>& areas, std::vector<int16_t>& materials)
{
    edges = RoofEdgeTotals{};
    areas.assign(1, 0.0);
    materials.assign(1, kNoMaterial);
    RoofPlaneIterator planes(document, -1);
    while (Roof* plane = planes.next()) {
        if (!plane->isIncluded(list) || (plane->getRoofFlags() & (Roof::kNotCounted | Roof::kNotCountedSecond)) != 0 ||
            plane->numEdges() == 0 || !(plane->getPitch() < kSteepestCountedPitch)) {
            continue;
        }
        // The part of the plane inside the list's area, or all of it.
        double planArea = std::fabs(plane->getArea());
        if (polyLineS* area = list.getAreaPolyline()) {
            std::vector<polyLine*> pieces;
            mergePolyLines(plane, area, pieces, 1);
            planArea = 0.0;
            for (polyLine* piece : pieces) {
                planArea += std::fabs(piece->getArea());
                delete piece;
            }
            if (pieces.empty()) {
                continue;
            }
        }
        const int16_t material = plane->getMaterialNumber(0);
        auto slot = std::find(materials.begin(), materials.end(), material);
        size_t index = 0;
        if (slot != materials.end()) {
            index = static_cast<size_t>(slot - materials.begin());
        } else if (materials.size() < static_cast<size_t>(kRoofMaterialSlots)) {
            index = materials.size();
            materials.push_back(material);
            areas.push_back(0.0);
        }
        areas[index] += planArea / std::cos(plane->getPitch());
        edges.lengths[0] += plane->getEdgeLength(0);
        edges.lengths[1] += plane->getEdgeLength(1);
    }
    return static_cast<int32_t>(materials.size());
}

void floorAreaTable(Document& document, std::vector<double>& areas, double& total)
{
    const roofParms::MaterialListValues& values = document.getRoofParms().getMaterialListValues();
    areas = values.floorAreas;
    total = values.totalArea;
}

void secondFloorAreaTable(Document& document, std::vector<double>& areas)
{
    areas = document.getRoofParms().getMaterialListValues().secondFloorAreas;
}

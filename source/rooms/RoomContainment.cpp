// What lies in a room: points tested against the wall nearest to them,
// the cabinets, openings and objects of the room, the rooms open to it, and
// where its text goes.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <deque>
#include <set>

#include "cabinets/cabinet.h"
#include "cad/ArcGeometry.h"
#include "cad/cirArc.h"
#include "foundation/BoundingBox.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "model/LayerOwner.h"
#include "openings/opening.h"
#include "rooms/RoomCabinetLookup.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "symbols/baseSymbol.h"
#include "text/textObj.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

// The character height of a new room label in plan units.
constexpr double kRoomLabelHeight = 12.0;

// The distance from a point to a link's chord along its ray, when the ray
// crosses it ahead.
bool rayHitsChord(const Location2& from, double dx, double dy, const Location2& a, const Location2& b, double& distance)
{
    const double ex = b.x - a.x;
    const double ey = b.y - a.y;
    const double c = dx * ey - dy * ex;
    if (std::fabs(c) < 1e-12) {
        return false;
    }
    const double wx = a.x - from.x;
    const double wy = a.y - from.y;
    const double t = (wx * ey - wy * ex) / c;
    const double u = (wx * dy - wy * dx) / c;
    if (t <= 0.0 || u < 0.0 || u > 1.0) {
        return false;
    }
    distance = t;
    return true;
}

} // namespace

void room::getWallSideBounds(double box[4]) const
{
    // (left, top, right, bottom) of the wall centre lines the room's sides
    // run along; a side along a curved wall takes in the arc it follows, so
    // that a room bulging past its corners still holds the points there.
    box[0] = 2147483647.0;
    box[1] = -2147483647.0;
    box[2] = -2147483647.0;
    box[3] = 2147483647.0;
    const auto include = [box](const Location2& p) {
        box[0] = std::min(box[0], p.x);
        box[2] = std::max(box[2], p.x);
        box[1] = std::max(box[1], p.y);
        box[3] = std::min(box[3], p.y);
    };
    for (const auto& link : mWallSides) {
        if (link->startVertex == nullptr || link->endVertex == nullptr) {
            for (const WallVertex* vertex : {link->startVertex, link->endVertex}) {
                if (vertex != nullptr) {
                    include(vertex->getLocation());
                }
            }
            continue;
        }
        const Location2 start = link->startVertex->getLocation();
        const Location2 end = link->endVertex->getLocation();
        include(start);
        include(end);
        if (link->wall == nullptr || !link->wall->isCurved()) {
            continue;
        }
        // The link runs the way the room does: against the wall on side 1.
        const int16_t wallTurn = link->wall->getArc().getArcGeometry().direction;
        ArcGeometry arc;
        arc.setFromPoints(start, end, link->wall->getArc().getCenter(),
                          int16_t(link->side == 1 ? 1 - wallTurn : wallTurn));
        BoundingBox bounds;
        const bool anticlockwise = arc.direction == 1;
        bounds.extendArc(anticlockwise ? arc.angle[0] : arc.angle[1], anticlockwise ? arc.angle[1] : arc.angle[0],
                         arc.center, arc.radius);
        include(Location2(bounds.minX, bounds.minY));
        include(Location2(bounds.maxX, bounds.maxY));
    }
}

bool room::containsPoint(const Location2& point, const double* box, int16_t includeInvisible, uint8_t allowance) const
{
    if (mWallSides.empty() || mPlan == nullptr) {
        return false;
    }
    if (allowance == 0) {
        double own[4];
        if (box == nullptr) {
            getWallSideBounds(own);
            box = own;
        }
        if (point.x < box[0] || point.x > box[2] || point.y < box[3] || point.y > box[1]) {
            return false;
        }
    }
    // The nearest wall that bounds rooms; walls without room links (a wall
    // standing free inside the room) are passed over.
    std::set<const Wall*> skipped;
    double h = 0.0;
    Wall* wall = nullptr;
    for (;;) {
        wall = includeInvisible != 0 ? mPlan->findRoomDefiningWall(point, h, true, skipped)
                                     : mPlan->findNearestRoomWall(point, h, skipped);
        if (wall == nullptr || wall->hasRoomLinks()) {
            break;
        }
        skipped.insert(wall);
    }
    if (wall == nullptr) {
        return false;
    }
    // Side 0 lies at negative distances from the wall's line.
    const int16_t facing = h < 0.0 ? 0 : 1;
    const double along = wall->getDistanceAlong(point);
    for (const auto& link : mWallSides) {
        if (link->wall != wall) {
            continue;
        }
        int16_t s = facing;
        if (link->side != facing) {
            if (allowance == 0 || std::fabs(h) > wall->getThickness() / 2.0) {
                continue;
            }
            s = link->side;
        }
        const double e = s == 0 ? along : wall->getLength() - along;
        if (wall->getVertexPosition(link->startVertex, s) < e && wall->getVertexPosition(link->endVertex, s) > e) {
            return true;
        }
    }
    return false;
}

void room::collectCabinets(const double* box, int32_t options, int16_t includeInvisible)
{
    mCabinets.clear();
    if (mPlan == nullptr) {
        return;
    }
    double own[4];
    if (box == nullptr) {
        getWallSideBounds(own);
        box = own;
    }
    // Options bits 1 and 2 leave out cabinets the cabinet model excludes
    // from rooms; it excludes none yet.
    (void)options;
    const auto consider = [&](cabinet* cab) {
        if (containsPoint(cabinetPlace(*cab), box, includeInvisible, 0)) {
            mCabinets.push_back(cab);
            if (mSequence >= 0) {
                cab->setRoomIndex(mSequence);
            }
        }
    };
    // Through the floor's kept lookup, only the cabinets of the box's cells,
    // in list order as the pass over the list meets them.
    if (const RoomCabinetLookup* lookup = RoomCabinetLookup::of(*mPlan)) {
        std::vector<cabinet*> near;
        lookup->cabinetsIn(box, near);
        for (cabinet* cab : near) {
            consider(cab);
        }
        return;
    }
    SparsePtrArray<cabinet*>& cabinets = mPlan->getCabinets();
    for (int32_t i = 0; i < cabinets.size(); ++i) {
        if (cabinet* cab = cabinets.getAt(i)) {
            consider(cab);
        }
    }
}

void room::collectOpeningsAndObjects(const double* box, std::vector<lobject*>& out) const
{
    for (const auto& link : mWallSides) {
        if (link->wall == nullptr || link->startVertex == nullptr || link->endVertex == nullptr) {
            continue;
        }
        double span[2];
        link->getSpan(span);
        const int16_t facing = link->side;
        for (lobject* attached : link->wall->getOpeningList()) {
            const auto* o = dynamic_cast<const opening*>(attached);
            if (o == nullptr) {
                continue;
            }
            const double p = o->getPositionAlong();
            // An opening stands on the side its depth reaches to.
            const int16_t side = o->getSide() != 0 ? 1 : 0;
            if (p >= span[0] && p <= span[1] && side == facing) {
                out.push_back(attached);
            }
        }
    }
    if (mRoomType == RoomType::kExterior || mPlan == nullptr) {
        return;
    }
    std::vector<lobject*> listed;
    mPlan->gatherMountedObjects(listed, false);
    for (lobject* object : listed) {
        if (object != nullptr && containsPoint(object->getPosition(), box, 1, 0)) {
            out.push_back(object);
        }
    }
}

void room::collectOpenlyConnectedRooms(std::vector<int32_t>& outSequences, const LayerOwner* layerFilter) const
{
    constexpr size_t kMostRooms = 39;
    std::vector<const room*> walk{this};
    for (size_t k = 0; k < walk.size(); ++k) {
        for (const auto& link : walk[k]->mWallSides) {
            const Wall* wall = link->wall;
            if (wall == nullptr) {
                continue;
            }
            const bool open = wall->isInvisible() || wall->isRailing() ||
                              (layerFilter != nullptr && !layerFilter->isLayerDisplayed(wall->getEffectiveLayerId()));
            if (!open) {
                continue;
            }
            double span[2];
            if (link->getSpan(span)) {
                continue;
            }
            for (const RoomWallSide* there = wall->getRoomSides(link->getOtherSide()); there != nullptr;
                 there = there->next) {
                double other[2];
                if (there->roomPtr == nullptr || there->getSpan(other) || other[1] <= span[0] || other[0] >= span[1]) {
                    continue;
                }
                if (std::find(walk.begin(), walk.end(), there->roomPtr) == walk.end() && walk.size() < kMostRooms) {
                    walk.push_back(there->roomPtr);
                }
            }
        }
    }
    outSequences.clear();
    for (const room* r : walk) {
        if (r->mSequence >= 0) {
            outSequences.push_back(r->mSequence);
        }
    }
}

Location2 room::getTextPoint() const
{
    Location2 point = mLabelPoint;
    if (mRoomType == RoomType::kExterior) {
        double box[4];
        getWallSideBounds(box);
        return Location2((box[0] + box[2]) / 2.0, box[3] - 40.0 * gRoundUnitsPerInch);
    }
    if (containsPoint(point, nullptr, 1, 0)) {
        return point;
    }
    const RoomWallSide* longest = nullptr;
    double best = -1.0;
    for (const auto& link : mWallSides) {
        if (link->startVertex == nullptr || link->endVertex == nullptr) {
            continue;
        }
        const double length = link->startVertex->getLocation().distanceTo(link->endVertex->getLocation());
        if (length > best) {
            best = length;
            longest = link.get();
        }
    }
    if (longest == nullptr || best <= 0.0) {
        return point;
    }
    const Location2 a = longest->startVertex->getLocation();
    const Location2 b = longest->endVertex->getLocation();
    const Location2 middle = a.midpoint(b);
    // Into the room: a quarter turn to the left of the chord, the side the
    // room lies on.
    const double dx = -(b.y - a.y) / best;
    const double dy = (b.x - a.x) / best;
    double nearest = 32765.0;
    for (const auto& link : mWallSides) {
        if (link.get() == longest || link->startVertex == nullptr || link->endVertex == nullptr) {
            continue;
        }
        double d = 0.0;
        if (rayHitsChord(middle, dx, dy, link->startVertex->getLocation(), link->endVertex->getLocation(), d)) {
            nearest = std::min(nearest, d);
        }
    }
    if (nearest < 32765.0 && nearest > 2.0 * gUnitsPerFoot) {
        return Location2(middle.x + dx * nearest / 2.0, middle.y + dy * nearest / 2.0);
    }
    return point;
}

std::unique_ptr<textObj> room::makeRoomText(const std::string& text) const
{
    if (mPlan == nullptr) {
        VIX_THROW(kVixNullPointer, "getFloorPlanPtr()");
    }
    if (mPlan->getGenInfo() == nullptr) {
        VIX_THROW(kVixNullPointer, "getFloorPlanPtr()->getDoc().getGenInfo()");
    }
    // A label follows its text in width and height, centred on its place.
    auto label = std::unique_ptr<textObj>(createDefaultRoomLabel(nullptr));
    label->setTextHeight(kRoomLabelHeight);
    label->setText(text);
    label->setPosition(getTextPoint());
    label->setDirection(-M_PI / 2.0);
    label->setTextFlags(uint8_t(label->getTextFlags() | textObj::kRoomLabel));
    return label;
}

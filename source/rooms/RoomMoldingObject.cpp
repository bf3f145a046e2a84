#include "rooms/RoomMoldingObject.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "cad/Line.h"
#include "error/MessagingSystem.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "foundation/segment3.h"
#include "cad/polyLine.h"
#include "rooms/RoomOutline.h"
#include "rooms/room.h"
#include "rooms/roomLine.h"
#include "rooms/roomParam.h"
#include "shape/moldingObject.h"
#include "shape/Extrusion.h"
#include "view3d/plan3D.h"

namespace {

// "The layer of this object follows the object it belongs to and cannot be changed."
constexpr int kMoldingLayerFollowsRoom = 272032119;

// The room's material part its moldings take.
constexpr int32_t kMoldingPart = 3;
// The face kind of room molding faces.
constexpr int32_t kRoomMoldingFaceKind = 45;
// The room parameter bit that leaves the moldings out.
constexpr uint32_t kNoMoldings = 0x4;
// The outline a molding follows: open edges adjusted, molding mode, as
// extrusion polylines. The outline's growth is left out: the outline
// builder grows by 7.5 model units, which would set the moldings inside
// the walls.
constexpr uint16_t kMoldingOutlineFlags = OutlineFlag::kAdjustOpenEdges | OutlineFlag::kMolding |
                                          OutlineFlag::kExtrusionClass;
// An edge that carries no molding.
constexpr uint8_t kEdgeWithoutMolding = 0x20;
// Runs take the start points of at most this many edges.
constexpr size_t kMaxRunEdges = 199;

int32_t roundStepHalfAway(double v)
{
    return static_cast<int32_t>(v < 0.0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

// The unit horizontal direction of a line.
Location3 direction2D(const Line& line)
{
    const Location2 a = line.getStart();
    const Location2 b = line.getEndPoint(ENDV);
    return Location3{b.x - a.x, b.y - a.y, 0.0}.normalized();
}

// The plane an end of a run stands on at point p: square to the run's
// direction d, or on the bisector of the corner it makes with the
// neighbour's direction n.
segment3 endPlane(const Location3& p, const Location3& d, const Location3* n)
{
    if (n == nullptr) {
        return segment3(p, d);
    }
    const Location3 sum = d + *n;
    return segment3(p, sum.magnitude() > 1e-9 ? sum.normalized() : d);
}

// A molding's cross-section (out from the wall, up) scaled to the height
// and width given (a width of 0 keeps the drawn proportions), standing on
// the path, or hanging from it when flipped; empty when the molding's
// source gives no points.
std::vector<double> moldingProfileOf(const moldingObject& molding, double height, double width, bool hanging)
{
    constexpr int32_t kCapacity = 400;
    std::vector<double> buffer(kCapacity, 0.0);
    Extrusion reader;
    reader.setProfileFrom(molding.getProfileSource(), height, width, 0.0, false, buffer.data(), kCapacity, 0, false);
    const int32_t count = reader.getTotalCount();
    if (count < 6) {
        return {};
    }
    buffer.resize(size_t(count));
    double minX = buffer[0], minY = buffer[1];
    for (int32_t k = 0; k + 1 < count; k += 2) {
        minX = std::min(minX, buffer[size_t(k)]);
        minY = std::min(minY, buffer[size_t(k) + 1]);
    }
    for (int32_t k = 0; k + 1 < count; k += 2) {
        buffer[size_t(k)] -= minX;
        const double up = buffer[size_t(k) + 1] - minY;
        buffer[size_t(k) + 1] = hanging ? -up : up;
    }
    if (hanging) {
        // Mirrored, the points run the other way round: reversed, the
        // faces keep facing out.
        std::vector<double> reversed;
        for (int32_t k = count - 2; k >= 0; k -= 2) {
            reversed.push_back(buffer[size_t(k)]);
            reversed.push_back(buffer[size_t(k) + 1]);
        }
        return reversed;
    }
    return buffer;
}

} // namespace

std::vector<Location2> defaultMoldingProfile(int kind, int32_t height)
{
    double h = height;
    if (gUseMetric != 0) {
        h = std::round(height / 25.0 * 16.0);
    }
    std::vector<Location2> p;
    switch (kind) {
    case 0:
        if (h < 64) {
            p = {{1, 16}, {h, 16}, {h, 1}, {1, 1}, {1, 16}};
        } else {
            p = {{1, 16}, {h - 18, 16}, {h, 10}, {h, 1}, {1, 1}, {1, 16}};
        }
        break;
    case 1:
        if (h < 64) {
            p = {{-h, 1}, {-h, 16}, {0, 16}, {0, 1}, {-h, 1}};
        } else {
            p = {{-h, 1}, {-h, 9}, {11 - h, 16}, {-38, 16}, {-28, 24}, {-10, 24}, {0, 16}, {0, 1}, {-h, 1}};
        }
        break;
    case 2:
        if (h <= 39) {
            p = {{-h, 1}, {-1, h}, {-1, -1}, {-h, 1}};
        } else if (h <= 63) {
            const double s = h / 40.0;
            p = {{-40 * s, 1},      {-28 * s, 17 * s}, {-18 * s, 17 * s}, {-9 * s, 40 * s},
                 {-1, 40 * s},      {-1, -1},          {-40 * s, 1}};
        } else {
            const double s = h / 64.0;
            p = {{-64 * s, 1},      {-48 * s, 18 * s}, {-43 * s, 18 * s}, {-43 * s, 37 * s}, {-23 * s, 37 * s},
                 {-9 * s, 64 * s},  {-1, 64 * s},      {-1, -1},          {-64 * s, 1}};
        }
        break;
    default:
        break;
    }
    const double scale = gRoundUnitsPerInch / 16.0;
    for (Location2& point : p) {
        point.x *= scale;
        point.y *= scale;
    }
    return p;
}

RoomMoldingObject::RoomMoldingObject(room* owner, const RoomMoldingObject& other) : lobject(other), mOwner(owner) {}

RoomMoldingObject::~RoomMoldingObject()
{
    clearFaces();
}

basePlan* RoomMoldingObject::getBasePlanPtr() const
{
    return mOwner != nullptr ? mOwner->getBasePlanPtr() : nullptr;
}

int16_t RoomMoldingObject::getMaterialNumber(int32_t) const
{
    return mOwner != nullptr ? mOwner->getMaterialNumber(kMoldingPart) : roomParam::kUnsetMaterial;
}

int16_t RoomMoldingObject::getMaterialNumber(const genPlanInfo* defaults, bool useDefault) const
{
    if (mOwner == nullptr) {
        return roomParam::kUnsetMaterial;
    }
    const int16_t number = mOwner->getMaterialNumber(kMoldingPart);
    if (useDefault && (static_cast<uint16_t>(number) & 0x8000U) != 0) {
        return mOwner->getDefaultMaterialNumber(defaults, kMoldingPart);
    }
    return number;
}

void RoomMoldingObject::setMaterialNumber(int32_t, int16_t number)
{
    if (mOwner != nullptr) {
        mOwner->setMaterialNumber(kMoldingPart, number);
    }
}

lobject* RoomMoldingObject::getOwner() const
{
    return mOwner;
}

int32_t RoomMoldingObject::findRoom(basePlan*) const
{
    return mOwner != nullptr ? mOwner->getSequence() : -1;
}

void RoomMoldingObject::setLayerId(LayerID)
{
    getMessagingSystem().report("source/RoomMoldingObject", __LINE__, kError, kMoldingLayerFollowsRoom);
}

void RoomMoldingObject::build3DFaces(plan3D& model)
{
    if (mOwner == nullptr) {
        return;
    }
    const int16_t group = mOwner->getRoomTypeGroup();
    if (group == 0 || group == 1 || group == 9) {
        return;
    }
    const roomParam* par = mOwner->getRoomPar();
    if (par != nullptr && (par->getFlags() & kNoMoldings) != 0) {
        return;
    }
    const ScopedPlan3DFaceBuild build(model);
    if (group != 2) {
        buildKind(model, 0);
        buildKind(model, 1);
    }
    buildKind(model, 2);
}

void RoomMoldingObject::buildKind(plan3D& model, int kind)
{
    const int32_t h = mOwner->getMoldingHeight(kind);
    if (h < 1) {
        return;
    }
    genPlanInfo* defaults = nullptr;
    mOwner->getPlanInfo(defaults);
    int16_t material = getMaterialNumber(defaults, true);
    std::vector<double> profile;
    if (const moldingObject* molding = mOwner->getMolding(kind); molding != nullptr && molding->getProfileSource()) {
        // The molding's own cross-section at the height asked, as wide as
        // its own proportions make it, in its own material when it has one.
        const double height = h * gFineIncrement;
        const double width = molding->getHeight() > 0.0 ? molding->getProjection() / molding->getHeight() * height : 0.0;
        profile = moldingProfileOf(*molding, height, width, kind != 0);
        if (!profile.empty() && (static_cast<uint16_t>(molding->getMaterialNumber(0)) & 0x8000U) == 0) {
            material = molding->getMaterialNumber(0);
        }
    }
    if (profile.empty()) {
        // The standard cross-section, handed over with its axes exchanged
        // (out from the wall, then up) and its points in reverse order.
        const std::vector<Location2> points = defaultMoldingProfile(kind, h);
        for (size_t k = points.size(); k-- > 0;) {
            profile.push_back(points[k].y);
            profile.push_back(points[k].x);
        }
    }
    if (profile.empty()) {
        return;
    }

    const double e = mOwner->getMoldingElevation(kind) * gFineIncrement;
    const double f = mOwner->getFloorElevation();
    const double cut = kind == 0 ? f + e + gRoundUnitsPerInch : f + e - gRoundUnitsPerInch;
    std::vector<std::unique_ptr<polyLineS>> paths;
    mOwner->buildOutline(roundStepHalfAway(cut * gLengthSubdivisions), paths, kMoldingOutlineFlags, nullptr, 0);
    const double z = f + e;
    for (const std::unique_ptr<polyLineS>& path : paths) {
        std::vector<Line*> edges;
        std::vector<bool> carries;
        for (Line* edge : path->getEdges()) {
            if (edge == nullptr) {
                continue;
            }
            const auto* link = dynamic_cast<const roomLine*>(&edge->getRoomLineOrDefault());
            bool on = true;
            if (link != nullptr) {
                on = (link->getFlags() & RoomLineFlag::kOpen) == 0 &&
                     !(e > 0.0 && (link->getFlags2() & RoomLineFlag::kRailingWall) != 0);
            }
            if (!on) {
                edge->setLineFlags(uint8_t(edge->getLineFlags() | kEdgeWithoutMolding));
            }
            edges.push_back(edge);
            carries.push_back(on);
        }
        const size_t count = edges.size();
        const bool closed = path->isClosed();
        for (size_t k = 0; k < count && k < kMaxRunEdges; ++k) {
            if (!carries[k]) {
                continue;
            }
            const Line& edge = *edges[k];
            const Location3 d = direction2D(edge);
            if (d.magnitude() < 0.5) {
                continue;
            }
            const bool hasBefore = (k > 0 || closed) && count > 1;
            const bool hasAfter = (k + 1 < count || closed) && count > 1;
            const size_t before = (k + count - 1) % count;
            const size_t after = (k + 1) % count;
            Location3 dBefore, dAfter;
            const Location3* mitreStart = nullptr;
            const Location3* mitreEnd = nullptr;
            if (hasBefore && carries[before]) {
                dBefore = direction2D(*edges[before]);
                mitreStart = &dBefore;
            }
            if (hasAfter && carries[after]) {
                dAfter = direction2D(*edges[after]);
                mitreEnd = &dAfter;
            }
            const Location2 a = edge.getStart();
            const Location2 b = edge.getEndPoint(ENDV);
            Location3 run[2] = {{a.x, a.y, z}, {b.x, b.y, z}};
            Extrusion sweep;
            sweep.l3 = run;
            sweep.pathCount = 2;
            sweep.explicitFrames = true;
            // The room lies on the right of the outline's edges.
            sweep.segmentXAxes = {Location3{d.y, -d.x, 0.0}};
            sweep.segmentYAxes = {Location3{0.0, 0.0, 1.0}};
            sweep.cutPlanes = {endPlane(run[0], d, mitreStart), endPlane(run[1], d, mitreEnd)};
            sweep.setProfile(profile.data(), int32_t(profile.size()), int32_t(profile.size()), false);
            sweep.startCap = mitreStart == nullptr;
            sweep.endCap = mitreEnd == nullptr;
            sweep.faceType = kRoomMoldingFaceKind;
            sweep.faceId = mOwner->getSequence();
            sweep.faceSubtype = kind;
            sweep.faceMaterial = material;
            sweep.faceOwner = this;
            sweep.build(&model);
        }
    }
}


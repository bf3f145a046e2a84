// A room in plan: its display outlines (kept until the room or what it is
// built from changes), drawn selected, hit, bounded, filled and labelled.
#include <algorithm>
#include <cfloat>
#include <cstring>
#include <cmath>
#include <limits>

#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "model/LayerOwner.h"
#include "draw/drawingContext.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "model/FindInfo.h"
#include "openings/bayWindow.h"
#include "openings/opening.h"
#include "rooms/FloorRoomIndex.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "text/textObj.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

// The flags of the display outlines: room outline polylines, openings as at
// floor level.
constexpr uint16_t kDisplayOutlineFlags = 0x104;
// The preference that shows the living area label of the outer loop.
constexpr int kLivingAreaLabelPreference = 78;

void mixSignature(uint64_t& hash, double value)
{
    uint64_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    hash ^= bits + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
}

int32_t floorUnitsOf(const room& r, plan* floor)
{
    if (floor == nullptr) {
        reportInternalError(__FILE_NAME__, __LINE__, 314000857);
        return 0;
    }
    return getRoomFloorHeight(&r, floor, true);
}

// Whether the point lies near enough to one of the walls round the room, as
// they stand now, to be in the band the outer loop is hit in: the band runs
// along the walls' outer faces, `band` wide. Walls of the links are read
// live, so no kept outline is trusted; a curved wall (its line a chord) or a
// link without a wall answers yes.
bool nearOwnWalls(const room& r, const Location2& p, double band)
{
    for (const auto& link : r.getWallSides()) {
        const Wall* wall = link->wall;
        if (wall == nullptr || wall->isCurved()) {
            return true;
        }
        const pvector& line = wall->getReferenceLine();
        // Corners reach out farther than a face: a generous reach.
        const double reach = 2.0 * (wall->getThickness() + 2.0 * band);
        const Location2& a = line.getStart();
        const Location2 b = line.getEndPoint(ENDV);
        if (p.x < std::min(a.x, b.x) - reach || p.x > std::max(a.x, b.x) + reach || p.y < std::min(a.y, b.y) - reach ||
            p.y > std::max(a.y, b.y) + reach) {
            continue;
        }
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double lengthSquared = dx * dx + dy * dy;
        const double t = lengthSquared > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0, 1.0) : 0.0;
        const double ex = p.x - (a.x + t * dx);
        const double ey = p.y - (a.y + t * dy);
        if (ex * ex + ey * ey <= reach * reach) {
            return true;
        }
    }
    return false;
}

} // namespace

uint64_t room::displaySignature() const
{
    // Everything the display outlines are made from: the walls' lines,
    // thicknesses and kinds, their openings, and the floor's cabinets.
    uint64_t hash = mWallSides.size();
    for (const auto& link : mWallSides) {
        const Wall* wall = link->wall;
        if (wall == nullptr) {
            continue;
        }
        const pvector& line = wall->getReferenceLine();
        mixSignature(hash, line.getStart().x);
        mixSignature(hash, line.getStart().y);
        mixSignature(hash, line.getEndPoint(ENDV).x);
        mixSignature(hash, line.getEndPoint(ENDV).y);
        mixSignature(hash, wall->getThickness());
        mixSignature(hash, double(wall->isInvisible()) + 2.0 * wall->isRailing() + 4.0 * wall->isBeam());
        mixSignature(hash, double(link->side));
        for (const WallVertex* vertex : {link->startVertex, link->endVertex}) {
            if (vertex != nullptr) {
                mixSignature(hash, vertex->getLocation().x);
                mixSignature(hash, vertex->getLocation().y);
            }
        }
        for (const lobject* attached : wall->getOpeningList()) {
            if (const auto* o = dynamic_cast<const opening*>(attached)) {
                mixSignature(hash, o->getPositionAlong());
                mixSignature(hash, o->getWidth());
                mixSignature(hash, double(o->getBottomHeight()) * 65536.0 + o->getTopHeight());
                mixSignature(hash, double(o->which()));
            } else if (const BayFootprint* footprint = footprintOfWindow(attached)) {
                // Bay and bow windows: the outline follows their footprints.
                mixSignature(hash, double(attached->which()));
                mixSignature(hash, double(footprint->getFootprintSide()));
                mixSignature(hash, footprint->getFootprintCeiling());
                for (const Location2& point : footprint->getFootprint()) {
                    mixSignature(hash, point.x);
                    mixSignature(hash, point.y);
                }
            }
        }
    }
    if (mPlan != nullptr) {
        SparsePtrArray<cabinet*>& cabinets = mPlan->getCabinets();
        mixSignature(hash, double(cabinets.size()));
        for (int32_t i = 0; i < cabinets.size(); ++i) {
            if (const lobject* cab = static_cast<const lobject*>(cabinets.getAt(i))) {
                const pvector& box = cab->getBox();
                mixSignature(hash, box.getStart().x);
                mixSignature(hash, box.getStart().y);
                mixSignature(hash, box.getEndPoint(ENDV).x);
                mixSignature(hash, box.getEndPoint(ENDV).y);
            }
        }
        mixSignature(hash, getRoomFloorLevel(this, mPlan, true));
        mixSignature(hash, getRoomCeilingLevel(this, mPlan, 1));
    }
    return hash;
}

void room::dropDisplayOutlines()
{
    mDisplayOutlines.clear();
    mDisplayOffset = DBL_MAX;
    mHitCache.reset();
    // The floors' indexes of the rooms' boxes are made again.
    FloorRoomIndex::noteHitBoxDropped();
}

void room::getDisplayOutlines(std::vector<std::shared_ptr<polyLineS>>& out, double offset)
{
    out = keptDisplayOutlines(offset);
}

const std::vector<std::shared_ptr<polyLineS>>& room::keptDisplayOutlines(double offset)
{
    const uint64_t signature = displaySignature();
    if (signature != mDisplaySignature) {
        dropDisplayOutlines();
    }
    if (!mDisplayOutlines.empty() && (mRoomType != RoomType::kExterior || offset == mDisplayOffset)) {
        return mDisplayOutlines;
    }
    int32_t height = floorUnitsOf(*this, mPlan);
    if (mPlan != nullptr && !mPlan->hasDisplayOption(69)) {
        // Above every pony wall of the room.
        for (const auto& link : mWallSides) {
            if (link->wall == nullptr || !link->wall->isPonyWall() || link->startVertex == nullptr ||
                link->endVertex == nullptr) {
                continue;
            }
            bool failed = false;
            const Location2 middle = link->startVertex->getLocation().midpoint(link->endVertex->getLocation());
            const double split = link->wall->getHeightAt(middle, 5, 0, failed);
            if (!failed) {
                height = std::max(height, static_cast<int32_t>(std::lround(split * gStepsPerInch)) + 1);
            }
        }
    }
    std::vector<std::unique_ptr<polyLineS>> built;
    buildOutline(height, built, kDisplayOutlineFlags, nullptr, 0);
    mDisplayOutlines.clear();
    for (std::unique_ptr<polyLineS>& outline : built) {
        if (mRoomType == RoomType::kExterior && offset != 0.0) {
            // A band along the outline: the outer loop is shown and hit only
            // near its walls.
            auto band = std::make_shared<polyLineS2>(*outline);
            // Grown away from the loop's walls, whichever way the loop runs.
            band->offsetAllEdges(outline->getSignedArea() < 0.0 ? -offset : offset, false, false);
            band->recalculate();
            auto hole = new polyLineS2(*outline);
            hole->reverse();
            hole->setHole(true);
            if (!band->addContained(hole, true)) {
                delete hole;
            }
            mDisplayOutlines.push_back(band);
        } else {
            mDisplayOutlines.emplace_back(outline.release());
        }
    }
    mDisplayOffset = offset;
    mDisplaySignature = signature;
    cacheDisplayOutlineEdges();
    return mDisplayOutlines;
}

void room::drawSelected(drawingContext& context, edit& controller)
{
    std::vector<std::shared_ptr<polyLineS>> outlines;
    getDisplayOutlines(outlines, 0.0);
    const double floorLevel = mPlan != nullptr ? getRoomFloorLevel(this, mPlan, true) : 0.0;
    const double ceiling = mPlan != nullptr ? getRoomCeilingLevel(this, mPlan, 1) : 0.0;
    for (const std::shared_ptr<polyLineS>& outline : outlines) {
        outline->setElevation(ceiling);
        outline->setThickness(ceiling - floorLevel);
        outline->drawSelected(context, controller);
    }
}

void room::drawLabel(drawingContext& context)
{
    if (context.getViewPtr() == nullptr) {
        return;
    }
    std::vector<std::shared_ptr<polyLineS>> outlines;
    getDisplayOutlines(outlines, double(gUnitsPerFoot));
    const double floorLevel = mPlan != nullptr ? getRoomFloorLevel(this, mPlan, true) : 0.0;
    const double ceiling = mPlan != nullptr ? getRoomCeilingLevel(this, mPlan, 1) : 0.0;
    for (const std::shared_ptr<polyLineS>& outline : outlines) {
        outline->setElevation(ceiling);
        outline->setThickness(ceiling - floorLevel);
        outline->drawObject(context);
    }
}

void room::drawFill(drawingContext& context)
{
    // Kept as the display outlines are, until the room or what it is made
    // of changes.
    checkKeptOutlines();
    HitCache& kept = keptHitCache();
    if (!kept.fillValid) {
        std::vector<std::unique_ptr<polyLineS>> built;
        buildOutline(floorUnitsOf(*this, mPlan), built, 0x104, nullptr, 0);
        kept.fill.clear();
        for (std::unique_ptr<polyLineS>& outline : built) {
            kept.fill.emplace_back(outline.release());
        }
        kept.fillValid = true;
    }
    for (const std::shared_ptr<polyLineS>& outline : kept.fill) {
        auto* filled = dynamic_cast<polyLineS2*>(outline.get());
        if (filled == nullptr) {
            continue;
        }
        fillStyle style = mFill;
        filled->setFill(style);
        for (int32_t i = 0; i < filled->numEdges(); ++i) {
            if (!filled->isEdgeSlotEmpty(i)) {
                Line& edge = filled->getLine(i);
                edge.setLineFlags(uint8_t(edge.getLineFlags() | 0x01));
            }
        }
        filled->drawObject(context);
    }
}

void room::addToBoundsIn(const LayerOwner* layerFilter, BoundingBox& box) const
{
    if (mPlan == nullptr) {
        return;
    }
    const double f = getRoomFloorLevel(this, mPlan, true);
    const double c = getRoomCeilingLevel(this, mPlan, 1);
    BoundingBox flat;
    bool none = true;
    // Without a layer filter the bounds are kept as the display outlines
    // are; a filter's shown layers can change unseen, so its bounds are not.
    if (layerFilter == nullptr) {
        checkKeptOutlines();
    }
    if (layerFilter == nullptr && keptHitCache().boundsValid) {
        const HitCache& cached = keptHitCache();
        none = cached.boundsEmpty;
        if (!none) {
            flat.extendXY(Location2(cached.bounds[0], cached.bounds[1]));
            flat.extendXY(Location2(cached.bounds[2], cached.bounds[3]));
        }
    } else {
        std::vector<std::unique_ptr<polyLineS>> outlines;
        buildOutline(static_cast<int32_t>(std::lround((f + c) / 2.0 * gLengthSubdivisions)), outlines, 0x2,
                     layerFilter, 0);
        double kept[4] = {DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX};
        for (const std::unique_ptr<polyLineS>& outline : outlines) {
            std::vector<Location2> points;
            outline->getVertices(points);
            for (const Location2& p : points) {
                flat.extendXY(p);
                kept[0] = std::min(kept[0], p.x);
                kept[1] = std::min(kept[1], p.y);
                kept[2] = std::max(kept[2], p.x);
                kept[3] = std::max(kept[3], p.y);
            }
        }
        none = outlines.empty();
        if (layerFilter == nullptr) {
            HitCache& cached = keptHitCache();
            cached.boundsValid = true;
            cached.boundsEmpty = none || kept[0] > kept[2];
            std::copy(kept, kept + 4, cached.bounds);
            none = cached.boundsEmpty;
        }
    }
    if (none) {
        for (const Location2& p : mOutline) {
            flat.extendXY(p);
        }
        if (mOutline.empty()) {
            flat.extendXY(mLabelPoint);
        }
    }
    flat.minZ = f;
    flat.maxZ = c < f ? f : c;
    box.extendBox(flat);
}

void room::addToBounds(TovelView*, BoundingBox& box) const { addToBoundsIn(nullptr, box); }

bool room::hitBoxRefuses(const Location2& point, double tolerance)
{
    // The display outlines lie within the box of the wall-side points grown
    // by the thickest wall and the band: a point outside it is no hit, and
    // nothing is built or compared for it.
    const HitCache& kept = mHitCache && mHitCache->boxValid ? *mHitCache : hitCacheBox();
    const double* box = kept.box;
    const double margin = std::max(2.0 * tolerance, kept.thickest + 2.0 * tolerance);
    return !mWallSides.empty() && (point.x < box[0] - margin || point.x > box[2] + margin ||
                                   point.y < box[3] - margin || point.y > box[1] + margin);
}

void room::findHit(FindInfo& info, FindInfoResult& result)
{
    result.mDistance = std::numeric_limits<double>::max();
    const Location2& point = info.mPoint;
    if (hitBoxRefuses(point, info.mTolerance)) {
        return;
    }
    // The outer loop is hit only in a band along its walls: a point away from
    // every one of them is no hit, without the change check of its kept
    // outlines (it runs round every wall of the loop).
    if (mRoomType == RoomType::kExterior && !nearOwnWalls(*this, point, 2.0 * info.mTolerance)) {
        return;
    }
    const std::vector<std::shared_ptr<polyLineS>>& outlines = keptDisplayOutlines(2.0 * info.mTolerance);
    const double onEdge = 10000.0 * std::numeric_limits<double>::epsilon();
    for (size_t i = 0; i < outlines.size(); ++i) {
        const polyLineS& outline = *outlines[i];
        double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
        outline.getBox2D(left, top, right, bottom);
        if (point.x < std::min(left, right) - onEdge || point.x > std::max(left, right) + onEdge ||
            point.y < std::min(top, bottom) - onEdge || point.y > std::max(top, bottom) + onEdge) {
            continue;
        }
        if (outline.isInsideRegion(point) || isOnDisplayOutline(i, point, onEdge)) {
            result.mDistance = info.getToleranceBelow(1);
            return;
        }
    }
}

void room::drawObject(drawingContext& context)
{
    textObj* label = getRoomText();
    if (label == nullptr || !context.isLayerDisplayed(label->getEffectiveLayerId())) {
        return;
    }
    if (getPrefMgr().getInt(kLivingAreaLabelPreference) == 0 && mRoomType == RoomType::kExterior) {
        return;
    }
    std::string text;
    if (mRoomType != RoomType::kExterior && !context.isLayerDisplayed(LayerID(RoomTextLayer::kStandardArea))) {
        if (context.isLayerDisplayed(LayerID(RoomTextLayer::kInteriorArea))) {
            text = getInteriorAreaText();
        } else if (context.isLayerDisplayed(LayerID(RoomTextLayer::kDimensions))) {
            text = getDimensionsText();
        }
    } else {
        text = getStandardAreaText();
    }
    label->setNeverDisplayed(false);
    label->drawObject(context);
    if (text.empty()) {
        return;
    }
    // The area text sits under the label, centred on the same line, at 0.8
    // of the label's height: the label's height below its anchor along the
    // direction across the line.
    textObj line(nullptr);
    line.setText(text);
    line.setFontFace(label->getFontFace());
    line.setDirection(label->getDirection());
    line.setTextHeight(0.8 * label->getTextHeight());
    line.setFitFlags(textObj::kFitWidth | textObj::kFitHeight);
    line.setJustification(textObj::kJustifyCentre);
    const double angle = label->getReadingAngleDegrees() * M_PI / 180.0;
    const double down = label->getTextHeight() * 1.2;
    const Location2 at(label->getPosition().x + std::sin(angle) * down, label->getPosition().y - std::cos(angle) * down);
    line.setPosition(at);
    line.drawObject(context);
}

// Regular polygons: their vertices from the settings, their stored record,
// and the rings of walls or railings built round them.
#include "cad/PolygonInfo.h"

#include <algorithm>
#include <memory>
#include <cmath>
#include <new>
#include <utility>

#include "document/Document.h"
#include "document/WallType.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Vector2.h"
#include "shell/CommandIds.h"
#include "shell/TovelView.h"
#include "shell/WindowShell.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

constexpr int32_t kVersionPolygonCentreOnly = 300;
// Messages: the polygon could not be made (walls, or a plain polygon), and
// fewer walls were made than it has sides.
constexpr int32_t kNoMemoryForWalls = 272032157;
constexpr int32_t kNoMemoryForPolygon = 272032160;
constexpr int32_t kWallsMissing = 272032158;
// The per-plan default of deck railings.
constexpr int kDefaultDeckRailing = 23;
// The layer of walls built without a template.
constexpr int32_t kLegacyWallLayer = -23;


} // namespace

PolygonInfo::PolygonInfo(int32_t kind) : mEndAngle(2.0 * Vector2::kPi), mKind(kind)
{
    if (kind == kRegularPolygon) {
        mSideCount = 12;
        mRadius = 12.0;
        mSideLength = 12.0;
    } else if (kind == kRoom || kind == kDeck) {
        mSideCount = 8;
        mRadius = 60.0;
        mSideLength = 60.0;
    } else {
        mSideCount = 6;
        mRadius = 0.0;
        mSideLength = 1.0;
    }
}

void PolygonInfo::setRadius(double value)
{
    if (value >= 0.0) {
        mRadius = value;
    }
}

void PolygonInfo::setSideLength(double value)
{
    if (value >= 0.0) {
        mSideLength = value;
    }
}

void PolygonInfo::buildPoints(std::vector<Location2>& points) const
{
    points.clear();
    const int32_t n = mSideCount;
    const double size = mMode == kSideLength ? mSideLength : mRadius;
    if (n <= 0 || !(size > 0.0)) {
        return;
    }
    const double step = std::fabs(mEndAngle - mStartAngle) / n;
    const double half = step / 2.0;
    double radius = size;
    if (mMode == kRadiusToSide) {
        radius = size / std::cos(half);
    } else if (mMode == kSideLength) {
        radius = (size / 2.0) / std::sin(half);
    }
    double first = std::min(mStartAngle, mEndAngle);
    if (mStandardOrientation) {
        first = n % 2 == 0 ? half : Vector2::kPi / 2.0 - step;
    }
    try {
        points.reserve(static_cast<size_t>(n) + 1);
        for (int32_t i = 0; i <= n; ++i) {
            const double angle = first + i * step;
            points.emplace_back(mCentre.x + radius * std::cos(angle), mCentre.y + radius * std::sin(angle));
        }
    } catch (const std::bad_alloc&) {
        points.clear();
        points.shrink_to_fit();
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning,
                                    isWallKind() ? kNoMemoryForWalls : kNoMemoryForPolygon);
        return;
    }
    // Round a whole turn the last point is the first again exactly, so that
    // the walls along the polygon close on one point.
    if (std::fabs(std::fabs(mEndAngle - mStartAngle) - 2.0 * Vector2::kPi) < 1e-12) {
        points.back() = points.front();
    }
    if (mStartAngle > mEndAngle) {
        std::reverse(points.begin(), points.end());
    }
}

double PolygonInfo::referenceLineOffset(genPlanInfo& info, double thickness)
{
    const double h = thickness / 2.0;
    // The main layer of wall type 0, as thick as the walls themselves.
    const WallType& type = info.getWallTypeAt(0);
    const double l = type.getLineCount() > 0 ? type.getOffset(type.getMain()) : 0.0;
    switch (info.getWallResizeAbout()) {
    case 0: return 0.0;
    case 1: return h;
    case 2: return h - l;
    case 3: return h - l - thickness;
    case 4: return -h;
    default: return -1.0;
    }
}

void PolygonInfo::moveSizeInward(double offset)
{
    if (mMode == kRadiusToSide) {
        if (mRadius - offset >= 0.0) {
            mRadius -= offset;
        }
        return;
    }
    if (mSideCount <= 0) {
        return;
    }
    // Half the angle a side subtends at the centre: the sides move in by
    // the offset when the vertices move in by offset / cos(a).
    const double a = Vector2::kPi / mSideCount;
    const double along = offset / std::cos(a);
    if (mMode == kRadiusToVertex) {
        setRadius(mRadius - along);
    } else if (mMode == kSideLength) {
        setSideLength(mSideLength - 2.0 * std::sin(a) * along);
    }
}

int32_t PolygonInfo::buildWalls(plan& floor, TovelView* view)
{
    Document* document = floor.getDocument();
    genPlanInfo* info = floor.getGenInfo();
    if (info == nullptr || document == nullptr) {
        return 0;
    }
    const bool deck = mKind == kDeck;
    const Wall* model = deck ? dynamic_cast<const Wall*>(info->getDefaultObject(kDefaultDeckRailing)) : nullptr;
    const int32_t layer = model != nullptr ? model->getEffectiveLayerId().value() : kLegacyWallLayer;
    if (view != nullptr && !view->ensureLayerUsable(layer)) {
        return 0;
    }
    const auto newWall = [model] {
        auto* wall = model != nullptr ? new Wall(*model) : new Wall;
        // It leaves the template's points for its own.
        wall->releaseVertices();
        wall->setWallTypeIndex(0);
        return wall;
    };
    double thickness = 0.0;
    {
        const std::unique_ptr<Wall> sample(newWall());
        thickness = sample->getThickness();
    }
    // The polygon is where the walls' reference lines run: its size is
    // taken in by the line's offset for the building, and given back after.
    const double radius = mRadius;
    const double sideLength = mSideLength;
    moveSizeInward(referenceLineOffset(*info, thickness));
    std::vector<Location2> points;
    buildPoints(points);
    mRadius = radius;
    mSideLength = sideLength;

    const int32_t n = points.empty() ? 0 : static_cast<int32_t>(points.size()) - 1;
    // The walls meet on the polygon's corners: one point for each, shared
    // by the two walls there.
    std::vector<WallVertexPtr> corners;
    for (int32_t i = 0; i < n; ++i) {
        corners.push_back(std::make_shared<WallVertex>(points[static_cast<size_t>(i)]));
    }
    int32_t made = 0;
    std::vector<std::pair<int32_t, Wall*>> ring;
    for (int32_t i = 0; i < n; ++i) {
        Wall* wall = newWall();
        wall->setReferenceLine(pvector(points[static_cast<size_t>(i) + 1], points[static_cast<size_t>(i)]));
        wall->getVertices() = {corners[static_cast<size_t>((i + 1) % n)], corners[static_cast<size_t>(i)]};
        for (const WallVertexPtr& corner : wall->getVertices()) {
            corner->addWall(wall, false);
        }
        if (deck) {
            wall->setRailing(true);
            wall->setInvisible(!mIncludeRailing);
        }
        wall->moveToPlan(&floor, nullptr);
        ring.push_back({wall->getPlanIndex(), wall});
        ++made;
    }
    // The ring joins the walls around it once it is whole (a join may merge
    // or delete a wall: only those still in their slots are joined).
    for (const auto& [slot, wall] : ring) {
        if (floor.getWalls().getAt(slot) == wall) {
            wall->resolveOverlaps();
        }
    }
    document->invalidateRooms();
    document->BuildRoofFloorsCeilings(document->getRebuildFlags(), false);
    if (made < mSideCount) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kWallsMissing);
        if (deck && view != nullptr && view->getWindow() != nullptr) {
            // The user places the deck again.
            windowPostCommand(*view->getWindow(), kPolygonDeckCommand);
        }
    }
    return made;
}

void PolygonInfo::read(baseIOStream& stream)
{
    // Read whole before anything is kept: a record cut short leaves the
    // settings as they were.
    PolygonInfo read(mKind);
    read.mMode = stream.readInt32();
    read.mRadius = stream.readDouble();
    read.mSideLength = stream.readDouble();
    read.mSideCount = stream.readInt32();
    if (stream.getVersion() < kVersionPolygonCentreOnly) {
        stream.skip(4);
    }
    read.mCentre.x = stream.readDouble();
    read.mCentre.y = stream.readDouble();
    read.mStartAngle = stream.readDouble();
    read.mEndAngle = stream.readDouble();
    read.mStandardOrientation = stream.readUInt8() != 0;
    read.mKind = stream.readInt32();
    read.mIncludeRailing = stream.readUInt8() != 0;
    *this = read;
}

void PolygonInfo::write(baseIOStream& stream) const
{
    stream.writeInt32(mMode);
    stream.writeDouble(mRadius);
    stream.writeDouble(mSideLength);
    stream.writeInt32(mSideCount);
    stream.writeDouble(mCentre.x);
    stream.writeDouble(mCentre.y);
    stream.writeDouble(mStartAngle);
    stream.writeDouble(mEndAngle);
    stream.writeUInt8(mStandardOrientation ? 1 : 0);
    stream.writeInt32(mKind);
    stream.writeUInt8(mIncludeRailing ? 1 : 0);
}

// Where a wall framing member stands across its wall, its corners in 3D and
// its plan symbol: the cross box a plan shows where its cut passes through an
// upright member.
#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <typeinfo>
#include <vector>

#include <TopoDS_Shape.hxx>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "model/idManager.h"
#include "model/managedDocument.h"
#include "openings/bayWindow.h"
#include "openings/bowWindow.h"
#include "platform/CrossBox.h"
#include "platform/FrameProfile.h"
#include "platform/frameBox.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"
#include "wall/WallFraming.h"
#include "wall/WallHeightSegment.h"

namespace {

// The plan cuts upright members this high above the wall's bottom, and at
// least this far under its top.
constexpr double kPlanCutFeet = 4.0;
constexpr double kPlanCutBelowTopInches = 9.0;

// A member along a curved wall is built of eight straight pieces a radian,
// at least one and at most thirty, and of at least three when it is longer
// than two feet.
constexpr double kCurvedPiecesPerRadian = 8.0;
constexpr int kMostCurvedPieces = 30;
constexpr int kFewestLongCurvedPieces = 3;
constexpr double kLongCurvedMemberFeet = 2.0;
// A member whose box line runs along the elevation more than this (its
// unit direction's x) runs along its wall rather than up it.
constexpr double kAlongWallDirection = 0.02;
// Distances along a wall this far or less, and their differences, are
// finite.
constexpr double kFarAlong = 1.0e300;

// The point of a line at a distance from its start.
Location2 wallLinePointAt(const Line& line, double distance)
{
    return line.pointAtDistance2(distance, STARTV);
}

// A unit direction in 3D.
struct UnitDirection3 {
    double dx = 0.0;
    double dy = 0.0;
    double dz = 0.0;
};

// Turns the point by the angle about the axis through origin along the
// unit direction (right-handed).
Location3 turnedAboutAxis(const Location3& point, const Location3& origin, const UnitDirection3& unit, double angle)
{
    const double px = point.x - origin.x;
    const double py = point.y - origin.y;
    const double pz = point.z - origin.z;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double dot = unit.dx * px + unit.dy * py + unit.dz * pz;
    const double cx = unit.dy * pz - unit.dz * py;
    const double cy = unit.dz * px - unit.dx * pz;
    const double cz = unit.dx * py - unit.dy * px;
    return Location3(origin.x + px * c + cx * s + unit.dx * dot * (1.0 - c),
                     origin.y + py * c + cy * s + unit.dy * dot * (1.0 - c),
                     origin.z + pz * c + cz * s + unit.dz * dot * (1.0 - c));
}

// The ids a copy of the line takes from its table: its own when it has one;
// -1 when the copy takes others too (its utility record or arrows are copied
// with ids of their own, a class of its own may copy more) or the table
// records a copy.
int32_t lineCopyIds(const Line& line)
{
    if (typeid(line) != typeid(Line) || line.getUtility() != nullptr || line.getEndRecord() != nullptr) {
        return -1;
    }
    if (!line.hasManager()) {
        return 0;
    }
    return line.getManager().getIDManager().isRemapping() ? -1 : 1;
}

// The small wall of the wall's n-th bay or bow window (from 1): a bay's
// side or front wall 0 to 2, a bow's section; null when there is none.
Wall* bumpOutWallOf(const Wall& wall, int32_t window, int32_t index)
{
    lobject* found = wall.getNthBayOrBowWindow(window);
    if (found == nullptr || index < 0) {
        return nullptr;
    }
    if (auto* bay = dynamic_cast<bayWindow*>(found)) {
        return index < bayWindow::kElementCount ? bay->getSideWall(index) : nullptr;
    }
    if (auto* bow = dynamic_cast<bowWindow*>(found)) {
        return index < bow->getSectionCount() ? bow->getSection(index) : nullptr;
    }
    return nullptr;
}

} // namespace

frameBox::WallFaceLines::WallFaceLines(Wall& wall)
    : mWall(wall), mLength(wall.getLength()), mCore0(wall.getLayerLineOffset(0, 0, 0)),
      mCore1(wall.getLayerLineOffset(1, 0, 0)), mLineCopyIds(lineCopyIds(wall.getRefLine()))
{
    const WallFramingAxis axis = wallFramingAxisOf(wall);
    mOrigin = axis.origin;
    mSign = axis.sign;
}

frameBox::WallFaceLines::~WallFaceLines() = default;

frameBox::WallFaceLines& frameBox::WallFaceLines::facesOf(Wall& wall) const
{
    for (const std::unique_ptr<WallFaceLines>& other : mOtherWalls) {
        if (&other->mWall == &wall) {
            return *other;
        }
    }
    mOtherWalls.push_back(std::make_unique<WallFaceLines>(wall));
    return *mOtherWalls.back();
}

const Line& frameBox::WallFaceLines::lineAt(double offset)
{
    if (mLineCopyIds < 0) {
        mMadeForOneUse.push_back(mWall.makeOffsetLine(offset));
        return *mMadeForOneUse.back();
    }
    // Offsets are matched bit for bit: a line made for -0 may differ from
    // one made for +0 in the sign of a zero.
    const auto bits = std::bit_cast<uint64_t>(offset);
    for (const auto& [at, line] : mLines) {
        if (std::bit_cast<uint64_t>(at) == bits) {
            if (mLineCopyIds > 0) {
                mWall.getRefLine().getManager().getIDManager().passOverIDs(mLineCopyIds);
            }
            return *line;
        }
    }
    mLines.emplace_back(offset, mWall.makeOffsetLine(offset));
    return *mLines.back().second;
}

void frameBox::passOverCopyIds() const
{
    const bool partsCopied = getUtility() != nullptr || getEndRecord() != nullptr || mMolding != nullptr ||
                             mCustomOutline != nullptr || mSecondOutline != nullptr;
    idManager* own = hasManager() ? &getManager().getIDManager() : nullptr;
    if (partsCopied || (own != nullptr && own->isRemapping())) {
        const frameBox copy(*this);
        return;
    }
    if (own != nullptr) {
        own->passOverIDs(1);
    }
    if (mRoofPlaneRef.hasManager()) {
        mRoofPlaneRef.getManager().getIDManager().passOverIDs(1);
    }
}

int frameBox::getWallPlacement(WallPlacement& record) const
{
    Wall* wall = getOwnerWall();
    if (wall == nullptr) {
        return 0;
    }
    return getWallPlacement(WallFaceLines(*wall), record);
}

int frameBox::getWallPlacement(const WallFaceLines& faces, WallPlacement& record) const
{
    // Members of a bay or bow window's small walls name the window and the
    // wall they stand in.
    const WallFaceLines* placing = &faces;
    if (getMemberNumber() >= 0) {
        Wall* small = bumpOutWallOf(faces.mWall, getMemberNumber(), getMemberSubNumber());
        if (small == nullptr) {
            return 0;
        }
        placing = &faces.facesOf(*small);
    }
    double f0 = placing->mCore0;
    double f1 = placing->mCore1;
    const double d = mDepth;
    const double o = mFaceOffset;
    if (getKind(Kind::centredInWall)) {
        const double m = (f0 + f1) / 2.0;
        f1 = m + o + d / 2.0;
        f0 = m + o - d / 2.0;
    } else if (getKind(Kind::atWallSide0)) {
        f1 = f0 + d;
    } else if (getKind(Kind::atWallSide1)) {
        f0 = f1 - d;
    }
    record.face0 = f0;
    record.face1 = f1;
    record.wall = &placing->mWall;
    record.origin = placing->mOrigin;
    record.sign = placing->mSign;
    record.negative = placing->mSign < 0.0;
    return 1;
}

int frameBox::getFaceOutlines(WallFaceLines& faces, OutlineCornerPair& outlines, const Line* (&lines)[2],
                              WallPlacement& record) const
{
    if (which() != 68 || getWallPlacement(faces, record) == 0) {
        return -1;
    }
    passOverCopyIds();
    // The member's outline as it stands in its wall: on its axis moved by
    // its stored offsets (the member itself is not touched).
    const pvector placed = axisMovedBy(Vector2(mGroupShiftX * gFineIncrement, mGroupShiftY * gFineIncrement));
    int counts[2] = {getOutline(outlines[0], 0, &placed), 0};
    // The faces' outlines differ only where a wall framing member's ends
    // are shifted.
    if (getKind(Kind::isWallFraming) && (mWallEndShift[0] != 0 || mWallEndShift[1] != 0)) {
        counts[1] = getOutline(outlines[1], 1, &placed);
    } else {
        outlines[1] = outlines[0];
        counts[1] = counts[0];
    }
    WallFaceLines& placing = record.wall == &faces.mWall ? faces : faces.facesOf(*record.wall);
    lines[0] = &placing.lineAt(record.face0);
    lines[1] = &placing.lineAt(record.face1);
    size_t count = static_cast<size_t>(std::min(counts[0], counts[1]));
    if (count > kMaxWallCorners) {
        // A member's outline has at most six corners a face; the first six
        // are kept.
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "num <= 6");
        count = kMaxWallCorners;
    }
    return static_cast<int>(count);
}

Location3 frameBox::placedCorner(const WallFaceLines& faces, const WallPlacement& record,
                                 const OutlineCorners& outline, const Line& line, size_t i)
{
    const Location2& corner = outline[i];
    return Location3(wallLinePointAt(line, placedAlong(faces, record, line, corner.x)), corner.y);
}

int frameBox::getWallCorners(WallFaceLines& faces, std::array<Location3, kMaxWallCorners>& corners0,
                             std::array<Location3, kMaxWallCorners>& corners1, WallPlacement& record) const
{
    OutlineCornerPair outlines;
    const Line* lines[2] = {nullptr, nullptr};
    const int found = getFaceOutlines(faces, outlines, lines, record);
    if (found < 0) {
        return -1;
    }
    const auto count = static_cast<size_t>(found);
    std::array<Location3, kMaxWallCorners>* out[2] = {&corners0, &corners1};
    for (size_t face = 0; face < 2; ++face) {
        for (size_t i = 0; i < count; ++i) {
            (*out[face])[i] = placedCorner(faces, record, outlines[face], *lines[face], i);
        }
    }
    if (mRotation != 0.0 && count >= 4) {
        const Location3 centre((corners0[0].x + corners0[3].x + corners1[0].x + corners1[3].x) / 4.0,
                               (corners0[0].y + corners0[3].y + corners1[0].y + corners1[3].y) / 4.0,
                               (corners0[0].z + corners0[3].z + corners1[0].z + corners1[3].z) / 4.0);
        const double ux = corners0[1].x - corners0[0].x;
        const double uy = corners0[1].y - corners0[0].y;
        const double uz = corners0[1].z - corners0[0].z;
        const double length = std::sqrt(ux * ux + uy * uy + uz * uz);
        if (length > 0.0) {
            const UnitDirection3 unit{ux / length, uy / length, uz / length};
            for (std::array<Location3, kMaxWallCorners>* corners : out) {
                for (size_t i = 0; i < 4; ++i) {
                    (*corners)[i] = turnedAboutAxis((*corners)[i], centre, unit, mRotation);
                }
            }
        }
    }
    return static_cast<int>(count);
}

double frameBox::planCutHeight(const Wall& wall, const Location2& point, double cutAbove)
{
    bool failed = false;
    const double bottom = wall.getHeightAt(point, WallHeightSegment::kBase, 2, failed);
    const double top = wall.getHeightAt(point, WallHeightSegment::kTop, 2, failed);
    return std::min(bottom + cutAbove, top - kPlanCutBelowTopInches * gRoundUnitsPerInch);
}

bool frameBox::holdsHeight(double height) const
{
    const Location2 a = mAxis.getStart();
    const Location2 b = mAxis.getEndPoint(ENDV);
    const double low = std::min(a.y, b.y);
    const double high = std::max(a.y, b.y);
    return height >= low && height <= high;
}

bool frameBox::isCutByPlan(const Wall& wall, const Location2& point, double cutAbove) const
{
    return holdsHeight(planCutHeight(wall, point, cutAbove));
}

namespace {

// Whether the wall's bottom and top heights are the same at every point
// within kFarAlong along it: each kind's pieces level, all at one height,
// within that reach (a height read between or beyond them then takes no
// slope).
bool wallHeightsAreLevel(const Wall& wall)
{
    for (const int32_t kind : {WallHeightSegment::kBase, WallHeightSegment::kTop}) {
        bool seen = false;
        double height = 0.0;
        for (const WallHeightSegment& segment : wall.getHeightSegments()) {
            if (segment.getKind() != kind) {
                continue;
            }
            const double h = segment.getHeight(0);
            if (!std::isfinite(h) || segment.getHeight(1) != h || !(std::fabs(segment.getPosition(0)) <= kFarAlong) ||
                !(std::fabs(segment.getPosition(1)) <= kFarAlong) || (seen && h != height)) {
                return false;
            }
            seen = true;
            height = h;
        }
    }
    return true;
}

} // namespace

double frameBox::WallFaceLines::levelPlanCut(double cutAbove)
{
    if (!mLevelCutKnown || std::bit_cast<uint64_t>(mLevelCutAbove) != std::bit_cast<uint64_t>(cutAbove)) {
        mLevelCutKnown = true;
        mLevelCutAbove = cutAbove;
        mLevelCut = std::numeric_limits<double>::quiet_NaN();
        if (wallHeightsAreLevel(mWall)) {
            const double cut = planCutHeight(mWall, mWall.getRefLine().getStart(), cutAbove);
            if (std::isfinite(cut)) {
                mLevelCut = cut;
            }
        }
    }
    return mLevelCut;
}

void frameBox::updatePlanSymbol()
{
    Wall* wall = getKind(Kind::isWallFraming) && !getKind(Kind::isBlocking) ? getOwnerWall() : nullptr;
    if (wall == nullptr) {
        updatePlanSymbol(nullptr);
        return;
    }
    WallFaceLines faces(*wall);
    updatePlanSymbol(&faces);
}

void frameBox::updatePlanSymbol(WallFaceLines* faces)
{
    mCrossSection.reset();
    if (getKind(Kind::isWallFraming)) {
        mCachedSolid.reset();
    }
    if (!getKind(Kind::isWallFraming) || getKind(Kind::isBlocking) || faces == nullptr) {
        return;
    }
    const Wall* wall = &faces->getWall();
    const double cutAbove = kPlanCutFeet * 12.0 * gRoundUnitsPerInch;
    // Where the wall's cut height is the same all along it, a member whose
    // height range misses it needs no corners; placing it hands out its ids
    // all the same.
    const double levelCut = faces->levelPlanCut(cutAbove);
    const bool level = !std::isnan(levelCut);
    if (level && !holdsHeight(levelCut)) {
        WallPlacement record;
        if (which() == 68 && getWallPlacement(*faces, record) != 0) {
            passOverCopyIds();
            faces->lineAt(record.face0);
            faces->lineAt(record.face1);
        }
        return;
    }
    // Across the wall from the middle of the side-0 face's corners 1 and 2,
    // as long as the member is deep; only those corners and the side-1
    // face's corner 1 are placed, unless the member is turned.
    Location3 side0[3];
    Location3 side1;
    WallPlacement record;
    if (mRotation != 0.0) {
        std::array<Location3, kMaxWallCorners> all0{};
        std::array<Location3, kMaxWallCorners> all1{};
        if (getWallCorners(*faces, all0, all1, record) < 3) {
            return;
        }
        side0[1] = all0[1];
        side0[2] = all0[2];
        side1 = all1[1];
    } else {
        OutlineCornerPair outlines;
        const Line* lines[2] = {nullptr, nullptr};
        if (getFaceOutlines(*faces, outlines, lines, record) < 3) {
            return;
        }
        side0[1] = placedCorner(*faces, record, outlines[0], *lines[0], 1);
        side0[2] = placedCorner(*faces, record, outlines[0], *lines[0], 2);
        side1 = placedCorner(*faces, record, outlines[1], *lines[1], 1);
    }
    const Location2 start((side0[1].x + side0[2].x) / 2.0, (side0[1].y + side0[2].y) / 2.0);
    const Location2 end(start.x + side1.x - side0[1].x, start.y + side1.y - side0[1].y);
    // At a point within reach along the wall's line, the level cut is the
    // cut there.
    const bool cut = level && std::fabs(wall->getDistanceAlong(start)) <= kFarAlong ? true
                                                                                 : isCutByPlan(*wall, start, cutAbove);
    if (!cut) {
        return;
    }
    auto symbol = std::make_unique<CrossBox>();
    symbol->setAxis(pvector(start, end));
    symbol->setWidth(std::hypot(side0[2].x - side0[1].x, side0[2].y - side0[1].y));
    setCrossSection(std::move(symbol));
    makeProfileSymbol();
}

void frameBox::makeProfileSymbol()
{
    if (mCrossSection == nullptr || (mMemberType != kCChannel && mMemberType != kUChannel)) {
        return;
    }
    auto outline = std::make_shared<polyLineS2>();
    FrameProfile::forMemberType(mMemberType).makeCrossSection(*mCrossSection, *outline);
    mCrossSection->setProfileShape(std::move(outline));
}

int32_t frameBox::buildWallMemberFaces(plan3D& model, frameBox* faceOwner)
{
    Wall* wall = getOwnerWall();
    if (wall == nullptr) {
        return 0;
    }
    WallFaceLines faces(*wall);
    frameBox* owner = faceOwner != nullptr ? faceOwner : this;
    if (mMemberType == kCChannel || mMemberType == kUChannel) {
        return buildProfileFaces(model, *owner, &faces);
    }
    if (wall->isCurved() && std::fabs(mAxis.getDirection(STARTV).dx) > kAlongWallDirection) {
        OutlineCornerPair outlines;
        const Line* lines[2] = {nullptr, nullptr};
        WallPlacement record;
        if (getFaceOutlines(faces, outlines, lines, record) < 4) {
            return 0;
        }
        return buildCurvedWallMemberFaces(model, *owner, faces, outlines, lines, record);
    }
    std::array<Location3, kMaxWallCorners> side0{};
    std::array<Location3, kMaxWallCorners> side1{};
    WallPlacement record;
    if (getWallCorners(faces, side0, side1, record) < 4) {
        return 0;
    }
    const auto number = static_cast<int32_t>(owner->getID().value());
    const int32_t category = getFaceCategory();
    const bool negative = record.sign < 0.0;
    // The sides between the two faces' corners i and i + 1, and their
    // surface indices.
    constexpr std::array<int32_t, 4> kSideSurfaces{1, 2, 0, 3};
    int32_t built = 0;
    for (size_t i = 0; i < 4; ++i) {
        const size_t j = (i + 1) % 4;
        const Location3 quad[4] = {side0[i], side0[j], side1[j], side1[i]};
        if (model.addPolygonFace(quad, nullptr, 4, negative, number, category, kSideSurfaces[i], owner, true) != nullptr) {
            ++built;
        }
    }
    if (model.addPolygonFace(side0.data(), nullptr, 4, !negative, number, category, 9, owner, true) != nullptr) {
        ++built;
    }
    if (model.addPolygonFace(side1.data(), nullptr, 4, negative, number, category, 8, owner, true) != nullptr) {
        ++built;
    }
    return built;
}

TopoDS_Shape frameBox::buildWallProfileSolid(WallFaceLines& faces) const
{
    std::array<Location3, kMaxWallCorners> side0{};
    std::array<Location3, kMaxWallCorners> side1{};
    WallPlacement record;
    if (getWallCorners(faces, side0, side1, record) < 4) {
        return {};
    }
    // Corners 0 and 3 of a face are its start end's, 1 and 2 its far end's;
    // the section's width runs from corner 0 to 3 (1 to 2), its depth from
    // the side-0 face to the side-1 face.
    const std::array<FrameProfile::EndSection, 2> ends{
        FrameProfile::EndSection{side0[0], side0[3].difference(side0[0]), side1[0].difference(side0[0])},
        FrameProfile::EndSection{side0[1], side0[2].difference(side0[1]), side1[1].difference(side0[1])}};
    return FrameProfile::buildSolidBetween(mMemberType, getWidth(), std::fabs(record.face1 - record.face0), ends);
}

int frameBox::curvedWallSegmentCount(double arcLength, double radius)
{
    // Clamped as a double first: a tiny radius must not overflow the count.
    const double pieces = radius > 0.0 ? std::floor(arcLength / radius * kCurvedPiecesPerRadian) : 1.0;
    int count = static_cast<int>(std::clamp(pieces, 1.0, static_cast<double>(kMostCurvedPieces)));
    if (arcLength > kLongCurvedMemberFeet * gUnitsPerFoot) {
        count = std::max(count, kFewestLongCurvedPieces);
    }
    return count;
}

namespace {

// A corner of an end this close to the plane of the other three lies in it
// (in inches): an end cut plumb to the nearest minute of arc stays one
// face.
constexpr double kFlatEndInches = 1.0 / 1024.0;

// A quad made as two triangles, A B C and C D A, the diagonal between them
// not drawn; the other edges drawn. Answers the faces made.
int32_t addQuadAsTriangles(plan3D& model, const std::array<Location3, 4>& quad, bool reversed, int32_t number,
                           int32_t category, FaceObject* owner)
{
    const Location3 first[3] = {quad[0], quad[1], quad[2]};
    const Location3 second[3] = {quad[2], quad[3], quad[0]};
    constexpr uint8_t kDrawnBesideDiagonal[3] = {1, 1, 0};
    int32_t built = 0;
    for (const Location3* triangle : {first, second}) {
        if (model.addPolygonFace(triangle, kDrawnBesideDiagonal, 3, reversed, number, category, 0, owner, true) !=
            nullptr) {
            ++built;
        }
    }
    return built;
}

// Whether the quad's fourth corner lies in the plane of its first three.
bool isFlatQuad(const std::array<Location3, 4>& quad)
{
    const Location3 normal = quad[1].difference(quad[0]).cross(quad[2].difference(quad[0]));
    const double size = std::sqrt(normal.dot(normal));
    if (size == 0.0) {
        return false;
    }
    const double off = quad[3].difference(quad[0]).dot(normal) / size;
    return std::fabs(off) <= kFlatEndInches * gRoundUnitsPerInch;
}

} // namespace

double frameBox::placedAlong(const WallFaceLines& faces, const WallPlacement& record, const Line& line, double x)
{
    const double wallLength = record.wall != nullptr && record.wall != &faces.mWall ? record.wall->getLength() : faces.mLength;
    const double scale = wallLength > 0.0 ? line.getLength() / wallLength : 1.0;
    return record.sign * (x - record.origin) * scale;
}

int32_t frameBox::buildCurvedWallMemberFaces(plan3D& model, frameBox& owner, const WallFaceLines& faces,
                                             const OutlineCornerPair& outlines, const Line* const (&lines)[2],
                                             const WallPlacement& record) const
{
    if (faces.mLength <= 0.0 || lines[0] == nullptr || lines[1] == nullptr) {
        return 0;
    }
    // The pieces are counted on the arc halfway between the member's two
    // faces over the run of its box line (moved by its stored offsets).
    const Vector2 shift(mGroupShiftX * gFineIncrement, mGroupShiftY * gFineIncrement);
    const double from = record.sign * (mAxis.getStart().x + shift.dx - record.origin);
    const double to = record.sign * (mAxis.getEndPoint(ENDV).x + shift.dx - record.origin);
    const double middleScale = (lines[0]->getLength() + lines[1]->getLength()) / 2.0 / faces.mLength;
    const double middleRadius = (lines[0]->getRadius() + lines[1]->getRadius()) / 2.0;
    const int pieces = curvedWallSegmentCount(std::fabs(to - from) * middleScale, middleRadius);

    // On each face, the outline's edge from corner 0 to corner 1 and the
    // one from corner 3 to corner 2 (the member's two long edges there),
    // each followed along its face's arc from its own start corner to its
    // own end corner: rows[face][0] and rows[face][1], pieces + 1 points
    // each.
    std::array<std::array<std::vector<Location3>, 2>, 2> rows;
    constexpr std::array<std::array<size_t, 2>, 2> kRowCorners{{{0, 1}, {3, 2}}};
    for (size_t face = 0; face < 2; ++face) {
        const Line& line = *lines[face];
        for (size_t row = 0; row < 2; ++row) {
            const Location2& a = outlines[face][kRowCorners[row][0]];
            const Location2& b = outlines[face][kRowCorners[row][1]];
            const double alongA = placedAlong(faces, record, line, a.x);
            const double alongB = placedAlong(faces, record, line, b.x);
            std::vector<Location3>& points = rows[face][row];
            points.reserve(size_t(pieces) + 1);
            for (int k = 0; k <= pieces; ++k) {
                // The end points are the corners themselves.
                if (k == 0 || k == pieces) {
                    points.push_back(placedCorner(faces, record, outlines[face], line, kRowCorners[row][k == 0 ? 0 : 1]));
                    continue;
                }
                const double share = static_cast<double>(k) / pieces;
                points.emplace_back(wallLinePointAt(line, alongA + (alongB - alongA) * share),
                                    a.y + (b.y - a.y) * share);
            }
        }
    }
    const auto number = static_cast<int32_t>(owner.getID().value());
    const int32_t category = getFaceCategory();
    const bool negative = record.negative;
    const std::vector<Location3>& top0 = rows[0][0];
    const std::vector<Location3>& top1 = rows[1][0];
    const std::vector<Location3>& bottom0 = rows[0][1];
    const std::vector<Location3>& bottom1 = rows[1][1];
    int32_t built = 0;
    // Piece by piece, the four sides in the order and facing of a straight
    // member's box: the side from corner 0 to 1 across the wall, the face on
    // side 0, the side from corner 2 to 3, the face on side 1.
    for (size_t k = 0; k < size_t(pieces); ++k) {
        const size_t n = k + 1;
        built += addQuadAsTriangles(model, {top0[k], top0[n], top1[n], top1[k]}, negative, number, category, &owner);
        built += addQuadAsTriangles(model, {bottom0[n], bottom0[k], bottom1[k], bottom1[n]}, negative, number,
                                    category, &owner);
        built += addQuadAsTriangles(model, {top0[k], top0[n], bottom0[n], bottom0[k]}, !negative, number, category,
                                    &owner);
        built += addQuadAsTriangles(model, {top1[k], top1[n], bottom1[n], bottom1[k]}, negative, number, category,
                                    &owner);
    }
    // The two ends, through the corners the outlines give them: the end
    // from corner 1 to 2 and the start from corner 3 to 0.
    const size_t last = size_t(pieces);
    for (const std::array<Location3, 4>& end : {std::array<Location3, 4>{top0[last], bottom0[last], bottom1[last], top1[last]},
                                                std::array<Location3, 4>{bottom0[0], top0[0], top1[0], bottom1[0]}}) {
        if (isFlatQuad(end)) {
            if (model.addPolygonFace(end.data(), nullptr, 4, negative, number, category, 0, &owner, true) != nullptr) {
                ++built;
            }
        } else {
            built += addQuadAsTriangles(model, end, negative, number, category, &owner);
        }
    }
    return built;
}

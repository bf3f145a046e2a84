/*
 * Finds, places, sizes, draws and stores the trim on a wall corner, a full-height board or a stack
 * of quoin courses. findCornerCandidate picks a crossing of two connected walls' surface lines,
 * and placeAt turns it into two faces that run from one corner point; drawing, hit testing, bounds
 * and 3D derive their shapes from these. Faces are in plan units, thickness and course sizes in
 * whole divisions. placeAt leaves the faces one unit long, so its callers set or restore the width
 * afterwards. Methods of Wall and Document at the end keep corners in step with their walls.
 */
#include "wall/wallCorner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "shell/TovelView.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/WallAttachmentLinks.h"
#include "document/WallType.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/BoundingBox.h"
#include "foundation/Clr2Matl.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Location3.h"
#include "foundation/devTrans3.h"
#include "foundation/transform.h"
#include "foundation/Units.h"
#include "materials/matDesc.h"
#include "materials/matGatheredRow.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "materials/materialListAPI.h"
#include "materials/upgradeMaterialIndex.h"
#include "model/FindInfo.h"
#include "model/Object3DBounds.h"
#include "model/Visitor.h"
#include "roof/RoofPlanes.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"
#include "wall/FloorAttachments.h"
#include "wall/FloorWallIndex.h"
#include "wall/Wall.h"
#include "wall/WallPart.h"
#include "wall/WallVertex.h"
#include "shape/OrientedBox3.h"

namespace {

constexpr double kCornerLineTolerance = 0.01;
// The plan default material of corners, and of new quoins.
constexpr int kCornerDefaultMaterial = 25;
constexpr int kQuoinDefaultMaterial = 0;
constexpr int32_t kDetachFailed = 272000004;
// "Wall Corner Board".
constexpr int kMaterialPartName = 2627;

// Points a corner's reference at a wall; a reference that names another wall
// than before tells the floors' kept attachment tables.
void linkCornerWall(SmartIDPtr<Wall>& reference, const Wall* wall)
{
    // The identity is compared before and after, so that linking the same wall again reports
    // nothing. Code that fills a reference without this function, as read does, has to call
    // noteLinkChanged itself.
    const simpleID before = reference.getTargetID();
    reference.setObject(wall);
    if (!(reference.getTargetID() == before)) {
        wall_attachment_links::noteLinkChanged();
    }
}

} // namespace

// The tool's defaults, shared by every plan of the process: corner boards
// 3 1/2 x 3/4 inches, quoins 24 wide in courses of 12 with gaps of 1 1/2
// (in divisions of an inch). Each group is set while its first value is 0.
wallCorner::ToolDefaults& wallCorner::toolDefaults()
{
    static ToolDefaults defaults;
    // A width of 0 stands for a group not yet set, so changing a width to 0 brings its whole group
    // back to these values on the next call. The object is static: changes made through the
    // returned reference are seen by later callers.
    if (defaults.boardWidth == 0) {
        defaults.boardWidth = static_cast<int32_t>(3.5 * gStepsPerInch);
        defaults.boardThickness = static_cast<int32_t>(0.75 * gStepsPerInch);
    }
    if (defaults.quoinWidth == 0) {
        defaults.quoinWidth = static_cast<int32_t>(24 * gStepsPerInch);
        defaults.courseHeight = static_cast<int32_t>(12 * gStepsPerInch);
        defaults.gap = static_cast<int32_t>(1.5 * gStepsPerInch);
        defaults.quoinThickness = static_cast<int32_t>(1.5 * gStepsPerInch);
    }
    return defaults;
}

namespace {

// The surface line of a wall's main part on side 0 (the first boundary) or
// side 1 (the last).
pvector cornerSurfaceLine(const Wall& wall, int side)
{
    pvector line = wall.getReferenceLine();
    line.offsetSideways(wall.getMainPart().getLayerBoundaryOffset(side == 0 ? 0 : WallPart::kOutermost));
    return line;
}

// The distance of a point from the line towards its right (side 1).
double cornerRightDistance(const pvector& line, const Location2& point)
{
    // For a line running along +x and a point one unit below it this gives 0 - 1 * (-1) = 1, so
    // right is positive and left negative. The callers here rely on the sign alone.
    const Vector2& v = line.getVector();
    return v.dy * (point.x - line.getStart().x) - v.dx * (point.y - line.getStart().y);
}

double cornerCross(const Vector2& a, const Vector2& b)
{
    // Positive where b turns to the left of a: (1, 0) and (0, 1) give 1.
    return a.dx * b.dy - a.dy * b.dx;
}

// How far the point projects beyond the nearer end of the line (negative
// inside the segment).
double cornerOverhang(const pvector& line, const Location2& point)
{
    int16_t end = 0;
    return line.offsetBeyondNearestEnd(point, end);
}

// The crossings of the four pairs of surface lines of two walls, each with
// its distance from the point, kept in the candidate list: nearer ones clear
// the list, farther ones are dropped.
void offerCornerPair(Wall& first, Wall& second, const Location2& point, std::vector<WallCornerCandidate>& found,
                     double& best)
{
    static constexpr int kPairs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const auto& pair : kPairs) {
        const pvector a = cornerSurfaceLine(first, pair[0]);
        const pvector b = cornerSurfaceLine(second, pair[1]);
        bool parallel = false;
        const Location2 crossing = a.intersect(b, parallel, kCornerLineTolerance);
        if (parallel) {
            continue;
        }
        const double distance = crossing.distanceTo(point);
        // Only a strictly greater distance is dropped, so crossings at equal distance collect in
        // the list, and findCornerCandidate chooses among them by wall type. best is shared by the
        // calls of one pass, so a nearer crossing also clears what earlier pairs left.
        if (distance > best) {
            continue;
        }
        if (distance < best) {
            found.clear();
        }
        best = distance;
        WallCornerCandidate candidate;
        candidate.walls[0] = &first;
        candidate.walls[1] = &second;
        candidate.point = crossing;
        candidate.distance = distance;
        candidate.lines[0] = a;
        candidate.lines[1] = b;
        found.push_back(candidate);
    }
}

bool cornerWallsShareType(const WallCornerCandidate& candidate)
{
    return candidate.walls[0]->getMainPart().getWallTypeIndex() ==
           candidate.walls[1]->getMainPart().getWallTypeIndex();
}

} // namespace

// --- Finding a corner ---------------------------------------------------------------------

bool findCornerCandidate(plan& floor, const Location2& point, WallCornerCandidate& candidate)
{
    // The walls near the point, each paired with the walls it meets at its
    // vertices; the square searched widens until the best crossing lies in
    // it (or every wall was searched). Pairs are offered in the order of the
    // plan's list, lower slot first, as a pass over every pair would.
    auto& walls = floor.getWalls();
    const int32_t wallCount = walls.size();
    if (wallCount < 2) {
        return false;
    }
    FloorWallIndex& index = FloorWallIndex::of(floor);
    // The first reach is the larger of the pick distance and twice the largest thickness. If that
    // is not positive, multiplying it by 4 would never widen the search, so twelve inches are used
    // instead.
    double reach = std::max(floor.getPickDistance(), 2.0 * index.getLargestThickness());
    if (!(reach > 0.0)) {
        reach = 12.0 * gRoundUnitsPerInch;
    }
    std::vector<WallCornerCandidate> found;
    for (;;) {
        const std::vector<Wall*> near = index.wallsNear(point, reach);
        std::vector<std::pair<int32_t, int32_t>> pairs;
        for (Wall* wall : near) {
            const int32_t slot = walls.indexOf(wall);
            for (const WallVertexPtr& vertex : wall->getVertices()) {
                for (Wall* other : vertex->getWalls()) {
                    const int32_t otherSlot = other != nullptr && other != wall ? walls.indexOf(other) : -1;
                    if (otherSlot >= 0) {
                        pairs.emplace_back(std::min(slot, otherSlot), std::max(slot, otherSlot));
                    }
                }
            }
        }
        // A pair can be met from either wall and at each vertex the two share. Without removing
        // duplicates a crossing would be offered twice and tie with itself. Sorting also fixes
        // which of several equally near crossings comes first.
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
        found.clear();
        double best = std::numeric_limits<double>::max();
        for (const auto& [i, j] : pairs) {
            Wall* first = walls.getAt(i);
            Wall* second = walls.getAt(j);
            if (first->isConnectedTo(*second)) {
                offerCornerPair(*first, *second, point, found, best);
            }
        }
        // A crossing farther away than reach is not final, because a wall outside the square could
        // still offer a nearer one. With reach 24 and a best of 30 the pass is repeated with 96,
        // starting from an empty list.
        if ((!found.empty() && best <= reach) || static_cast<int32_t>(near.size()) >= walls.countObjects()) {
            break;
        }
        reach *= 4.0;
        if (!(reach < 1e12)) {
            break;
        }
    }
    if (found.empty()) {
        return false;
    }
    // Only crossings tied with the nearest are left in the list, so preferring two walls of the
    // same type never selects a farther corner.
    if (!cornerWallsShareType(found.front())) {
        const auto same = std::find_if(found.begin() + 1, found.end(), cornerWallsShareType);
        if (same != found.end()) {
            std::swap(found.front(), *same);
        }
    }
    candidate = found.front();
    return true;
}

// --- The object ---------------------------------------------------------------------------

wallCorner::wallCorner(Document* document)
    : ManagedObject(document), mThickness(gStepsPerInch), mTop(96.0 * gRoundUnitsPerInch)
{
}

wallCorner::wallCorner(const wallCorner& other)
    : lobject(other),
      ManagedObject(other),
      mGap(other.mGap),
      mBlockHeight(other.mBlockHeight),
      mThickness(other.mThickness),
      mReserved(other.mReserved),
      mStyle(other.mStyle),
      mFlags(other.mFlags),
      mLayer(other.mLayer),
      mPlanSlot(other.mPlanSlot),
      mMaterial(other.mMaterial),
      mWallSlots(other.mWallSlots),
      mWallEnds(other.mWallEnds),
      mWallSides(other.mWallSides),
      mBottom(other.mBottom),
      mTop(other.mTop),
      mFaces(other.mFaces)
{
    // The walls are asked from the original: one known there only by its old-file slot is resolved
    // through the original's plan, and the plan pointer is not among the members copied. The copy
    // thus gets identities.
    for (size_t i = 0; i < 2; ++i) {
        linkCornerWall(mWalls[i], other.getWall(static_cast<int>(i)));
    }
}

wallCorner::~wallCorner()
{
    if (mFloorPlanPtr != nullptr) {
        mFloorPlanPtr->removeWallCorner(this);
    }
}

bool wallCorner::accept(BaseVisitor& visitor) const
{
    return visiting::acceptAs<wallCorner, lobject>(*this, visitor);
}

bool wallCorner::accept(BaseVisitor& visitor)
{
    return visiting::acceptAs<wallCorner, lobject>(*this, visitor);
}

basePlan* wallCorner::getBasePlanPtr() const
{
    return mFloorPlanPtr;
}

void wallCorner::joinPlan(basePlan* target)
{
    if (auto* floor = dynamic_cast<plan*>(target)) {
        mFloorPlanPtr = floor;
    }
}

void wallCorner::detach()
{
    // The destructor passes silently over a corner with no plan, but detaching one is an error and
    // throws. The plan pointer itself is not cleared here.
    if (mFloorPlanPtr == nullptr) {
        VIX_THROW(kDetachFailed, "mFloorPlanPtr");
    }
    mFloorPlanPtr->removeWallCorner(this);
}

Wall* wallCorner::getWall(int i) const
{
    if (i != 0 && i != 1) {
        return nullptr;
    }
    // The identity comes first. A slot counts only while no wall is found by identity and the
    // corner has joined a plan, because slots are positions in that plan's wall list.
    if (const std::shared_ptr<Wall> wall = mWalls[static_cast<size_t>(i)].getObject()) {
        return wall.get();
    }
    const int32_t slot = mWallSlots[static_cast<size_t>(i)];
    if (slot >= 0 && mFloorPlanPtr != nullptr) {
        return mFloorPlanPtr->getWalls().getAt(slot);
    }
    return nullptr;
}

void wallCorner::setWall(int i, Wall* wall)
{
    if (i != 0 && i != 1) {
        return;
    }
    // Walls named by their place in an old file are named by identity now.
    for (size_t j = 0; j < 2; ++j) {
        // Both slots are cleared below, so the wall that is not being replaced has to get its
        // identity first, or the corner would lose it.
        if (mWallSlots[j] >= 0) {
            linkCornerWall(mWalls[j], getWall(static_cast<int>(j)));
        }
    }
    mWallSlots = {-1, -1};
    linkCornerWall(mWalls[static_cast<size_t>(i)], wall);
    wall_attachment_links::noteLinkChanged();
}

// --- Record -------------------------------------------------------------------------------

baseIOStream& wallCorner::read(baseIOStream& stream)
{
    // Earlier builds of the program wrote corners as empty records: such a
    // corner has no walls, and the next rebuild removes it.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    const int32_t version = stream.getVersion();
    if (version >= kVersionCornerIdentity) {
        readIdentity(stream);
    } else if (Document* document = stream.getDocument(); document != nullptr) {
        setDocument(*document);
    }
    lobject::read(stream);
    if (version > kVersionCornerListComponent) {
        // Read only to move the stream past it: nothing is kept, and write puts a default
        // component in its place.
        materialListComponentObj component;
        component.read(stream);
    }
    mStyle = stream.readInt16();
    stream.readInt16();
    mPlanSlot = version >= kVersionCornerWideFields ? stream.readInt32() : int32_t(stream.readInt16());
    if (version >= kVersionCornerMaterialNumber) {
        mMaterial = stream.readUInt16();
    } else {
        const uint8_t colour = stream.readUInt8();
        const uint8_t number = stream.readUInt8();
        // Older files give a material by colour or by number. Number 255 with another colour, say
        // 14, goes through the colour table; any other pair, 255 with 255 included, takes the
        // number and passes it to upgradeMaterialIndex.
        if (number == 255 && colour != 255) {
            int16_t material = static_cast<int16_t>(kUnsetMaterial);
            getClr2Matl().convertColor(colour, &material);
            mMaterial = static_cast<uint16_t>(material);
        } else {
            mMaterial = number;
            upgradeMaterialIndex(mMaterial, version);
        }
    }
    mFlags = stream.readInt16();
    mReserved = stream.readInt16();
    for (pvector& face : mFaces) {
        face.read(stream);
    }
    mWallSlots = {-1, -1};
    // Newer files name the walls by identity. Older ones name them by slot, which getWall can
    // resolve only after the corner has joined its plan, so the slots are kept as read until a
    // wall is set or the corner is placed again.
    if (version >= kVersionCornerWallReferences) {
        for (SmartIDPtr<Wall>& wall : mWalls) {
            wall.readIdentity(stream);
        }
    } else {
        for (int32_t& slot : mWallSlots) {
            slot = version >= kVersionCornerWideFields ? stream.readInt32() : int32_t(stream.readInt16());
        }
    }
    // The references were filled without linkCornerWall, so the change is reported here once for
    // both.
    wall_attachment_links::noteLinkChanged();
    for (int16_t& end : mWallEnds) {
        end = stream.readInt16();
    }
    for (int16_t& side : mWallSides) {
        side = stream.readInt16();
    }
    if (version >= kVersionCornerWideFields) {
        mBottom = stream.readDouble();
        mTop = stream.readDouble();
    } else {
        mBottom = stream.readFloat();
        mTop = stream.readFloat();
    }
    // At least 1, as in setThickness and create, so that a board's outer line never falls on its
    // face.
    mThickness = std::max<int16_t>(stream.readInt16(), 1);
    mBlockHeight = 0;
    mGap = 0;
    if (version > kVersionCornerWithoutCourses) {
        mBlockHeight = stream.readInt16();
        mGap = stream.readInt16();
    }
    if (version >= kVersionCornerLayer) {
        mLayer.read(stream);
    }
    return stream;
}

baseIOStream& wallCorner::write(baseIOStream& stream)
{
    // The fields follow the order that read expects for the newest version, wide fields included.
    // A change to this layout needs a new version and a branch in read, or existing files would be
    // read out of step.
    writeIdentity(stream);
    lobject::write(stream);
    materialListComponentObj().write(stream);
    stream.writeInt16(mStyle);
    stream.writeInt16(1);
    stream.writeInt32(mPlanSlot);
    stream.writeUInt16(mMaterial);
    stream.writeInt16(mFlags);
    stream.writeInt16(mReserved);
    for (const pvector& face : mFaces) {
        face.write(stream);
    }
    for (size_t i = 0; i < 2; ++i) {
        // A wall named by its place in an old file is named by its identity.
        SmartIDPtr<Wall> reference;
        reference.setObject(getWall(static_cast<int>(i)));
        reference.writeIdentity(stream);
    }
    for (const int16_t end : mWallEnds) {
        stream.writeInt16(end);
    }
    for (const int16_t side : mWallSides) {
        stream.writeInt16(side);
    }
    stream.writeDouble(mBottom);
    stream.writeDouble(mTop);
    stream.writeInt16(mThickness);
    stream.writeInt16(mBlockHeight);
    stream.writeInt16(mGap);
    mLayer.write(stream);
    return stream;
}

// --- Width ------------------------------------------------------------------------------------

int32_t wallCorner::getWidth() const
{
    // A positive cross product means an outside corner, where the boards lie beyond the corner
    // point and the lap of one thickness counts as width. Face 0 with 44 divisions and a thickness
    // of 12 then gives 56; on an inside corner the width is the 44 of the face.
    int32_t width = static_cast<int32_t>(std::lround(mFaces[0].getLength() * gLengthSubdivisions));
    if (cornerCross(mFaces[0].getVector(), mFaces[1].getVector()) > 0.0) {
        width += mThickness;
    }
    return width;
}

void wallCorner::setWidth(int32_t divisions)
{
    // The reverse of getWidth: 56 divisions with a lap of 12 leave faces of 44. A width smaller
    // than the lap gives length 0 instead of a negative one, and both faces get the same length.
    const int32_t lapped = cornerCross(mFaces[0].getVector(), mFaces[1].getVector()) > 0.0 ? mThickness : 0;
    const double length = std::max(divisions - lapped, 0) / double(gLengthSubdivisions);
    for (pvector& face : mFaces) {
        Vector2 v = face.getVector();
        v.setLength(length);
        face = pvector(face.getStart(), v);
    }
    setFacesValid(false);
}

void wallCorner::setThickness(int16_t thickness)
{
    // The width is read before the thickness changes and set again after it, so on an outside
    // corner the faces give way: at width 56, raising the thickness from 12 to 20 shortens them
    // from 44 to 36.
    const int32_t width = getWidth();
    mThickness = std::max<int16_t>(thickness, 1);
    setWidth(width);
}

// --- Placing ----------------------------------------------------------------------------------

void wallCorner::placeAt(const WallCornerCandidate& candidate)
{
    if (candidate.walls[0] == nullptr || candidate.walls[1] == nullptr) {
        return;
    }
    const Location2 corner = candidate.point;
    std::array<Wall*, 2> walls = {candidate.walls[0], candidate.walls[1]};
    for (size_t i = 0; i < 2; ++i) {
        Wall& wall = *walls[i];
        const Wall& other = *walls[1 - i];
        Vector2 direction = candidate.lines[i].getVector();
        direction.setLength(1.0);
        pvector face(corner, direction);
        // A face runs away from the other wall, never into it.
        const Location2 probe = face.getEndPoint(1);
        // The probe lies one unit along the face. Opposite signs against the other wall's two
        // surface lines mean that it is between them, inside that wall, so the face is turned. It
        // is then rebuilt from the corner, which has to stay its start.
        const double a = cornerRightDistance(cornerSurfaceLine(other, 0), probe);
        const double b = cornerRightDistance(cornerSurfaceLine(other, 1), probe);
        if ((a < 0.0) != (b < 0.0)) {
            face.reverse();
            face = pvector(corner, face.getVector());
        }
        mFaces[i] = face;
        // Side 1 is the right of the reference line and also takes a corner lying exactly on it.
        mWallSides[i] = cornerRightDistance(wall.getReferenceLine(), corner) >= 0.0 ? 1 : 0;
        mWallEnds[i] = wall.getReferenceLine().isEndNearer(corner) ? 1 : 0;
    }
    // Both faces run along their walls' segments, or both are turned.
    const double beyond0 = cornerOverhang(candidate.lines[0], mFaces[0].getEndPoint(1));
    const double beyond1 = cornerOverhang(candidate.lines[1], mFaces[1].getEndPoint(1));
    // The two parts together hold as soon as either tip projects beyond its wall's line. Both
    // faces are then turned together, never one alone, which keeps the angle between them.
    if ((beyond0 > 0.0 && beyond1 > 0.0) || ((beyond0 > 0.0) != (beyond1 > 0.0))) {
        for (pvector& face : mFaces) {
            face.reverse();
            face = pvector(corner, face.getVector());
        }
    }
    // Face 0 is the one the walls' crossing lies to the right of.
    bool parallel = false;
    const Location2 crossing =
        walls[0]->getReferenceLine().intersect(walls[1]->getReferenceLine(), parallel, kCornerLineTolerance);
    const Vector2& v = mFaces[1].getVector();
    const Location2& s = mFaces[1].getStart();
    // A positive value puts the crossing of the reference lines to the left of face 1. Boards go
    // to the right of face 0 and to the left of face 1, so the faces then change places, with
    // their walls, sides and ends; this keeps the boards on the side away from that crossing.
    if (!parallel && v.dx * (crossing.y - s.y) - v.dy * (crossing.x - s.x) > 0.0) {
        std::swap(walls[0], walls[1]);
        std::swap(mFaces[0], mFaces[1]);
        std::swap(mWallSides[0], mWallSides[1]);
        std::swap(mWallEnds[0], mWallEnds[1]);
    }
    for (size_t i = 0; i < 2; ++i) {
        // Linked only now, since the swap above decides which wall is number 0.
        linkCornerWall(mWalls[i], walls[i]);
    }
    mWallSlots = {-1, -1};
    const Location2 start = mFaces[0].intersect(mFaces[1], parallel, kCornerLineTolerance);
    if (!parallel) {
        // The faces must share one start: drawSelected joins their outlines there, and
        // closestPoint measures both from face 0's start. Parallel faces keep the corner point
        // they already have.
        for (pvector& face : mFaces) {
            face = pvector(start, face.getVector());
        }
    }
    // Its blocks in 3D are built again.
    setFacesValid(false);
}

bool wallCorner::replaceAt(const Location2& point)
{
    // False only for a corner outside a plan. Finding no crossing returns true and leaves the
    // corner as it was.
    if (mFloorPlanPtr == nullptr) {
        return false;
    }
    WallCornerCandidate candidate;
    if (!findCornerCandidate(*mFloorPlanPtr, point, candidate)) {
        return true;
    }
    // A scratch corner works out the new placing, so this one changes only after both walls are
    // known.
    wallCorner placed(nullptr);
    placed.placeAt(candidate);
    if (!placed.hasBothWalls()) {
        return true;
    }
    for (size_t i = 0; i < 2; ++i) {
        linkCornerWall(mWalls[i], placed.getWall(static_cast<int>(i)));
        mWallSides[i] = placed.mWallSides[i];
        mWallEnds[i] = placed.mWallEnds[i];
        // The scratch faces are one unit long, so each face keeps the length it had. A length of
        // -10 becomes 10 with the direction turned, which runs the same way from the corner.
        double length = mFaces[i].getLength();
        Vector2 direction = placed.mFaces[i].getVector();
        if (length < 0.0) {
            length = -length;
            direction = Vector2(-direction.dx, -direction.dy, 1.0);
        }
        direction.setLength(length);
        mFaces[i] = pvector(placed.mFaces[i].getStart(), direction);
    }
    mWallSlots = {-1, -1};
    setFacesValid(false);
    return true;
}

void wallCorner::followWalls()
{
    Wall* first = getWall(0);
    Wall* second = getWall(1);
    if (first == nullptr || second == nullptr || first == second || !first->isConnectedTo(*second) ||
        mFloorPlanPtr == nullptr) {
        return;
    }
    WallCornerCandidate candidate;
    candidate.walls[0] = first;
    candidate.walls[1] = second;
    // The corner keeps its own walls and stored sides, so unlike in replaceAt there is no search
    // that could jump to another crossing nearby. candidate.distance is left alone, as placeAt
    // does not read it.
    candidate.lines[0] = cornerSurfaceLine(*first, mWallSides[0]);
    candidate.lines[1] = cornerSurfaceLine(*second, mWallSides[1]);
    bool parallel = false;
    candidate.point = candidate.lines[0].intersect(candidate.lines[1], parallel, kCornerLineTolerance);
    if (parallel) {
        return;
    }
    // The width is taken before placeAt shortens the faces and restored after it. The corner is
    // invalidated before the faces move, while it still has its old place.
    const int32_t width = getWidth();
    mFloorPlanPtr->invalidateObject(this, -1, true);
    placeAt(candidate);
    setWidth(width);
}

double wallCorner::topUnderRoof(double top, double end, const Location2& higherEnd) const
{
    Document* document = mFloorPlanPtr != nullptr ? mFloorPlanPtr->getDocument() : nullptr;
    if (document == nullptr) {
        return top;
    }
    const double module = gUnitsPerFoot;
    double roof = 0.0;
    // A roof counts only if it lies higher than one foot below the lower of the two heights;
    // otherwise the wall's own top stands.
    if (findRoofPlaneAbove(*document, higherEnd, roof, top - 3.0 * module, true) == nullptr ||
        !(roof > std::min(top, end) - module)) {
        return top;
    }
    // Half an inch below the roof, but never above the wall's higher end. With heights of 96 and
    // 120 and a roof at 110, one unit to the inch, this gives 109.5; a roof at 130 gives 120.
    return std::min(roof - gRoundUnitsPerInch / 2.0, std::max(top, end));
}

// Samples each wall beside the corner and near the face's far end, then combines both walls into
// one bottom and one top. Returns -1, with nothing changed, when a face starts too far off its
// wall, and fixWallCornerHeights then deletes the corner. Otherwise it returns 1, even when no
// wall is found.
int wallCorner::updateHeights()
{
    std::array<double, 2> tops{};
    std::array<double, 2> bottoms{};
    std::array<double, 2> slopes{};
    std::array<bool, 2> present{};
    std::array<bool, 2> optioned{};
    for (size_t i = 0; i < 2; ++i) {
        const Wall* wall = getWall(static_cast<int>(i));
        if (wall == nullptr) {
            continue;
        }
        const double half = wall->getThickness() / 2.0;
        const pvector& face = mFaces[i];
        // half is half the wall's thickness, so the limit is two thicknesses: a wall 6 thick
        // allows an overhang of 12.
        if (cornerOverhang(wall->getReferenceLine(), face.getStart()) > 4.0 * half) {
            return -1;
        }
        // Heights are read a little way from the corner point: 4.5 inches for a wall 6 inches
        // thick, and never more than 6 inches.
        const double probe = std::min(1.5 * half, 6.0 * gRoundUnitsPerInch);
        const Location2 near = face.getPointAlong(probe, STARTV);
        const Location2 far = face.getPointAlong(std::max(face.getLength() - probe, 0.0), STARTV);
        bool failed = false;
        const int32_t side = mWallSides[i];
        bottoms[i] = wall->getHeightAt(wall->getReferenceLine().projectPoint(near),
                                       wall->isPonyWall() ? WallHeightSegment::kPonySplit : WallHeightSegment::kBase,
                                       side, failed);
        tops[i] = wall->getHeightAt(wall->getReferenceLine().projectPoint(near), WallHeightSegment::kTop, side, failed);
        const double end =
            wall->getHeightAt(wall->getReferenceLine().projectPoint(far), WallHeightSegment::kTop, side, failed);
        if (std::fabs(tops[i] - end) > gRoundUnitsPerInch) {
            // The wall's top slopes along the face (a gable wall): the trim
            // stops under the roof over its higher end.
            tops[i] = topUnderRoof(tops[i], end, end > tops[i] ? face.getStart() : face.getEndPoint(1));
        }
        // How far the top falls towards the far end, or 0 where it does not fall, worked out after
        // the roof limit.
        slopes[i] = tops[i] - std::min(tops[i], end);
        present[i] = true;
        optioned[i] = wall->getWallOption12() != 0;
    }
    if (!present[0] && !present[1]) {
        return 1;
    }
    for (size_t i = 0; i < 2; ++i) {
        if (!present[i]) {
            // A missing wall takes over the other's values, so the combination below treats both
            // alike; its slope stays 0.
            tops[i] = tops[1 - i];
            bottoms[i] = bottoms[1 - i];
            optioned[i] = optioned[1 - i];
        }
    }
    double top = 0.0;
    // Walls that differ in option 12 use the higher top. Otherwise the lower top is raised by the
    // difference, as far as the greater fall allows: tops of 96 and 120 give 96 with level walls,
    // 106 with a fall of 10 and 120 with a fall of 24.
    if (optioned[0] != optioned[1]) {
        top = std::max(tops[0], tops[1]);
    } else {
        top = std::min(tops[0], tops[1]) + std::min(std::fabs(tops[0] - tops[1]), std::max(slopes[0], slopes[1]));
    }
    const double bottom = optioned[0] && optioned[1] ? std::min(bottoms[0], bottoms[1]) : std::max(bottoms[0], bottoms[1]);
    if (top == 0.0) {
        top = 96.0 * gRoundUnitsPerInch;
    }
    const double before[2] = {mBottom, mTop};
    // A height moved by move or moveHeightEdge carries its flag and is left alone here. The faces
    // are invalidated only if a value really changed.
    if ((mFlags & kBottomSet) == 0) {
        mBottom = bottom;
    }
    if ((mFlags & kTopSet) == 0) {
        mTop = top;
    }
    if (mBottom != before[0] || mTop != before[1]) {
        setFacesValid(false);
    }
    return 1;
}

wallCorner* wallCorner::create(TovelView& view, const Location2& point, int kind)
{
    plan* floor = view.getPlanPtr();
    if (floor == nullptr) {
        return nullptr;
    }
    WallCornerCandidate candidate;
    // findCornerCandidate widens its search across the plan, so a crossing beyond the pick
    // distance has to be refused here, before anything is created.
    if (!findCornerCandidate(*floor, point, candidate) || candidate.distance > floor->getPickDistance()) {
        return nullptr;
    }
    const ToolDefaults& defaults = toolDefaults();
    auto* corner = new wallCorner(floor->getDocument());
    // The corner joins the plan before it is placed and measured, because updateHeights reaches
    // the document's roofs through the plan pointer. The pointer returned to the caller is to the
    // object already in the plan's list.
    corner->mPlanSlot = floor->addWallCorner(corner);
    corner->joinPlan(floor);
    corner->placeAt(candidate);
    if (kind == kCreateBoard) {
        // Thickness comes before width: on an outside corner setWidth subtracts the thickness in
        // force at that moment.
        corner->mThickness = static_cast<int16_t>(std::max(defaults.boardThickness, 1));
        corner->setWidth(defaults.boardWidth);
        corner->mStyle = kBoard;
    } else {
        corner->mThickness = static_cast<int16_t>(std::max(defaults.boardThickness, 1));
        corner->setWidth(defaults.quoinWidth);
        corner->mBlockHeight = static_cast<int16_t>(defaults.courseHeight);
        corner->mGap = static_cast<int16_t>(defaults.gap);
        corner->mStyle = kStaggeredQuoins;
    }
    corner->updateHeights();
    if (kind != kCreateBoard) {
        const genPlanInfo* info = floor->getGenInfo();
        if (info != nullptr) {
            corner->mMaterial = static_cast<uint16_t>(info->getDefaultMaterialNumber(kQuoinDefaultMaterial));
        }
        const Wall* first = corner->getWall(0);
        if (first != nullptr && first->getMainPart().getWallTypeIndex() != 0) {
            const WallType& type = first->getMainPart().getWallType();
            // The outermost layer on the corner's side. Lines bound layers, so 5 lines enclose
            // layers 0 to 3, and the last is 5 - 2 = 3. Its material overrides the plan default
            // unless it is unset.
            const int32_t layer = corner->mWallSides[0] == 0 ? 0 : type.getLineCount() - 2;
            const int16_t material = type.getLayerMaterial(layer);
            if (material != static_cast<int16_t>(kUnsetMaterial)) {
                corner->mMaterial = static_cast<uint16_t>(material);
            }
        }
    }
    return corner;
}

// --- Editing ------------------------------------------------------------------------------------

Location2 wallCorner::getPosition() const
{
    return mFaces[0].getMidPoint().midpoint(mFaces[1].getMidPoint());
}

void wallCorner::move(const Location3& offset)
{
    for (pvector& face : mFaces) {
        face = pvector(Location2(face.getStart().x + offset.x, face.getStart().y + offset.y), face.getVector());
    }
    // A vertical move pins both heights, so that updateHeights does not pull them back to the
    // walls.
    if (offset.z != 0.0) {
        mBottom += offset.z;
        mTop += offset.z;
        mFlags |= kBottomSet | kTopSet;
    }
    setFacesValid(false);
    // The shifted start serves as the search point: the corner snaps to the nearest crossing, or
    // stays where it was moved if none is found.
    replaceAt(mFaces[0].getStart());
}

void wallCorner::update()
{
    replaceAt(mFaces[0].getStart());
}

// --- Courses ------------------------------------------------------------------------------------

std::vector<wallCorner::Course> wallCorner::getCourses() const
{
    std::vector<Course> courses;
    if (mStyle == kBoard) {
        courses.push_back({mBottom, mTop, {1.0, 1.0}});
        return courses;
    }
    const double divisions = gLengthSubdivisions;
    const double gap = mGap / divisions;
    const double block = mBlockHeight / divisions;
    // Courses that take no height would never reach the top.
    if (!(block + gap > 0.0)) {
        return courses;
    }
    int longFace = 1;
    if (mStyle == kStaggeredQuoins) {
        const Vector2& v = mFaces[0].getVector();
        // On a square corner the first long face is the one nearer the x axis, whatever its
        // number: a face 0 at 180 degrees is long itself, one at 270 leaves it to face 1. Adding
        // 360 brings negative angles into the ranges below, and the 0.1 margins keep small
        // rounding errors from changing the answer.
        double angle = std::atan2(v.dy, v.dx) * 180.0 / M_PI;
        if (angle < -0.1) {
            angle += 360.0;
        }
        const bool alongX = (angle >= -0.1 && angle <= 45.1) || angle > 315.1 || (angle > 135.1 && angle <= 225.1);
        longFace = alongX ? 0 : 1;
    }
    if ((mFlags & kOtherFaceFirst) != 0) {
        longFace = 1 - longFace;
    }
    double c = mBottom;
    if (mStyle == kUniformQuoins) {
        // The grid of courses from elevation 0, in divisions.
        const double step = double(mBlockHeight) + double(mGap);
        const double b = std::round(mBottom * divisions) + gap + gRoundUnitsPerInch;
        // Rounding down to a whole step puts corners with equal course sizes on the same grid:
        // with b at 500 and a step of 216, c starts at 432 divisions. The std::max below trims a
        // course that begins under the bottom.
        c = std::floor(b / step) * step / divisions;
    }
    // No course starts within a gap and an inch of the top. With bottom 0, top 30, blocks of 12
    // and gaps of 1.5, one unit to the inch, the limit is 27.5 and the courses are 0 to 12, 13.5
    // to 25.5 and 27 to 30, the last cut short by the top.
    while (c < mTop - gap - gRoundUnitsPerInch) {
        Course course;
        course.bottom = std::max(c, mBottom);
        course.top = std::min(c + block, mTop);
        switch (mStyle) {
        case kStaggeredQuoins:
            course.weights[static_cast<size_t>(longFace)] = 1.0;
            course.weights[static_cast<size_t>(1 - longFace)] = 0.5;
            break;
        case kUniformQuoins:
            course.weights = {1.0, 1.0};
            break;
        default:
            // Remaining styles alternate full and half width on both faces together, starting full
            // unless kOtherFaceFirst is set.
            course.weights = longFace == 0 ? std::array<double, 2>{0.5, 0.5} : std::array<double, 2>{1.0, 1.0};
            break;
        }
        courses.push_back(course);
        c = course.top + gap;
        longFace = 1 - longFace;
    }
    return courses;
}

void wallCorner::moveHeightEdge(int mode, double distance)
{
    // The flag stops updateHeights from overwriting the moved edge. Any mode other than 1 moves
    // the bottom.
    if (mode == 1) {
        mTop += distance;
        mFlags |= kTopSet;
    } else {
        mBottom += distance;
        mFlags |= kBottomSet;
    }
    setFacesValid(false);
}

// --- Drawing and bounds ---------------------------------------------------------------------------

bool wallCorner::boardOutline(std::array<std::array<Location2, 4>, 2>& outline) const
{
    const double thickness = mThickness / double(gLengthSubdivisions);
    // Face 0's board lies to its right, face 1's to its left (outside the
    // walls); the right offset moves a line towards its right.
    pvector outer0 = mFaces[0];
    outer0.offsetSideways(thickness);
    pvector outer1 = mFaces[1];
    outer1.offsetSideways(-thickness);
    bool parallel = false;
    const Location2 outside = outer0.intersect(outer1, parallel, kCornerLineTolerance);
    if (parallel) {
        return false;
    }
    const std::array<const pvector*, 2> outers = {&outer0, &outer1};
    for (size_t i = 0; i < 2; ++i) {
        // Each board runs from the outer corner to the outer end, the inner end and the corner
        // point. The edge that would close it is the mitre shared by both boards, and drawObject
        // leaves it out by stopping one edge short.
        outline[i] = {outside, outers[i]->getEndPoint(1), mFaces[i].getEndPoint(1), mFaces[i].getStart()};
    }
    return true;
}

void wallCorner::findHit(FindInfo& info, FindInfoResult& result)
{
    const double half = mThickness / double(gLengthSubdivisions) / 2.0;
    double best = std::numeric_limits<double>::max();
    int32_t face = -1;
    for (int32_t i = 0; i < 2; ++i) {
        pvector centre = mFaces[static_cast<size_t>(i)];
        centre.offsetSideways(i == 0 ? half : -half);
        // The distance from the segment: across it within its span, else
        // from its nearer end.
        const double along = centre.distanceAlong(STARTV, info.mPoint);
        const double clamped = std::clamp(along, 0.0, centre.getLength());
        const double distance = centre.getPointAlong(clamped, STARTV).distanceTo(info.mPoint);
        if (distance < best) {
            best = distance;
            face = i;
        }
    }
    if (face < 0) {
        result.mObject = nullptr;
        return;
    }
    // Distances were measured to a board's centre line, so half the thickness comes off and a
    // point on the board gets 0. With a half thickness of 0.75, a point 2 from the centre line is
    // 1.25 away.
    result.mDistance = std::max(best - half, 0.0);
    result.mIndex = face;
}

void wallCorner::drawObject(drawingContext& context)
{
    const LayerID layer = getEffectiveLayerId();
    if (!context.isLayerDisplayed(layer)) {
        return;
    }
    std::array<std::array<Location2, 4>, 2> outline;
    if (!boardOutline(outline)) {
        return;
    }
    drawingContext::layerSelector selected(context, layer);
    for (const auto& board : outline) {
        for (size_t k = 0; k + 1 < board.size(); ++k) {
            context.drawLine(board[k], board[k + 1]);
        }
    }
}

void wallCorner::addToBounds(TovelView*, BoundingBox& box) const
{
    // The boards' outline, or the faces alone where it has none.
    std::vector<Location2> points;
    std::array<std::array<Location2, 4>, 2> outline;
    if (boardOutline(outline)) {
        for (const auto& board : outline) {
            points.insert(points.end(), board.begin(), board.end());
        }
    } else {
        for (const pvector& face : mFaces) {
            points.push_back(face.getStart());
            points.push_back(face.getEndPoint(1));
        }
    }
    for (const Location2& point : points) {
        box.extendPoint(Location3(point, mBottom));
        box.extendPoint(Location3(point, mTop));
    }
}

std::array<Location3, 4> wallCorner::faceOutline(int i) const
{
    const pvector& face = mFaces[i == 0 ? 0 : 1];
    const Location2 start = face.getStart();
    const Location2 end = face.getEndPoint(1);
    return {Location3(start, mBottom), Location3(start, mTop), Location3(end, mTop), Location3(end, mBottom)};
}

void wallCorner::drawSelected(drawingContext& context, int16_t handle)
{
    std::vector<Location2> points;
    for (int i = 0; i < 2; ++i) {
        if ((handle == 0 || handle == 1) && handle != i) {
            continue;
        }
        // The face's outline seen from above: back and forth along its line,
        // joined to the other face's at the corner point.
        const std::array<Location3, 4> outline = faceOutline(i);
        // Seen from above, points 2 and 3 are the far end, 0 and 1 the corner. Face 0 is walked
        // from its far end to the corner, face 1 out from the corner and back, so the path joins
        // without a stray line between the far ends.
        const std::array<size_t, 5> order = i == 0 ? std::array<size_t, 5>{3, 2, 1, 0, 0}
                                                   : std::array<size_t, 5>{0, 1, 2, 3, 0};
        for (const size_t k : order) {
            points.emplace_back(outline[k].x, outline[k].y);
        }
    }
    drawingContext::penSelector pen(context, host::PenStyle::Solid, 0,
                                    getPrefMgr().getColor(kPrefSelectionHighlightColor));
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        context.drawLine(points[k], points[k + 1]);
    }
}

void wallCorner::getAxes(OrientedBox3& frame) const
{
    Location3& origin = frame.origin;
    Location3& xAxis = frame.x;
    Location3& yAxis = frame.y;
    Location3& zAxis = frame.z;
    BoundingBox box;
    addToBounds(nullptr, box);
    origin = Location3(box.minX, box.minY, box.minZ);
    xAxis = Location3(box.maxX - box.minX, 0.0, 0.0);
    yAxis = Location3(0.0, box.maxY - box.minY, 0.0);
    zAxis = Location3(0.0, 0.0, box.maxZ - box.minZ);
}

void wallCorner::get3DBoundsIn(TovelView&, Object3DBounds& result, bool withCentre) const
{
    if (withCentre) {
        result.centre = Location3(getPosition(), (mBottom + mTop) / 2.0);
    }
    for (int i = 0; i < 2; ++i) {
        for (const Location3& point : faceOutline(i)) {
            result.points.push_back(point);
        }
    }
}

int32_t wallCorner::closestPoint(const Location2& point) const
{
    const Location2 corner = mFaces[0].getStart();
    const Vector2 offset(point.x - corner.x, point.y - corner.y);
    // Compares the point's offset across the two face lines, taken as endless; a tie goes to face
    // 0.
    const double across0 = std::fabs(cornerCross(mFaces[0].getVector(), offset));
    const double across1 = std::fabs(cornerCross(mFaces[1].getVector(), offset));
    return across1 < across0 ? 1 : 0;
}

int32_t wallCorner::closestPoint(const TovelView& view, const Location3& picked) const
{
    const Location3 inPlan = view.getDevTrans3().deviceToPlan3(picked);
    return closestPoint(Location2(inPlan.x, inPlan.y));
}

pvector wallCorner::getEdgeBox(int32_t edge, int16_t mode) const
{
    const double length = mFaces[edge == 1 ? 1 : 0].getLength();
    // The line is in the face's own flat view: x runs along the face and y is the height above the
    // bottom. Mode 1 gives the top edge, mode 0 the bottom edge.
    const double height = mode == 1 ? mTop - mBottom : 0.0;
    if (mode != 0 && mode != 1) {
        return pvector();
    }
    return pvector(Location2(0.0, height), Location2(length, height));
}

int16_t wallCorner::getDefaultMaterialNumber(int32_t) const
{
    const genPlanInfo* info = mFloorPlanPtr != nullptr ? mFloorPlanPtr->getGenInfo() : nullptr;
    return info != nullptr ? static_cast<int16_t>(info->getDefaultMaterialNumber(kCornerDefaultMaterial))
                           : static_cast<int16_t>(kUnsetMaterial);
}

std::string wallCorner::getMaterialPartName(int32_t) const
{
    return loadResourceString(kMaterialPartName);
}

// --- 3D -------------------------------------------------------------------------------------------

void wallCorner::build3DFaces(plan3D& model)
{
    buildFaces(model);
}

int32_t wallCorner::buildFaces(plan3D& model)
{
    int32_t made = 0;
    for (const Course& course : getCourses()) {
        made += buildCourse(model, course);
    }
    return made;
}

bool wallCorner::isFaceShownIn(const Face&, const viewScene& scene)
{
    // A limited scene shows the trim only if it shows both walls, so one hidden or missing wall
    // hides it.
    if (!scene.isLimited()) {
        return true;
    }
    const Wall* first = getWall(0);
    const Wall* second = getWall(1);
    return first != nullptr && second != nullptr && scene.showsWall(first->getPlanIndex()) &&
           scene.showsWall(second->getPlanIndex());
}

int32_t wallCorner::buildCourse(plan3D& model, const Course& course)
{
    // Kind of the faces of exterior trim.
    static constexpr int32_t kTrimFaceKind = 86;
    const double thickness = mThickness / double(gLengthSubdivisions);
    // The back of a board stays a tenth of an inch off the face line, so it does not lie in one
    // plane with the wall's surface.
    const double inset = gRoundUnitsPerInch / 10.0;
    std::array<pvector, 2> outer;
    std::array<pvector, 2> inner;
    for (size_t i = 0; i < 2; ++i) {
        // The board's share of the face, a negative length running back.
        Vector2 v = mFaces[i].getVector();
        // Weights shorten a board from its far end: with faces 24 long, weights 1 and 0.5 give
        // boards of 24 and 12 that still meet at the corner.
        v.setLength(v.length * course.weights[i]);
        const pvector line(mFaces[i].getStart(), v);
        const double outward = i == 0 ? 1.0 : -1.0;
        outer[i] = line;
        outer[i].offsetSideways(outward * thickness);
        inner[i] = line;
        inner[i].offsetSideways(outward * inset);
    }
    bool parallel = false;
    // Both crossings are found before any face is added, so a course on parallel faces adds none
    // and returns 0.
    const Location2 outerCorner = outer[0].intersect(outer[1], parallel, kCornerLineTolerance);
    if (parallel) {
        return 0;
    }
    const Location2 innerCorner = inner[0].intersect(inner[1], parallel, kCornerLineTolerance);
    if (parallel) {
        return 0;
    }
    const double zb = course.bottom;
    const double zt = course.top;
    int32_t made = 0;
    auto add = [&](const std::array<Location3, 4>& points, const uint8_t* flags, bool reversed) {
        if (model.addPolygonFace(points.data(), flags, 4, reversed, mPlanSlot, kTrimFaceKind, 0, this, true) !=
            nullptr) {
            ++made;
        }
    };
    // No face lies against the wall or along the mitre: the edge from the
    // outer to the inner crossing is left undrawn on the caps.
    static constexpr uint8_t kCapEdges[4] = {0, 1, 1, 1};
    for (size_t i = 0; i < 2; ++i) {
        const Location2 outerEnd = outer[i].getEndPoint(1);
        const Location2 innerEnd = inner[i].getEndPoint(1);
        // Front, free end, bottom and top follow for each board, up to eight faces a course. The
        // board of face 1 lies on the other side of its line, so each reversed flag is the
        // opposite of face 0's.
        add({Location3(outerCorner, zb), Location3(outerCorner, zt), Location3(outerEnd, zt), Location3(outerEnd, zb)},
            nullptr, i == 1);
        add({Location3(innerEnd, zb), Location3(innerEnd, zt), Location3(outerEnd, zt), Location3(outerEnd, zb)},
            nullptr, i == 0);
        add({Location3(outerCorner, zb), Location3(innerCorner, zb), Location3(innerEnd, zb), Location3(outerEnd, zb)},
            kCapEdges, i == 0);
        add({Location3(outerCorner, zt), Location3(innerCorner, zt), Location3(innerEnd, zt), Location3(outerEnd, zt)},
            kCapEdges, i == 1);
    }
    return made;
}

// --- Moving with walls and plans ------------------------------------------------------------------

void wallCorner::transform(const ::transform& matrix)
{
    for (pvector& face : mFaces) {
        face.transformBy(matrix);
    }
    setFacesValid(false);
}

void wallCorner::mirror(const pvector& axis)
{
    std::array<pvector, 2> reflected;
    for (size_t i = 0; i < 2; ++i) {
        Location2 start = mFaces[i].getStart();
        start.mirrorAcross(axis);
        Vector2 direction = mFaces[i].getVector();
        direction.mirrorAbout(axis.getVector());
        reflected[i] = pvector(start, direction);
    }
    // Both walls are fetched before any link is rewritten; otherwise the second link would be read
    // from a value already replaced.
    std::array<Wall*, 2> walls = {getWall(0), getWall(1)};
    // A reflection turns left into right, while boards lie to the right of face 0 and to the left
    // of face 1. Exchanging the faces restores that rule, and walls, sides and ends have to move
    // with them.
    mFaces = {reflected[1], reflected[0]};
    for (size_t i = 0; i < 2; ++i) {
        linkCornerWall(mWalls[i], walls[1 - i]);
    }
    mWallSlots = {-1, -1};
    std::swap(mWallSides[0], mWallSides[1]);
    std::swap(mWallEnds[0], mWallEnds[1]);
    for (int16_t& end : mWallEnds) {
        // The ends are also inverted, not just swapped between the walls: 1 and 1 become 0 and 0.
        // Any other value is kept.
        end = end == 0 ? int16_t(1) : end == 1 ? int16_t(0) : end;
    }
    setFacesValid(false);
}

// --- Materials list -----------------------------------------------------------------------------

void wallCorner::addMaterialListItems(matList& list)
{
    // A corner whose walls are gone (the next rebuild removes it) is no trim.
    if (!hasManager() || mFloorPlanPtr == nullptr || !hasBothWalls()) {
        return;
    }
    // Only the corner point is tested, so trim at the area's border is listed whole or not at all.
    if (const polyLineS* area = list.getAreaPolyline(); area != nullptr && !area->isInsideRegion(mFaces[0].getStart())) {
        return;
    }
    const matEntryTexts texts = readGatheredEntry(kRowCategory, kRowItem);
    matRecord row;
    row.setItemNumber(kRowItem);
    row.setItemVariant(0);
    row.setSizeText(texts.description);
    row.setDescription(fillGatheredPattern(texts.pattern, {std::string(formatLength(mThickness)),
                                                            std::string(formatLength(getWidth()))}));
    const genPlanInfo* info = mFloorPlanPtr->getGenInfo();
    uint16_t number = mMaterial;
    if (number == kUnsetMaterial && info != nullptr) {
        number = static_cast<uint16_t>(info->getDefaultMaterialNumber(kCornerDefaultMaterial));
    }
    if (info != nullptr) {
        row.addMaterialName(info->getDefaultMatDesc(static_cast<int16_t>(number)));
    }
    row.setUnitType(kRowUnitType);
    int32_t ioCount = 0;
    // The amount listed is the trim's height; thickness and width go into the description.
    list.addRecord(row, kRowCategory, ioCount, roundAmount(mTop - mBottom), false, false, false);
}

// --- The corners of walls and documents -------------------------------------------------------

void Wall::updateCorners()
{
    auto* floor = dynamic_cast<plan*>(getBasePlanPtr());
    if (floor == nullptr) {
        return;
    }
    // A corner re-placed does not leave the table's answer: it keeps its two
    // walls (or, if it takes others, the next wall's asking makes the table
    // again).
    for (wallCorner* corner : FloorAttachments::of(*floor).cornersOf(*this)) {
        if (corner->getWall(0) == this || corner->getWall(1) == this) {
            corner->followWalls();
        }
    }
}

void Wall::relinkCornersAtEnd(Wall* fresh)
{
    auto* floor = dynamic_cast<plan*>(getBasePlanPtr());
    if (floor == nullptr) {
        return;
    }
    auto corners = floor->getWallCorners().objects();
    while (wallCorner* corner = corners.next()) {
        for (int i = 0; i < 2; ++i) {
            // Corners at end 0 stay with this wall; only those at end 1 go over to fresh.
            if (corner->getWall(i) == this && corner->getWallEnd(i) == 1) {
                corner->setWall(i, fresh);
            }
        }
    }
}

void Wall::replaceInCorners(Wall* replacement)
{
    // A wall being absorbed may already be out of its floor's list; its
    // replacement's floor holds the corners then.
    auto* floor = dynamic_cast<plan*>(getBasePlanPtr());
    if (floor == nullptr && replacement != nullptr) {
        floor = dynamic_cast<plan*>(replacement->getBasePlanPtr());
    }
    if (floor == nullptr) {
        return;
    }
    auto corners = floor->getWallCorners().objects();
    while (wallCorner* corner = corners.next()) {
        for (int i = 0; i < 2; ++i) {
            if (corner->getWall(i) == this) {
                // A null replacement empties the link, and fixWallCornerHeights then removes the
                // corner for lack of a wall.
                corner->setWall(i, replacement);
            }
        }
    }
}

void Document::fixWallCornerHeights()
{
    for (int32_t f = 0; f < getFloorCount(); ++f) {
        plan* floor = getFloorPlan(f);
        if (floor == nullptr) {
            continue;
        }
        auto& corners = floor->getWallCorners();
        for (int32_t i = 0; i < corners.size(); ++i) {
            wallCorner* corner = corners.getAt(i);
            // A corner whose walls are gone (deleted with them) goes too.
            if (corner != nullptr && (!corner->hasBothWalls() || corner->updateHeights() < 0)) {
                // The slot is emptied rather than taken out, so the other corners keep their slots
                // and the loop its index. This comes before the delete, so the list does not point
                // to a destroyed corner.
                corners.setAt(i, nullptr);
                delete corner;
            }
        }
    }
}

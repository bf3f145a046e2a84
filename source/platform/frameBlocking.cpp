// Member ends that move along a member's slope, and blocking rows: the
// entries of the members a row crosses, its ends trimmed at the members it
// runs into, and the blocks drawn between the crossed members.
#include <algorithm>
#include <cmath>
#include <memory>

#include "cad/cadDetail.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "platform/frameBox.h"
#include "platform/platForm.h"
#include "roof/Roof.h"
#include "roof/roofParms.h"
#include "wall/wallFrameSpec.h"

namespace {

constexpr double kBlockMinutesToRadians = 3.141592653589793 / (180.0 * 60.0);
constexpr int16_t kFramingMemberWhich = 68;
// The joist widths of a floor's framing entry, in unit steps.
constexpr size_t kCeilingJoistWidthWord = 2;
constexpr size_t kFloorJoistWidthWord = 5;
// The value of a floor's framing entry that picks the block style of new
// rows: staggered or cross bridging, one pair of bits for rows under floor
// platforms and one for the others.
constexpr size_t kBlockStyleWord = 11;
constexpr uint16_t kFloorRowsStaggered = 0x100;
constexpr uint16_t kFloorRowsBridging = 0x200;
constexpr uint16_t kOtherRowsStaggered = 0x20;
constexpr uint16_t kOtherRowsBridging = 0x40;

Location2 blockOffset(const Location2& p, const Vector2& unit, double distance)
{
    return {p.x + unit.dx * distance, p.y + unit.dy * distance};
}

// The cell of a coordinate in a row of count cells from origin, those
// outside taken to the nearest.
int32_t blockingGridCell(double value, double origin, double cell, int32_t count)
{
    const double c = std::floor((value - origin) / cell);
    return int32_t(std::clamp(c, 0.0, double(count - 1)));
}

bool sameRoofPlane(const frameBox& a, const frameBox& b)
{
    const SmartID& x = a.getRoofPlaneRef();
    const SmartID& y = b.getRoofPlaneRef();
    return !(x < y) && !(y < x);
}

// Whether the row braces the member: rafters of its roof plane, floor
// members at its height, ceiling members and roof trusses at its height,
// or wall framing with wall framing.
bool bracesMember(const frameBox& row, const frameBox& member)
{
    using Kind = frameBox::Kind;
    if (row.getKind(Kind::isRafter) && (member.getKind(Kind::isRafter) || member.isRoofTruss())) {
        return sameRoofPlane(row, member);
    }
    const bool walls = row.isWallFraming() && member.isWallFraming();
    const bool floors = row.getKind(Kind::isFloor) && member.getKind(Kind::isFloor);
    const bool ceilings = row.getKind(Kind::isCeiling) && (member.getKind(Kind::isCeiling) || member.isRoofTruss());
    if (floors || ceilings) {
        const double rowMiddle = row.getEndHeight(STARTV) - row.getDepth() / 2.0;
        const double memberMiddle = member.getEndHeight(STARTV) - member.getDepth() / 2.0;
        return walls || std::fabs(rowMiddle - memberMiddle) <= member.getDepth() / 2.0;
    }
    return walls;
}

// The joist width of the floor framing entry that frames a platform: the
// floor joists of the floor below a floor platform, the ceiling joists of
// the floor below a ceiling kept on the floor above, else of its own floor.
// The width given when the entry is missing.
double platformJoistWidth(const plan& where, const platForm& platform, double given)
{
    Document* document = where.getDocument();
    if (document == nullptr) {
        return given;
    }
    const int32_t kind = platform.getPlatKind();
    const int32_t floor = kind == platForm::kFloor || kind == platForm::kCeilingBelow ? platform.getFloorNo() - 1
                                                                                      : platform.getFloorNo();
    const roofParmsA::Values* words = document->getRoofParms().getFloorValues(floor);
    if (words == nullptr) {
        return given;
    }
    return (*words)[kind == platForm::kFloor ? kFloorJoistWidthWord : kCeilingJoistWidthWord] * gFineIncrement;
}

} // namespace

// --- Placing --------------------------------------------------------------------------

void frameBox::place(const pvector& axis, double width, picture& where)
{
    setAxis(axis);
    setWidth(width);
    where.addObject(this, where.getObjectList().size(), 1);
    if ((where.getFlags() & kPictureFramingFilled) != 0) {
        setFillStyleNumber(1);
    }
}

void frameBox::placeOnPlatform(const pvector& axis, double width, picture& where, const platForm& platform)
{
    place(axis, width, where);
    const plan* floorPlan = dynamic_cast<const plan*>(where.getOwner());
    VIX_ASSERT(floorPlan != nullptr);
    mMemberSubNumber = static_cast<int32_t>(platform.getID().value());
    mMemberNumber = platform.getFloorNo();
    const double structure = platform.getThicknessSteps() * gFineIncrement;
    if (getWidth() <= 0.0) {
        setWidth(platformJoistWidth(*floorPlan, platform, getWidth()));
    }
    if (platform.getPlatKind() == platForm::kFloor) {
        const double top = platform.getExtraThickness() * gFineIncrement;
        mDepth = structure - top;
        mEndHeight = {platform.getElevation() - top, platform.getElevation() - top};
        setKind(Kind::isFloor, true);
    } else {
        mDepth = structure;
        mEndHeight = {platform.getElevation(), platform.getElevation()};
        setKind(Kind::isCeiling, true);
    }
}

frameBox* createFramingMember(const pvector& axis, double width, picture& where)
{
    auto* member = new frameBox();
    member->place(axis, width, where);
    return member;
}

frameBox* createPlatformMember(const pvector& axis, double width, picture& where, const platForm& platform)
{
    auto* member = new frameBox();
    member->placeOnPlatform(axis, width, where, platform);
    return member;
}

// --- Member ends --------------------------------------------------------------------------

void frameBox::setCorner(int16_t end, const Location2& point)
{
    const double length = getLength();
    if (length > 0.0) {
        const double along = mAxis.distanceAlong(STARTV, point);
        const double height = mEndHeight[0] + along * (mEndHeight[1] - mEndHeight[0]) / length;
        mEndHeight[end == ENDV ? 1 : 0] = height;
    }
    mAxis.moveEndTo(end, point);
    mCachedBounds.reset();
}

bool frameBox::moveEndToLine(int16_t end, const frameBox& edge)
{
    const pvector& line = edge.getAxis();
    // The side of the edge member that faces this member's other end.
    const Location2 other = mAxis.getEndPoint(end == ENDV ? STARTV : ENDV);
    const double towards = edge.sideOf(other) >= 0.0 ? 1.0 : -1.0;
    const Vector2 right = edge.getRightNormal();
    const pvector face(blockOffset(line.getStart(), right, towards * edge.getWidth() / 2.0), line.getVector());
    return moveEndOntoLine(end, face);
}

bool frameBox::moveEndOntoLine(int16_t end, const pvector& line)
{
    bool parallel = false;
    const Location2 at = mAxis.intersect(line, parallel, 0.01);
    if (parallel) {
        return false;
    }
    frameBox::setCorner(end, at);
    return true;
}

bool frameBox::fitToEdge(int16_t end, const frameBox* edge, const Roof* roofPlane)
{
    if (edge != nullptr && !moveEndToLine(end, *edge)) {
        return false;
    }
    return fitHeightsToRoof(roofPlane);
}

bool frameBox::fitToSegment(int16_t end, const pvector* segment, const Roof* roofPlane)
{
    if (segment != nullptr && !moveEndOntoLine(end, *segment)) {
        return false;
    }
    return fitHeightsToRoof(roofPlane);
}

bool frameBox::fitHeightsToRoof(const Roof* roofPlane)
{
    if (roofPlane == nullptr) {
        update(kFitUpdateFlags);
        return true;
    }
    for (const int16_t end : {STARTV, ENDV}) {
        mEndHeight[size_t(end)] = roofPlane->getSurfaceHeightAt(mAxis.getEndPoint(end), kRoofTopSurface, -1);
    }
    return true;
}

double frameBox::heightAt(const Location2& point) const
{
    const double length = getLength();
    if (length <= 0.1) {
        return mEndHeight[0];
    }
    const double t = mAxis.distanceAlong(STARTV, point) / length;
    return mEndHeight[0] + t * (mEndHeight[1] - mEndHeight[0]);
}

bool frameBlocking::getSnapGeometry(int32_t, const Location2&, double, SnapExtensionList&, Location2&) const
{
    return false;
}

pvector frameBox::getMemberSide(int kind) const
{
    return kind == 4 ? mAxis : getSide(kind);
}

// --- Blocking rows ----------------------------------------------------------------------

frameBlocking::frameBlocking(const pvector& axis, double width, picture& where, FramingMemberIndex* index)
    : frameBlocking()
{
    place(axis, width, where);
    const auto* detail = dynamic_cast<const cadDetail*>(where.getOwner());
    if (detail != nullptr && detail->getKind() == cadDetail::kWallFramingKind && detail->getLink() != 0) {
        setKind(Kind::isWallFraming, true);
        const Document* document = detail->getDocument();
        const genPlanInfo* defaults = document != nullptr ? document->getGenInfo() : nullptr;
        const wallFrameSpec* framing = defaults != nullptr ? defaults->getWallFrameSpec() : nullptr;
        if (framing != nullptr && framing->hasOption(wallFrameSpec::kFlagNewBlocking)) {
            setKind(Kind::staggeredRight, true);
        }
    }
    if (index != nullptr) {
        rebuildEntries(*index);
    } else {
        rebuildEntries();
    }
}

frameBlocking::frameBlocking(const pvector& axis, double width, picture& where, const platForm& platform,
                             FramingMemberIndex* index)
    : frameBlocking()
{
    placeOnPlatform(axis, width, where, platform);
    const auto* floorPlan = dynamic_cast<const plan*>(where.getOwner());
    Document* document = floorPlan != nullptr ? floorPlan->getDocument() : nullptr;
    const roofParmsA::Values* words =
        document != nullptr ? document->getRoofParms().getFloorValues(floorPlan->getFloorNumber()) : nullptr;
    if (words != nullptr) {
        const auto style = static_cast<uint16_t>((*words)[kBlockStyleWord]);
        const bool underFloor = platform.getPlatKind() == platForm::kFloor;
        const uint16_t staggered = underFloor ? kFloorRowsStaggered : kOtherRowsStaggered;
        const uint16_t bridging = underFloor ? kFloorRowsBridging : kOtherRowsBridging;
        if ((style & staggered) != 0) {
            setKind(Kind::staggeredRight, true);
        } else if ((style & bridging) != 0) {
            setKind(Kind::crossBridging, true);
        }
    }
    if (index != nullptr) {
        rebuildEntries(*index);
    } else {
        rebuildEntries();
    }
}

int32_t frameBlocking::update(int32_t flags)
{
    frameBox::update(flags);
    rebuildEntries();
    return 1;
}

void frameBlocking::rebuildEntries()
{
    rebuildEntriesOver(nullptr);
}

void frameBlocking::rebuildEntries(FramingMemberIndex& index)
{
    if (getPicture() != &index.getPicture()) {
        rebuildEntriesOver(nullptr);
        return;
    }
    // The walk only shortens the row, so every member it can meet passes
    // through the row's line within the reach of a stop beyond either end
    // (18 in), or lies alongside within the row's width.
    const double s = gRoundUnitsPerInch;
    const Vector2& v = mAxis.getVector();
    const double ux = v.dx;
    const double uy = v.dy;
    const double reach = 19.0 * s;
    const double side = getWidth() + s;
    const Location2 a = mAxis.getStart();
    const Location2 b = mAxis.getEndPoint(ENDV);
    const double ax = a.x - ux * reach;
    const double ay = a.y - uy * reach;
    const double bx = b.x + ux * reach;
    const double by = b.y + uy * reach;
    std::vector<int32_t> near;
    near.reserve(64);
    index.candidates(std::min(ax, bx) - side, std::min(ay, by) - side, std::max(ax, bx) + side,
                     std::max(ay, by) + side, near);
    rebuildEntriesOver(&near);
    const Location2 p = mAxis.getStart();
    const Location2 q = mAxis.getEndPoint(ENDV);
    index.memberMoved(this, std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y),
                      getPictureIndex());
}

FramingMemberIndex::FramingMemberIndex(picture& framing) : mPicture(&framing)
{
    SparsePtrArray<lobject*>& objects = framing.getObjectList();
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    double top = 0.0;
    mBoxes.reserve(size_t(objects.size()));
    for (int32_t i = 0; i < objects.size(); ++i) {
        lobject* object = objects.getAt(i);
        auto* member = object != nullptr && object->which() == kFramingMemberWhich ? dynamic_cast<frameBox*>(object)
                                                                                   : nullptr;
        if (member == nullptr) {
            continue;
        }
        const Location2 p = member->getAxis().getStart();
        const Location2 q = member->getAxis().getEndPoint(ENDV);
        MemberBox box{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y), i};
        const bool row = dynamic_cast<frameBlocking*>(member) != nullptr;
        if (row) {
            // Room for the ends trimmed onto the members near them.
            const double room = 19.0 * gRoundUnitsPerInch + member->getWidth();
            box = {box.x0 - room, box.y0 - room, box.x1 + room, box.y1 + room, i};
        }
        if (!(std::isfinite(box.x0) && std::isfinite(box.y0) && std::isfinite(box.x1) && std::isfinite(box.y1))) {
            mAlways.push_back(i);
            continue;
        }
        if (row) {
            mRowBoxes.emplace_back(member, mBoxes.size());
        }
        if (mBoxes.empty()) {
            left = box.x0;
            bottom = box.y0;
            right = box.x1;
            top = box.y1;
        }
        left = std::min(left, box.x0);
        bottom = std::min(bottom, box.y0);
        right = std::max(right, box.x1);
        top = std::max(top, box.y1);
        mBoxes.push_back(box);
    }
    std::sort(mRowBoxes.begin(), mRowBoxes.end());
    mLeft = left;
    mBottom = bottom;
    // About one cell a member, no cell smaller than an inch.
    const double area = std::max(right - left, 1.0) * std::max(top - bottom, 1.0);
    mCell = std::max(std::sqrt(area / double(std::max<size_t>(mBoxes.size(), 1))), gRoundUnitsPerInch);
    mColumns = int32_t(std::min(std::floor((right - left) / mCell) + 1.0, 4096.0));
    mRows = int32_t(std::min(std::floor((top - bottom) / mCell) + 1.0, 4096.0));
    const size_t cells = size_t(mColumns) * size_t(mRows);
    mCellStart.assign(cells + 1, 0);
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<int32_t> fill;
        if (pass == 1) {
            for (size_t c = 0; c < cells; ++c) {
                mCellStart[c + 1] += mCellStart[c];
            }
            mCellMembers.assign(size_t(mCellStart[cells]), 0);
            fill.assign(mCellStart.begin(), mCellStart.end() - 1);
        }
        for (size_t k = 0; k < mBoxes.size(); ++k) {
            const MemberBox& box = mBoxes[k];
            const int32_t r0 = blockingGridCell(box.y0, mBottom, mCell, mRows);
            const int32_t r1 = blockingGridCell(box.y1, mBottom, mCell, mRows);
            const int32_t c0 = blockingGridCell(box.x0, mLeft, mCell, mColumns);
            const int32_t c1 = blockingGridCell(box.x1, mLeft, mCell, mColumns);
            for (int32_t r = r0; r <= r1; ++r) {
                for (int32_t c = c0; c <= c1; ++c) {
                    const size_t cell = size_t(r) * size_t(mColumns) + size_t(c);
                    if (pass == 0) {
                        ++mCellStart[cell + 1];
                    } else {
                        mCellMembers[size_t(fill[cell]++)] = int32_t(k);
                    }
                }
            }
        }
    }
}


void FramingMemberIndex::candidates(double x0, double y0, double x1, double y1, std::vector<int32_t>& out) const
{
    out.clear();
    if (!mBoxes.empty()) {
        const int32_t r0 = blockingGridCell(y0, mBottom, mCell, mRows);
        const int32_t r1 = blockingGridCell(y1, mBottom, mCell, mRows);
        const int32_t c0 = blockingGridCell(x0, mLeft, mCell, mColumns);
        const int32_t c1 = blockingGridCell(x1, mLeft, mCell, mColumns);
        for (int32_t r = r0; r <= r1; ++r) {
            for (int32_t c = c0; c <= c1; ++c) {
                const size_t cell = size_t(r) * size_t(mColumns) + size_t(c);
                for (int32_t k = mCellStart[cell]; k < mCellStart[cell + 1]; ++k) {
                    const MemberBox& box = mBoxes[size_t(mCellMembers[size_t(k)])];
                    if (box.x0 <= x1 && box.x1 >= x0 && box.y0 <= y1 && box.y1 >= y0) {
                        out.push_back(box.index);
                    }
                }
            }
        }
    }
    for (const auto& added : mAdded) {
        const MemberBox& box = added.second;
        if (box.x0 <= x1 && box.x1 >= x0 && box.y0 <= y1 && box.y1 >= y0) {
            out.push_back(box.index);
        }
    }
    if (!out.empty()) {
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }
    const size_t found = out.size();
    out.insert(out.end(), mAlways.begin(), mAlways.end());
    std::inplace_merge(out.begin(), out.begin() + long(found), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void FramingMemberIndex::memberMoved(const lobject* member, double x0, double y0, double x1, double y1,
                                     int32_t pictureIndex)
{
    const auto row = std::lower_bound(mRowBoxes.begin(), mRowBoxes.end(), std::make_pair(member, size_t(0)));
    // A row of the index is the one at its place in the picture (a new row
    // may be given the memory of one deleted since).
    if (row == mRowBoxes.end() || row->first != member ||
        (pictureIndex >= 0 && mBoxes[row->second].index != pictureIndex)) {
        // A member placed since the index was built: its box from now on,
        // grown over where it reached before.
        const auto added = std::find_if(mAdded.begin(), mAdded.end(),
                                        [member](const auto& entry) { return entry.first == member; });
        if (added != mAdded.end()) {
            MemberBox& box = added->second;
            box = {std::min(box.x0, x0), std::min(box.y0, y0), std::max(box.x1, x1), std::max(box.y1, y1), box.index};
        } else if (pictureIndex >= 0 && std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) &&
                   std::isfinite(y1)) {
            mAdded.emplace_back(member, MemberBox{x0, y0, x1, y1, pictureIndex});
        } else if (pictureIndex >= 0) {
            const auto at = std::lower_bound(mAlways.begin(), mAlways.end(), pictureIndex);
            if (at == mAlways.end() || *at != pictureIndex) {
                mAlways.insert(at, pictureIndex);
            }
        }
        return;
    }
    const MemberBox& box = mBoxes[row->second];
    // Inside its box it is still found through the cells.
    if (x0 >= box.x0 && y0 >= box.y0 && x1 <= box.x1 && y1 <= box.y1) {
        return;
    }
    const auto at = std::lower_bound(mAlways.begin(), mAlways.end(), box.index);
    if (at == mAlways.end() || *at != box.index) {
        mAlways.insert(at, box.index);
    }
}

void frameBlocking::rebuildEntriesOver(const std::vector<int32_t>* candidates)
{
    const double s = gRoundUnitsPerInch;
    mEntries.clear();
    picture* owner = getPicture();
    if (owner == nullptr) {
        return;
    }
    double best[2] = {18.0 * s, 18.0 * s};
    const frameBox* stop[2] = {nullptr, nullptr};
    bool skewSet = false;
    double firstSkew = 0.0;
    SparsePtrArray<lobject*>& objects = owner->getObjectList();
    const int32_t walked = candidates != nullptr ? int32_t(candidates->size()) : objects.size();
    for (int32_t k = 0; k < walked; ++k) {
        const int32_t i = candidates != nullptr ? (*candidates)[size_t(k)] : k;
        if (i < 0 || i >= objects.size()) {
            continue;
        }
        lobject* object = objects.getAt(i);
        auto* member = object != nullptr && object->which() == kFramingMemberWhich ? dynamic_cast<frameBox*>(object)
                                                                                   : nullptr;
        if (member == nullptr || member == this || !bracesMember(*this, *member)) {
            continue;
        }
        const Vector2& rd = mAxis.getVector();
        const Vector2& md = member->getAxis().getVector();
        const double cross = rd.dx * md.dy - rd.dy * md.dx;
        const double length = getLength();
        if (std::fabs(cross) < 0.02) {
            // A member alongside: the row ends past the overlap of the two.
            const double a = mAxis.distanceAlong(STARTV, member->getAxis().getStart());
            const double b = mAxis.distanceAlong(STARTV, member->getAxis().getEndPoint(ENDV));
            const double lo = std::max(0.0, std::min(a, b));
            const double hi = std::min(length, std::max(a, b));
            if (hi - lo <= 0.0) {
                continue;
            }
            const double middle = (lo + hi) / 2.0;
            if (std::fabs(member->sideOf(mAxis.getPointAlong(middle, STARTV))) >= getWidth()) {
                continue;
            }
            const int16_t end = middle < length / 2.0 ? STARTV : ENDV;
            const double d = end == STARTV ? hi : length - lo;
            if (-d < best[end]) {
                best[end] = -d;
                stop[end] = nullptr;
                const Location2 point = mAxis.getPointAlong(d, end);
                if (end == STARTV) {
                    const Location2 oldStart = mAxis.getStart();
                    frameBox::setCorner(STARTV, point);
                    shiftEntries(oldStart);
                } else {
                    frameBox::setCorner(ENDV, point);
                }
            }
            continue;
        }
        bool parallel = false;
        const Location2 at = mAxis.intersect(member->getAxis(), parallel, 0.01);
        if (parallel) {
            continue;
        }
        int16_t memberEnd = 0;
        if (member->signedEndDistance(at, memberEnd) >= -0.1 * s) {
            continue;
        }
        int16_t rowEnd = 0;
        const double t = signedEndDistance(at, rowEnd);
        // The tangent of the angle between the row and the square to the
        // member.
        const double cosine = -rd.dx * md.dy + rd.dy * md.dx;
        const double sine = rd.dx * md.dx + rd.dy * md.dy;
        const double r = std::fabs(cosine) > 0.0 ? sine / cosine : 1e300;
        if (std::fabs(r) < 1.01 && t < -6.0 * s && (!skewSet || std::fabs(r - firstSkew) < 0.01)) {
            if (!skewSet) {
                skewSet = true;
                firstSkew = r;
                setSkewAngle(static_cast<int16_t>(std::lround(std::atan(r) / kBlockMinutesToRadians)));
            }
            mEntries.emplace_back(mAxis.distanceAlong(STARTV, at), member->getWidth(), i);
        } else if (t > -16.0 * s && t < best[rowEnd]) {
            stop[rowEnd] = member;
            best[rowEnd] = t;
        }
    }
    if (stop[0] != nullptr) {
        trimEndToLine(STARTV, *stop[0]);
    }
    if (stop[1] != nullptr) {
        moveEndToLine(ENDV, *stop[1]);
    }

    // In order along the row, ties by the member's place in the picture;
    // neighbours closer than 2 in become one entry spanning both.
    std::stable_sort(mEntries.begin(), mEntries.end(), [](const blockEntry& a, const blockEntry& b) {
        return a.position < b.position || (a.position == b.position && a.memberIndex < b.memberIndex);
    });
    std::vector<blockEntry> merged;
    for (const blockEntry& entry : mEntries) {
        if (!merged.empty()) {
            blockEntry& a = merged.back();
            const double gap = (entry.position - entry.width / 2.0) - (a.position + a.width / 2.0);
            if (gap < 2.0 * s) {
                const double far = entry.position + entry.width / 2.0;
                const double near = a.position - a.width / 2.0;
                a.position = (far + near) / 2.0;
                a.width = gap + a.width + entry.width;
                continue;
            }
        }
        merged.push_back(entry);
    }
    mEntries = std::move(merged);
}

void frameBlocking::validateEntries()
{
    const double s = gRoundUnitsPerInch;
    picture* owner = getPicture();
    for (auto entry = mEntries.begin(); entry != mEntries.end();) {
        const frameBox* member = nullptr;
        if (owner != nullptr && entry->memberIndex >= 0 && entry->memberIndex < owner->getObjectList().size()) {
            member = dynamic_cast<const frameBox*>(owner->getObjectList().getAt(entry->memberIndex));
        }
        bool kept = false;
        if (member != nullptr) {
            bool parallel = false;
            const Location2 at = mAxis.intersect(member->getAxis(), parallel, 0.01);
            kept = !parallel && std::fabs(mAxis.distanceAlong(STARTV, at) - entry->position) < 0.1 * s;
        }
        entry = kept ? entry + 1 : mEntries.erase(entry);
    }
}

void validatePlanBlocking(picture& framing)
{
    SparsePtrArray<lobject*>& objects = framing.getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        auto* row = dynamic_cast<frameBlocking*>(objects.getAt(i));
        if (row != nullptr && !row->isDeckPlank() && !row->isBeam()) {
            row->validateEntries();
        }
    }
}

void frameBlocking::shiftEntries(const Location2& point)
{
    const double shift = mAxis.distanceAlong(STARTV, point);
    for (blockEntry& entry : mEntries) {
        entry.position += shift;
    }
    const double s = gRoundUnitsPerInch;
    std::erase_if(mEntries, [s](const blockEntry& entry) { return entry.position < s; });
}

void frameBlocking::trimEndToLine(int16_t end, const frameBox& edge)
{
    if (end == ENDV) {
        moveEndToLine(ENDV, edge);
        return;
    }
    const Location2 oldStart = mAxis.getStart();
    if (moveEndToLine(STARTV, edge)) {
        shiftEntries(oldStart);
    }
}

void frameBlocking::setCorner(int16_t end, const Location2& point)
{
    const double along = mAxis.distanceAlong(STARTV, point);
    if (end == ENDV) {
        if (along < getLength()) {
            while (!mEntries.empty() && mEntries.back().position + mEntries.back().width / 2.0 >= along) {
                mEntries.pop_back();
            }
        }
    } else {
        for (blockEntry& entry : mEntries) {
            entry.position -= along;
        }
        size_t behind = 0;
        while (behind < mEntries.size() && mEntries[behind].position - mEntries[behind].width / 2.0 <= 0.0) {
            ++behind;
        }
        mEntries.erase(mEntries.begin(), mEntries.begin() + long(behind));
    }
    frameBox::setCorner(end, point);
}

pvector frameBlocking::getMemberSide(int kind) const
{
    if (!getKind(Kind::staggeredRight)) {
        return frameBox::getMemberSide(kind);
    }
    // The footprint of staggered blocks: one width to each side.
    const double w = getWidth();
    const Vector2 left = getLeftNormal();
    const Location2 start = mAxis.getStart();
    const Location2 end = mAxis.getEndPoint(ENDV);
    switch (kind) {
    case 0:
        return pvector(blockOffset(start, left, w), blockOffset(end, left, w));
    case 1:
        return pvector(blockOffset(end, left, -w), blockOffset(start, left, -w));
    case 2:
        return pvector(blockOffset(start, left, -w), blockOffset(start, left, w));
    case 3:
        return pvector(blockOffset(end, left, w), blockOffset(end, left, -w));
    default:
        return mAxis;
    }
}

std::vector<std::unique_ptr<frameBox>> frameBlocking::makeBlocks(bool sloped) const
{
    std::vector<std::unique_ptr<frameBox>> blocks;
    if (mEntries.empty()) {
        return blocks;
    }
    const double skew = getSkewAngle() * kBlockMinutesToRadians;
    const double k = getSkewAngle() != 0 ? 1.0 / std::fabs(std::cos(skew)) : 1.0;
    const double w = getWidth();
    const double offset = getKind(Kind::staggeredRight) ? w / 2.0 : getKind(Kind::staggeredLeft) ? -w / 2.0 : 0.0;
    const double tanSkew = std::tan(skew);
    const double length = getLength();
    const double h0 = getEndHeight(STARTV);
    const double slope = length > 0.0 ? (getEndHeight(ENDV) - h0) / length : 0.0;
    const bool followSlope = sloped && std::fabs(getEndHeight(ENDV) - h0) > gRoundUnitsPerInch;
    const Vector2& d = mAxis.getVector();
    const Vector2 right(d.dy, -d.dx, 1.0);
    double sign = 1.0;

    auto place = [&](double start, double size) {
        auto block = std::make_unique<frameBox>();
        *block = static_cast<const frameBox&>(*this);
        const Location2 from = blockOffset(blockOffset(mAxis.getStart(), d, start), right, sign * offset);
        block->setAxis(pvector(from, Vector2(d.dx, d.dy, size)));
        if (followSlope) {
            const double top = h0 + start * slope;
            block->setEndHeights(top, top + size * slope);
        }
        sign = -sign;
        return block;
    };
    auto cutSquareToSkew = [&](frameBox& block, int16_t end) {
        block.setEndCutAngle(end, getSkewAngle());
        block.setSecondCutAngle(end, getSkewAngle());
        block.setEndCutOffset(end, 0.0);
    };

    const size_t last = mEntries.size() - 1;
    {
        double start = 0.0;
        double size = mEntries[0].position - mEntries[0].width * k / 2.0;
        if (offset != 0.0) {
            const double cut = getEndCutAngle(STARTV) * kBlockMinutesToRadians;
            if (getEndCutAngle(STARTV) != 0) {
                start += std::tan(cut) * offset;
                size -= std::tan(cut) * offset;
            }
            if (getSkewAngle() != 0) {
                size += tanSkew * offset;
            }
        }
        auto block = place(start, size);
        cutSquareToSkew(*block, ENDV);
        blocks.push_back(std::move(block));
    }
    for (size_t i = 1; i <= last; ++i) {
        double start = mEntries[i - 1].position + mEntries[i - 1].width * k / 2.0;
        const double size = (mEntries[i].position - mEntries[i].width * k / 2.0) - start;
        if (offset != 0.0 && getSkewAngle() != 0) {
            start += sign * tanSkew * offset;
        }
        auto block = place(start, size);
        cutSquareToSkew(*block, STARTV);
        cutSquareToSkew(*block, ENDV);
        block->setKind(Kind::hasDoubleEndCut, false);
        blocks.push_back(std::move(block));
    }
    {
        double start = mEntries[last].position + mEntries[last].width * k / 2.0;
        double size = length - start;
        if (offset != 0.0) {
            const double cut = getEndCutAngle(ENDV) * kBlockMinutesToRadians;
            if (getEndCutAngle(ENDV) != 0) {
                size += sign * std::tan(cut) * offset;
            }
            if (getSkewAngle() != 0) {
                start += sign * tanSkew * offset;
                size -= sign * tanSkew * offset;
            }
        }
        auto block = place(start, size);
        cutSquareToSkew(*block, STARTV);
        blocks.push_back(std::move(block));
    }
    return blocks;
}

void frameBlocking::drawObject(drawingContext& context)
{
    if (mEntries.empty()) {
        frameBox::drawObject(context);
        return;
    }
    for (const std::unique_ptr<frameBox>& block : makeBlocks(false)) {
        block->drawObject(context);
    }
}

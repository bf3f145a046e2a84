/*
 * Works out, for one part of a wall, how far each layer boundary lies sideways from the wall's
 * reference line, and turns those offsets into lines, a stored form and one solid piece per layer.
 * The sign of the wall type index steers the geometry: zero means a plain part with its own
 * thickness, a positive index uses the type as it stands, and a negative one uses it mirrored. A
 * part learns its role by comparing its own address with the parts its owner holds, so the role
 * belongs to the object and does not travel with a copy. The piece list is brought into step with
 * the type's line count on demand, before the solid methods use it.
 */
#include "wall/WallPart.h"

#include <algorithm>
#include <cstdlib>

#include "cad/Line.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/WallType.h"
#include "document/baseIOStream.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "wall/Wall.h"

// The owner and the join lists are not taken from the source, and of the flags only kLinesValid
// is. The pieces must then be pointed at this part instead of the source.
WallPart::WallPart(const WallPart& other)
    : mWallTypeIndex(other.mWallTypeIndex), mThickness(other.mThickness), mCentreOffset(other.mCentreOffset),
      mFlags(static_cast<uint8_t>(other.mFlags & kLinesValid)), mLineLists(other.mLineLists),
      mLayerPieces(other.mLayerPieces)
{
    renumberPieces();
}

WallPart& WallPart::operator=(const WallPart& other)
{
    if (this != &other) {
        mWallTypeIndex = other.mWallTypeIndex;
        mThickness = other.mThickness;
        mCentreOffset = other.mCentreOffset;
        // The target keeps its own other flags; only the line validity follows the copied line
        // lists.
        mFlags = static_cast<uint8_t>((mFlags & ~kLinesValid) | (other.mFlags & kLinesValid));
        mLineLists = other.mLineLists;
        mLayerPieces = other.mLayerPieces;
        renumberPieces();
    }
    return *this;
}

void WallPart::renumberPieces()
{
    for (size_t i = 0; i < mLayerPieces.size(); ++i) {
        mLayerPieces[i].setOwner(this, static_cast<int32_t>(i));
    }
}

namespace {

const WallType& defaultPartType()
{
    static const WallType defaultType;
    return defaultType;
}

// The part's wall type, kept in this file so that the layer queries below
// reach it without a call through the library's symbol table.
inline const WallType& typeOfPart(const Wall* owner, int16_t index)
{
    // Any missing link from wall to plan to document to its info ends in the default type, so
    // callers always get a usable reference.
    const basePlan* plan = owner != nullptr ? owner->getPlan() : nullptr;
    const Document* document = plan != nullptr ? plan->getDocument() : nullptr;
    genPlanInfo* info = document != nullptr ? document->getGenInfo() : nullptr;
    return info != nullptr ? info->getWallTypeAt(index) : defaultPartType();
}

// The offset of a part's layer boundary on a side, steps out from the main
// layer (see WallPart::getOffsetFromType).
inline double partOffsetFromType(const WallPart& part, int16_t side, int32_t steps)
{
    // A part without a type has no inner boundaries, so steps is ignored. With thickness 6 and
    // centre offset 1, side 0 gives -2 and side 1 gives 4.
    const int16_t index = part.getWallTypeIndex();
    if (index == 0) {
        const double half = part.getOwnThickness() / 2.0;
        return side == 0 ? part.getCentreOffset() - half : part.getCentreOffset() + half;
    }
    const WallType& type = typeOfPart(part.getOwner(), index);
    const int32_t last = type.getLineCount() - 1;
    if (last < 0) {
        return part.getCentreOffset();
    }
    // A mirrored type is the same build-up seen from the other side.
    const bool mirrored = index < 0;
    // Mirroring swaps the side looked up and later negates the result; both are needed. Take line
    // offsets 0, 1, 5, 7, thickness 7, main layer 1 and centre offset 0: side 0 with no steps
    // gives 1 - 3.5 = -2.5 unmirrored, but mirrored it reads boundary 2 and gives -(5 - 3.5) =
    // -1.5.
    const int16_t typeSide = mirrored ? static_cast<int16_t>(1 - side) : side;
    const int32_t main = type.getMain();
    // Main layer m lies between boundaries m and m + 1, hence the extra 1 on side 1. Steps past
    // the build-up stop at its outermost boundary.
    const int32_t boundary = typeSide == 0 ? std::max(main - steps, 0) : std::min(main + 1 + steps, last);
    const double fromCentre = type.getOffset(boundary) - type.getThickness() / 2.0;
    return (mirrored ? -fromCentre : fromCentre) + part.getCentreOffset();
}

inline double partThickness(const WallPart& part)
{
    const int16_t index = part.getWallTypeIndex();
    return index == 0 ? part.getOwnThickness() : typeOfPart(part.getOwner(), index).getThickness();
}

} // namespace

// The full rules of the wall's two most asked layer queries, beside the
// part's; the common case computes inline (Wall.h).
double Wall::surfaceOffsetByFullRules(int16_t side, int part) const
{
    const WallPart& chosen = getPart(part);
    const double half = partThickness(chosen) / 2.0;
    return side == 0 ? chosen.getCentreOffset() - half : chosen.getCentreOffset() + half;
}

// Without a plan this still returns a value after the assertion: the part's surface on that side,
// whatever n is.
double Wall::layerLineOffsetByFullRules(int16_t side, int32_t n, int kind) const
{
    if (mPlan == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "pln != NULL");
        // Without the document's wall types the part has only its surfaces.
        return surfaceOffsetByFullRules(side, kind);
    }
    return partOffsetFromType(getPart(kind), side, n);
}

const WallType& WallPart::getWallType() const
{
    return typeOfPart(mOwner, mWallTypeIndex);
}

double WallPart::getThickness() const
{
    return partThickness(*this);
}

// The footing is tested first, so it gives 3 on any wall. The lower part gives 2 only on a pony
// wall, where every remaining part gives 1; otherwise the answer is 0.
int WallPart::getPartCode() const
{
    if (mOwner == nullptr) {
        return 0;
    }
    if (this == &mOwner->getFootingPart()) {
        return 3;
    }
    if (!mOwner->isPonyWall()) {
        return 0;
    }
    return this == &mOwner->getLowerPart() ? 2 : 1;
}

int WallPart::getCounterpartSelector() const
{
    const int code = getPartCode();
    return code == 3 ? 3 : (code == 2 ? 2 : 1);
}

// Neighbouring parts name the same kind where they meet: 5 is both the bottom of part 1 and the
// top of part 2, and 2 is both the bottom of part 2 and the top of the footing.
int WallPart::getHeightKinds(bool top) const
{
    switch (getPartCode()) {
    case 1:
        return top ? 1 : 5;
    case 2:
        return top ? 5 : 2;
    case 3:
        return top ? 2 : 16;
    default:
        return top ? 1 : 2;
    }
}

// Unlike getPartCode, this does not ask whether the wall is a pony wall: the lower part gives 52
// either way.
int WallPart::getFaceKind() const
{
    if (mOwner != nullptr && this == &mOwner->getFootingPart()) {
        return 64;
    }
    if (mOwner != nullptr && this == &mOwner->getLowerPart()) {
        return 52;
    }
    return 51;
}

double WallPart::getOffsetFromType(int16_t side, int32_t steps) const
{
    return partOffsetFromType(*this, side, steps);
}

double WallPart::getReferenceOffset(int kind) const
{
    switch (kind) {
    case 0:
        return 0.0;
    case 1:
        return getOffsetFromType(0, kOutermost);
    case 3:
        return getOffsetFromType(1, 0);
    case 4:
        return getOffsetFromType(1, kOutermost);
    default:
        return getOffsetFromType(0, 0);
    }
}

// Boundaries are counted in the type's own order, not by side, so on a mirrored type boundary 0
// lies on side 1. Out-of-range numbers are clamped to the first or last line.
double WallPart::getLayerBoundaryOffset(int32_t boundary) const
{
    if (mWallTypeIndex == 0) {
        return getOffsetFromType(boundary == 0 ? 0 : 1, kOutermost);
    }
    const WallType& type = getWallType();
    const int32_t last = type.getLineCount() - 1;
    if (last < 0) {
        return mCentreOffset;
    }
    const int32_t at = std::clamp(boundary, 0, last);
    const double fromCentre = type.getOffset(at) - type.getThickness() / 2.0;
    return (mWallTypeIndex < 0 ? -fromCentre : fromCentre) + mCentreOffset;
}

// The caller owns the returned line. Without an owner the offset is applied to a default Line.
Line* WallPart::makeLayerLine(int32_t boundary) const
{
    auto* line = mOwner != nullptr ? static_cast<Line*>(mOwner->getRefLine().clone()) : new Line();
    // Offsets grow toward side 1, along the line's right normal.
    line->offsetSideways(getLayerBoundaryOffset(boundary));
    return line;
}

Line* WallPart::makeReferenceLine(int kind) const
{
    if (kind == 0) {
        return mOwner != nullptr ? static_cast<Line*>(mOwner->getRefLine().clone()) : new Line();
    }
    const int32_t main = getWallType().getMain();
    switch (kind) {
    case 1:
        return makeLayerLine(0);
    case 3:
        return makeLayerLine(main + 1);
    case 4:
        return makeLayerLine(kOutermost);
    default:
        return makeLayerLine(main);
    }
}

// The inverse of offsetting from the reference line: if the given kind lies at -3, the line is
// moved by +3 before it becomes the wall's reference line. The move is made on a copy, leaving the
// argument untouched.
void WallPart::applyReferenceLine(const Line& line, int kind)
{
    if (mOwner == nullptr) {
        return;
    }
    std::unique_ptr<Line> copy(static_cast<Line*>(line.clone()));
    copy->offsetSideways(-getReferenceOffset(kind));
    mOwner->setReferenceLine(*copy);
}

// An index has meaning only within one document's type table, so it is looked up in the source and
// replaced by the matching or added entry in the target. When both share the same table the index
// already holds.
void WallPart::remapWallType(basePlan* target, Document* source)
{
    if (mWallTypeIndex <= 0 || target == nullptr || source == nullptr) {
        return;
    }
    genPlanInfo* to = target->getGenInfo();
    genPlanInfo* from = source->getGenInfo();
    if (to == nullptr || from == nullptr || to == from) {
        return;
    }
    const WallType* type = from->getWallType(mWallTypeIndex);
    if (type == nullptr) {
        return;
    }
    mWallTypeIndex = static_cast<int16_t>(to->findOrAddWallType(*from, *type));
}

void WallPart::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    mWallTypeIndex = stream.readInt16();
    // Older streams hold 16-bit counts of a fixed increment instead of doubles; the offset below
    // counts in gHalfFineIncrement.
    mThickness = v >= kVersionWallPartThicknessDouble ? stream.readDouble() : stream.readInt16() * gFineIncrement;
    mCentreOffset =
        v >= kVersionWallPartOffsetDouble ? stream.readDouble() : stream.readInt16() * gHalfFineIncrement;
    if (v == kVersionWallPartPadded) {
        stream.skip(2);
    }
    mLayerPieces.clear();
    if (v >= kVersionWallPartSolids) {
        const int32_t count = stream.readInt32();
        // Each piece takes its five bytes.
        stream.checkCount(count, 5);
        mLayerPieces.resize(static_cast<size_t>(count));
        for (WallLayerPiece& piece : mLayerPieces) {
            piece.read(stream);
        }
        for (WallLayerPiece& piece : mLayerPieces) {
            // The layer index read from the stream is kept here, not replaced by the list position
            // as renumberPieces would do.
            piece.setOwner(this, piece.getLayerIndex());
        }
    }
}

// The order and widths must match the newest branch of each step in read. Flags and line lists are
// not stored.
void WallPart::write(baseIOStream& stream) const
{
    stream.writeInt16(mWallTypeIndex);
    stream.writeDouble(mThickness);
    stream.writeDouble(mCentreOffset);
    stream.writeInt32(static_cast<int32_t>(mLayerPieces.size()));
    for (const WallLayerPiece& piece : mLayerPieces) {
        piece.write(stream);
    }
}

void WallPart::resetLineLists()
{
    mLineLists.clear();
    mJoinLists[0].clear();
    mJoinLists[1].clear();
    mLineLists.resize(static_cast<size_t>(std::max(getWallType().getLineCount(), 0)));
}

// Only the newest record of the list is changed; a bad list or slot, or an empty list, is silently
// ignored.
void WallPart::setLineRecordPoint(int32_t list, int32_t slot, const Location2& point)
{
    if (list < 0 || list >= static_cast<int32_t>(mLineLists.size()) || mLineLists[size_t(list)].empty() ||
        slot < 0 || slot > 1) {
        return;
    }
    mLineLists[size_t(list)].back().points[size_t(slot)] = point;
}

// Flags the newest record of each non-empty list, but returns the record count of the last list
// alone, not the number flagged.
int32_t WallPart::markLastLines()
{
    for (std::vector<WallLineRecord>& list : mLineLists) {
        if (!list.empty()) {
            list.back().flags[0] |= 0x1;
        }
    }
    return mLineLists.empty() ? 0 : static_cast<int32_t>(mLineLists.back().size());
}

// Lines bound the layers, so 4 lines give 3 pieces, and 0 or 1 line gives none. Resizing can move
// the pieces, so references to them taken earlier may no longer hold.
void WallPart::syncLayerPieces()
{
    const int32_t entries = getWallType().getLineCount();
    const size_t real = static_cast<size_t>(std::max(entries - 1, 0));
    if (mLayerPieces.size() != real) {
        mLayerPieces.resize(real);
        renumberPieces();
    }
}

WallLayerPiece& WallPart::getLayerPiece(int32_t i)
{
    syncLayerPieces();
    if (i >= 0 && i < static_cast<int32_t>(mLayerPieces.size())) {
        return mLayerPieces[size_t(i)];
    }
    // An index outside the layers yields one scratch piece shared by all parts. It is reset on
    // each such call, so changes to it do not last and an earlier reference sees the new contents.
    static WallLayerPiece scratch;
    scratch = WallLayerPiece();
    scratch.setOwner(this, i);
    return scratch;
}

WallLayerPiece& WallPart::getMainLayerPiece()
{
    return getLayerPiece(getWallType().getMain());
}

// The list is matched to the type even when the part needs no solid; only the reset is skipped
// then.
void WallPart::invalidateSolids()
{
    syncLayerPieces();
    if (!needsSolid()) {
        return;
    }
    for (WallLayerPiece& piece : mLayerPieces) {
        piece.reset();
    }
}

// The spare flag serves as the "current" mark that anySolidNotCurrent reads; it is separate from
// isSolidValid.
void WallPart::markSolidsCurrent()
{
    syncLayerPieces();
    for (WallLayerPiece& piece : mLayerPieces) {
        piece.setSpareFlag(true);
    }
}

// With no layers this is true, so buildSolids has nothing to do.
bool WallPart::allSolidsBuilt()
{
    syncLayerPieces();
    return std::all_of(mLayerPieces.begin(), mLayerPieces.end(),
                       [](const WallLayerPiece& piece) { return piece.isSolidValid(); });
}

bool WallPart::anySolidNotCurrent()
{
    syncLayerPieces();
    return std::any_of(mLayerPieces.begin(), mLayerPieces.end(),
                       [](const WallLayerPiece& piece) { return !piece.getSpareFlag(); });
}

void WallPart::buildSolids()
{
    // The check also syncs the piece list, so the loop runs over the type's present layers. One
    // missing solid is enough for buildSolid to be called on every piece.
    if (!allSolidsBuilt()) {
        for (WallLayerPiece& piece : mLayerPieces) {
            piece.buildSolid();
        }
    }
}

// An invisible wall or beam needs none unless it is also a railing. The footing is decided before
// the railing flags, so those affect only the other parts: a railing with 0x20000 set and 0x4
// clear gets no solid there.
bool WallPart::needsSolid() const
{
    if (mOwner == nullptr) {
        return true;
    }
    const Wall& wall = *mOwner;
    if ((wall.isInvisible() || wall.isBeam()) && !wall.isRailing()) {
        return false;
    }
    if (this == &wall.getFootingPart()) {
        return wall.hasFooting();
    }
    const uint32_t flags = wall.getRailingFlags();
    return !(wall.isRailing() && (flags & 0x20000) != 0 && (flags & 0x4) == 0);
}

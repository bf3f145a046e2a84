/*
 * Builds countertops as closed polylines with an elevation and a thickness, and keeps their holes,
 * merged parts and edge flags in step. Holes are countertops too, chained behind the outer
 * outline; when addContained refuses one, the code that made it deletes it. Merged parts are
 * separate objects in a picture, held by id reference and deleted with the top or when it is
 * unlinked. Writing sets a flag that reading checks to decide whether duplicate holes must be
 * removed. Material part 0 is the top itself, and higher parts go to the base class with one
 * subtracted.
 */
#include "cabinets/CounterTop.h"

#include <cmath>
#include <memory>

#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "document/FileVersions.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "document/baseIOStream.h"
#include "materials/matList.h"
#include "model/SmartID.h"

namespace {

// The plan's default material kind of countertops.
constexpr int kCountertopDefaultMaterialKind = 9;

} // namespace

CounterTop::CounterTop()
{
    setDefaultBits(uint8_t(getDefaultBits() | kFitOptionBits));
    makeCountertop();
}

// With copyHoles the source's holes are rebuilt as CounterTop objects, so the whole chain has one
// type.
CounterTop::CounterTop(const polyLineS2& src, bool copyHoles) : ExtrusionPolyLine(src, false)
{
    if (copyHoles) {
        copyHolesAsCountertops(src);
    }
    makeCountertop();
}

// The merged parts are deliberately absent from this list: a copy starts with none, so destroying
// it can't delete the parts of the original. The body also resets the cabinet index, so a copy
// belongs to no cabinet.
CounterTop::CounterTop(const CounterTop& other)
    : ExtrusionPolyLine(other), mIsMergedPart(other.mIsMergedPart), mCutOut(other.mCutOut),
      mEdgeFlags(other.mEdgeFlags)
{
    makeCountertop();
}

CounterTop::~CounterTop() { deleteMergedParts(); }

void CounterTop::makeCountertop()
{
    setPolyType(kCounterTopKind);
    setCabinetIndex(-1);
    setPolyFlagsWord(uint16_t(getPolyFlagsWord() | kHideMoldingOutlines));
    setClosed(true);
}

void CounterTop::copyHolesAsCountertops(const polyLineS& src)
{
    // The loops after a contained loop are its siblings under the outer outline, not holes of its
    // own.
    if (src.isContained()) {
        return;
    }
    for (const polyLineS* hole = src.getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
        const auto* withHeights = dynamic_cast<const polyLineS2*>(hole);
        if (withHeights == nullptr) {
            break;
        }
        // Passing false keeps the new hole from copying the loops that follow it, which this loop
        // reaches by itself.
        auto* copy = new CounterTop(*withHeights, false);
        copy->setHole(withHeights->isHole());
        if (!addContained(copy, true)) {
            delete copy;
        }
    }
}

baseIOStream& CounterTop::write(baseIOStream& stream)
{
    // Must be set before the base class writes, so that the stored flags word carries it and read
    // skips the duplicate search.
    setPolyFlagsWord(uint16_t(getPolyFlagsWord() | kWrittenWithoutDuplicates));
    return ExtrusionPolyLine::write(stream);
}

baseIOStream& CounterTop::read(baseIOStream& stream)
{
    // The base class goes first because the checks below need the flags, the elevation and the
    // loops it reads.
    ExtrusionPolyLine::read(stream);
    // A hole written with a garbage elevation sits at the usual counter
    // height and follows its cabinets again.
    if (isHole() && std::fabs(getElevation()) > 10000.0) {
        setFitOptions(kFitOptionBits);
        setElevation(36.0 * gRoundUnitsPerInch);
        setThickness(1.5 * gRoundUnitsPerInch);
        setPolyType(kCounterTopKind);
    }
    if ((getPolyFlagsWord() & kWrittenWithoutDuplicates) == 0 && !isContained() && !isHole()) {
        removeDuplicateHoles();
    }
    return stream;
}

namespace {

bool sameEdge(const Line& a, const Line& b)
{
    // The comparison is exact, with no tolerance, and direction counts: an edge from A to B
    // doesn't equal one from B to A.
    const pvector& pa = a.getPvector();
    const pvector& pb = b.getPvector();
    return pa.getStart() == pb.getStart() && pa.getVector().dx == pb.getVector().dx &&
           pa.getVector().dy == pb.getVector().dy && pa.getLength() == pb.getLength();
}

// Every edge of one has its equal in the other.
bool holdsEveryEdgeOf(const polyLine& a, const polyLine& b)
{
    const std::vector<Line*> theirs = b.getEdges();
    for (const Line* mine : a.getEdges()) {
        bool found = false;
        for (const Line* other : theirs) {
            if (sameEdge(*mine, *other)) {
                found = true;
                break;
            }
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

} // namespace

void CounterTop::removeDuplicateHoles()
{
    for (polyLineS* hole = getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
        polyLineS* later = hole->getNextLoop();
        while (later != nullptr) {
            // Fetched before deleteLoop can destroy later. The earliest of several equal holes is
            // the one that stays.
            polyLineS* following = later->getNextLoop();
            // Both directions are needed. A loop whose three edges all occur among another's four
            // would pass one way, and a loop without edges passes against anything.
            if (holdsEveryEdgeOf(*hole, *later) && holdsEveryEdgeOf(*later, *hole)) {
                deleteLoop(later);
            }
            later = following;
        }
    }
}

void CounterTop::convertOldCountertops(picture& pict, int32_t version)
{
    if (version >= kVersionCountertopsOwnType) {
        return;
    }
    // Each plain polyline of the countertop kind is replaced by a CounterTop that takes its holes
    // along.
    replacePlainPolylines(
        pict, [](const polyLineS2& old) { return old.getPolyType() == kCounterTopKind; },
        [](const polyLineS2& old) -> Slab* { return new CounterTop(old, true); });
}

void CounterTop::addMergedPart(CounterTop* part)
{
    // A top listed as its own part would be deleted by its own deleteMergedParts.
    if (part == nullptr || part == this) {
        return;
    }
    part->setMergedPart(true);
    // Height, thickness and fit options are copied once, at this moment, so this top must have its
    // final values before parts are added.
    part->setElevation(getElevation());
    part->setThickness(getThickness());
    part->setFitOptions(getFitOptions());
    mMergedParts.emplace_back(part);
}

void CounterTop::deleteMergedParts()
{
    std::vector<SmartIDPtr<CounterTop>> parts;
    // Emptying the member list first means that a call coming back to this top during the
    // deletions finds no parts to delete again.
    parts.swap(mMergedParts);
    for (const SmartIDPtr<CounterTop>& reference : parts) {
        CounterTop* part = reference.getCachedObject();
        // Only a part its document still holds is alive to be deleted; a
        // part deleted meanwhile has left the id table.
        if (part == nullptr || !reference.hasManager() ||
            !reference.getManager().getIDManager().holdsObject(reference.getTargetID(), part)) {
            continue;
        }
        picture* pict = part->getPicture();
        const int32_t slot = pict != nullptr ? part->getPictureIndex() : -1;
        // The index is trusted only if that slot really holds this part; otherwise another object
        // would be deleted. A part without a picture is just dropped from the list.
        if (slot >= 0 && pict->getObjectList().getAt(slot) == part) {
            pict->deleteObjectAt(slot);
        }
    }
}

// Cuts the tie to the cabinet but keeps the outline, the holes and the height. The unfinished
// marks go from both the edges and mEdgeFlags.
void CounterTop::unlink()
{
    setCabinetIndex(-1);
    for (Line* edge : getEdges()) {
        edge->setLineFlags(uint8_t(edge->getLineFlags() & ~kUnfinishedEdge));
    }
    mEdgeFlags.clear();
    deleteMergedParts();
}

int32_t CounterTop::numMaterialParts() const { return 1 + lobject::numMaterialParts(); }

// Part 0 is the top's own material and the rest are shifted by one, so part 3 here is part 2 of
// the base class. The count, the default and the setter use the same shift.
int16_t CounterTop::getMaterialNumber(int32_t part) const
{
    if (part == 0) {
        return static_cast<int16_t>(polyLineS2::getMaterialNumber());
    }
    return lobject::getMaterialNumber(part - 1);
}

int16_t CounterTop::getDefaultMaterialNumber(int32_t part) const
{
    if (part != 0) {
        return ExtrusionPolyLine::getDefaultMaterialNumber(part - 1);
    }
    const basePlan* owner = getPicture() != nullptr ? getPicture()->getOwner() : nullptr;
    const plan* floor = owner != nullptr ? owner->getPlanPtr() : nullptr;
    if (floor == nullptr) {
        return kNoMaterial;
    }
    // The default base cabinet's countertop material comes first, then the plan's general default.
    // A top that isn't in a picture with a plan has neither and gets kNoMaterial.
    const auto* base = dynamic_cast<const cabinet*>(floor->getDefaultCabinet(cabinet::kBase));
    if (base != nullptr && base->getCounterTopMaterial() != kNoMaterial) {
        return base->getCounterTopMaterial();
    }
    const genPlanInfo* defaults = floor->getGenInfo();
    return defaults != nullptr ? defaults->getDefaultMaterialNumber(kCountertopDefaultMaterialKind)
                               : kNoMaterial;
}

void CounterTop::setMaterialNumber(int32_t part, int16_t number)
{
    if (part == 0) {
        polyLineS2::setMaterialNumber(static_cast<uint16_t>(number));
        return;
    }
    lobject::setMaterialNumber(part - 1, number);
}

namespace {

constexpr int32_t kCounterTopName = 6201;
constexpr int32_t kCounterTopHoleName = 6245;

} // namespace

lobject* CounterTop::clone() const { return new CounterTop(*this); }

polyLine* CounterTop::cloneEmpty() const
{
    auto* copy = new CounterTop(*this);
    copy->deleteContainedChain();
    copy->deleteAllEdges();
    // The flags are stored by edge index, so old ones would land on whatever edges are added next.
    copy->mEdgeFlags.clear();
    return copy;
}

polyLineS* CounterTop::copyAsLoop() const
{
    // A loop is copied alone: the loops after it belong to its outer outline.
    auto* copy = new CounterTop(*this);
    copy->deleteContainedChain();
    return copy;
}

int32_t CounterTop::getTypeNameStringId() const { return isContained() ? kCounterTopHoleName : kCounterTopName; }

// Does nothing on a hole or with fewer than three points, which can't enclose an area.
void CounterTop::addCutOut(const std::vector<Location2>& outline)
{
    if (isContained() || outline.size() < 3) {
        return;
    }
    auto* hole = new CounterTop;
    hole->setFromPoints(outline, false, true);
    // Holes run against their outer outline: their area is negative.
    if (hole->getSignedArea() > 0.0) {
        hole->reverse();
    }
    hole->setHole(true);
    // This mark is how clearCutOuts tells these holes from the others, which it leaves in place.
    hole->mCutOut = true;
    hole->setElevation(getElevation());
    hole->setThickness(getThickness());
    if (!addContained(hole, true)) {
        delete hole;
    }
}

void CounterTop::clearCutOuts()
{
    polyLineS* loop = getNextLoop();
    while (loop != nullptr) {
        polyLineS* following = loop->getNextLoop();
        const auto* top = dynamic_cast<const CounterTop*>(loop);
        if (top != nullptr && top->mCutOut) {
            deleteLoop(loop);
        }
        loop = following;
    }
}

void CounterTop::setEdgeFlags(int32_t edge, uint8_t flags)
{
    if (edge < 0) {
        return;
    }
    // The list grows on demand and fills the gap with zeros: setting edge 4 on an empty list makes
    // five entries, the first four 0.
    if (static_cast<size_t>(edge) >= mEdgeFlags.size()) {
        mEdgeFlags.resize(static_cast<size_t>(edge) + 1, 0);
    }
    mEdgeFlags[size_t(edge)] = flags;
}

void CounterTop::addMaterialListItems(matList& list)
{
    list.addCountertopRows(*this);
}

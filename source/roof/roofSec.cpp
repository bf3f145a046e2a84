// Roof sections: life, loops, mirror and stream.
#include "roof/roofSec.h"

#include <algorithm>
#include <typeinfo>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/basePlan.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/ExpressionFailed.h"
#include "model/LayerID.h"
#include "model/TaggedObjectStream.h"
#include "roof/roofMaster.h"
#include "roof/roofParms.h"
#include "roof/roofSurf.h"

namespace {

constexpr const char* kRoofSecSource = "roofSec";
// The largest height a loop can report as the chain's lowest.
constexpr double kHighestLoopHeight = 32766.0;
// The layer that old files gave the sections the generation kept.
constexpr int32_t kOldKeptBaselineLayer = 15;
// The layer that stands for the type's default layer.
constexpr int32_t kSectionDefaultLayer = -55;
// The line style of a new section.
constexpr int16_t kSectionLineStyle = 1;
// Bit of the second flag byte every section carries.
constexpr uint8_t kSectionFlag2 = 0x80;

// A null loop stays null, which is how the walks over a chain end. A loop of another class reports
// a failed assertion and also gives null, so callers test the result before using it. The line
// passed in is the caller's own, so the report points at the call and not at this helper.
roofSec* asSectionLoop(polyLineS* loop, int line)
{
    if (loop == nullptr) {
        return nullptr;
    }
    auto* section = dynamic_cast<roofSec*>(loop);
    if (section == nullptr) {
        getMessagingSystem().assertionFailed(kRoofSecSource, line, -1, "temp != NULL");
    }
    return section;
}

} // namespace

roofSec::roofSec()
{
    reset();
}

// The base copy can bring plain lines, so the edges become roof surfaces before anything else uses
// them. Holes are copied one by one with withLoops false, and only from a section that is not
// itself contained, so the copying goes one level deep and ends there.
roofSec::roofSec(const roofSec& src, bool withLoops) : polyLineS(src, false, true)
{
    giveEdgesSurfaces();
    mSecBits = src.mSecBits;
    if (withLoops && !src.isContained()) {
        for (polyLineS* loop = src.getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
            const roofSec* hole = asSectionLoop(loop, __LINE__);
            if (hole == nullptr) {
                continue;
            }
            addContained(new roofSec(*hole, false), true);
        }
    }
    // reset() clears the section bits, so they are kept aside and put back. It also leaves the
    // copy without an owner and with mSecFlags at 0; neither is taken from the source.
    const uint8_t bits = mSecBits;
    reset();
    mSecBits = bits;
    mHeight = src.mHeight;
    mLowestLoopHeight = src.mLowestLoopHeight;
    mLimitHeight = src.mLimitHeight;
    mHeightFine = src.mHeightFine;
    mRefPoint = src.mRefPoint;
    mFloor = src.mFloor;
    mGroup = src.mGroup;
}

roofSec::~roofSec()
{
    if (mOwner != nullptr) {
        roofMaster* owner = mOwner;
        // The pointer is cleared before the call, so the owner is handed a section that no longer
        // refers to it.
        mOwner = nullptr;
        owner->removeSection(this);
    }
}

// Doesn't touch the edges, the loops, mFloor or mGroup. The owner pointer is dropped without a
// removeSection call, so this belongs to construction and not to a section an owner still lists.
void roofSec::reset()
{
    mHeightFine = 0;
    setFlags2(uint8_t(getFlags2() | kSectionFlag2));
    setClosed(true);
    setLineStyle(kSectionLineStyle);
    mHeight = -1.0;
    mLowestLoopHeight = -1.0;
    mLimitHeight = -1.0;
    mSecFlags = 0;
    mOwner = nullptr;
    mRefPoint = Location2(0.0, 0.0);
    mSecBits = 0;
}

void roofSec::giveEdgesSurfaces()
{
    for (Line* edge : getEdges()) {
        if (dynamic_cast<roofSurf*>(edge) == nullptr) {
            auto* surface = new roofSurf(*edge);
            // The surface takes the line's place before the line is deleted, so the outline
            // doesn't hold a deleted edge.
            replaceEdge(surface, edge);
            delete edge;
        }
    }
}

// Carries over the heights, bits, reference point, floor and group, but no edges, owner or
// mSecFlags. The caller gets a new object.
polyLine* roofSec::cloneEmpty() const
{
    auto* copy = new roofSec();
    copy->mSecBits = mSecBits;
    copy->mHeight = mHeight;
    copy->mLowestLoopHeight = mLowestLoopHeight;
    copy->mLimitHeight = mLimitHeight;
    copy->mHeightFine = mHeightFine;
    copy->mRefPoint = mRefPoint;
    copy->mFloor = mFloor;
    copy->mGroup = mGroup;
    return copy;
}

// A plain line of this outline is replaced by a surface and deleted, so the caller's pointer to it
// is dead afterwards. Null, or an edge of another outline, goes to the base class unchanged.
void roofSec::setRoofSurface(Line* edge)
{
    if (edge != nullptr && dynamic_cast<roofSurf*>(edge) == nullptr && edge->getOwnerPolyLine() == this) {
        auto* surface = new roofSurf(*edge);
        replaceEdge(surface, edge);
        delete edge;
        edge = surface;
    }
    polyLineS::setRoofSurface(edge);
}

// Surfaces that have segments give the start of their first one. As soon as one surface does,
// those without segments add nothing; the base outline counts only when none has any.
void roofSec::addToBounds(TovelView* view, BoundingBox& box) const
{
    bool built = false;
    for (const Line* edge : getEdges()) {
        const auto* surface = dynamic_cast<const roofSurf*>(edge);
        if (surface != nullptr && surface->getNumEdges() > 0) {
            box.extendPoint(surface->edgeSegment(0).getStart());
            built = true;
        }
    }
    if (!built) {
        polyLineS::addToBounds(view, box);
    }
}

// --- Surfaces and loops --------------------------------------------------------------

roofSurf* roofSec::surfaceOrNull(int32_t i) const
{
    if (i < 0 || i >= numEdges() || isEdgeSlotEmpty(i)) {
        return nullptr;
    }
    return dynamic_cast<roofSurf*>(&getLine(i));
}

// Cross product, positive when the point lies right of the line's direction and scaled by the
// vector's length. For a start of (0, 0), a vector of (0, 10) and the point (3, 5) it is 3 * 10 -
// 5 * 0 = 30.
double roofSec::rightOfLine(const pvector& line, const Location2& point)
{
    const Vector2& d = line.getVector();
    return (point.x - line.getStart().x) * d.dy - (point.y - line.getStart().y) * d.dx;
}

roofSurf* roofSec::surface(int32_t i) const
{
    roofSurf* r = nullptr;
    if (i >= 0 && i < numEdges() && !isEdgeSlotEmpty(i)) {
        r = dynamic_cast<roofSurf*>(&getLine(i));
    }
    // Unlike surfaceOrNull, a bad index, an empty slot or an edge of another class fails a check
    // here.
    checkNotNull(r, "r", kRoofSecSource, __LINE__);
    return r;
}

roofSec* roofSec::firstLoop() const
{
    return asSectionLoop(getFirstLoop(), __LINE__);
}

roofSec* roofSec::nextLoop() const
{
    return asSectionLoop(getNextLoop(), __LINE__);
}

roofSec* roofSec::nextLoopOfChain() const
{
    return asSectionLoop(getNextLoop2(), __LINE__);
}

// The height is set before the scan, so a chain that includes this section is measured with the
// new value. Loop heights of 120 and 96 give 96; with no loops the result stays 32766. The other
// sections' own lowest heights are not updated.
void roofSec::setHeight(double h)
{
    mHeight = h;
    double lowest = kHighestLoopHeight;
    for (polyLineS* loop = getFirstLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        if (const auto* section = dynamic_cast<const roofSec*>(loop)) {
            lowest = std::min(lowest, section->mHeight);
        }
    }
    mLowestLoopHeight = lowest;
}

// --- Mirror -------------------------------------------------------------------------------

void roofSec::mirror(const pvector& axis)
{
    const auto mirrorLoop = [&axis](polyLine& loop) {
        loop.clearCache();
        for (Line* edge : loop.getEdges()) {
            edge->mirror(axis);
        }
        // Each surface turned itself round; the order turns so that the loop
        // keeps its sense.
        for (int32_t low = 0, high = loop.numEdges() - 1; low < high; ++low, --high) {
            loop.swapEdges(low, high);
        }
        loop.recalculate();
    };
    mirrorLoop(*this);
    // A contained loop mirrors only itself; the outline takes its loops along, so mirroring them
    // separately as well would turn them back.
    if (!isContained()) {
        for (polyLineS* loop = getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
            mirrorLoop(*loop);
        }
    }
    const Vector2 d = axis.getDirection(STARTV);
    const Location2& p = axis.getStart();
    // Signed distance of the reference point from the axis, which needs d to be of unit length.
    // With p (0, 0), d (0, 1) and the point (3, 5), e is 3 and the point moves to (-3, 5).
    const double e = (p.y - mRefPoint.y) * d.dx - (p.x - mRefPoint.x) * d.dy;
    mRefPoint = Location2(mRefPoint.x - 2.0 * e * d.dy, mRefPoint.y + 2.0 * e * d.dx);
}

// --- Stream -------------------------------------------------------------------------------

baseIOStream& roofSec::read(baseIOStream& stream)
{
    polyLineS::read(stream);
    readMembers(stream);
    return stream;
}

// Runs after the base part is read, because the fallbacks for older files look at the outline's
// flag and layer. The order of the fields must match write().
void roofSec::readMembers(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    mSecFlags = stream.readInt16();
    if (version >= kVersionRoofSectionWide) {
        mHeight = stream.readDouble();
        mLowestLoopHeight = stream.readDouble();
        mLimitHeight = stream.readDouble();
        mHeightFine = stream.readInt32();
    } else {
        mHeight = stream.readFloat();
        mLowestLoopHeight = stream.readFloat();
        mLimitHeight = stream.readFloat();
        mHeightFine = stream.readInt16();
    }
    if (version < kVersionObjectUnpadded) {
        stream.skip(4);
        stream.skip(4);
    }
    mRefPoint.read(stream);
    mFloor = stream.readInt16();
    // Older files keep the group in one unsigned byte, so it is 0 to 255 there.
    mGroup = version >= kVersionRoofSectionWide ? stream.readInt16() : int16_t(stream.readUInt8());
    if (version >= kVersionRoofSectionBits) {
        mSecBits = uint8_t(stream.readUInt8() & 0x3);
    } else {
        mSecBits = getPolyFlag1() ? kDefaultCeiling : 0;
    }
    if (version < kVersionRoofSectionOwnLayer) {
        // The layer must be tested before it is overwritten below, and after the bits are set
        // above, since this adds to them.
        if (getEffectiveLayerId().value() == kOldKeptBaselineLayer) {
            mSecBits = uint8_t(mSecBits | kGeneratedSection);
        }
        assignLayerId(LayerID(kSectionDefaultLayer));
    }
}

baseIOStream& roofSec::write(baseIOStream& stream)
{
    // Reading takes the section's box from its edges; the box written is the
    // one it will be read as, also when the edges changed since it was set.
    recalculate();
    polyLineS::write(stream);
    stream.writeInt16(mSecFlags);
    stream.writeDouble(mHeight);
    stream.writeDouble(mLowestLoopHeight);
    stream.writeDouble(mLimitHeight);
    stream.writeInt32(mHeightFine);
    mRefPoint.write(stream);
    stream.writeInt16(mFloor);
    stream.writeInt16(mGroup);
    // Only the two low bits are stored, and reading masks them the same way; a higher bit would
    // not survive a save.
    stream.writeUInt8(uint8_t(mSecBits & 0x3));
    return stream;
}

namespace {

// The object a section's edge tag gave, as a roof surface: a plain line
// becomes one; any other class is refused and ends the read.
roofSurf* asSectionSurfaceEdge(lobject* object, baseIOStream& stream)
{
    // An exact class test, since a cast to Line would match surfaces too. Only the header has been
    // read by now, so nothing is lost with the line: the caller reads the record's body into the
    // new surface.
    if (typeid(*object) == typeid(Line)) {
        delete object;
        auto* surface = new roofSurf();
        surface->attachToPlan(stream.getCurrentPlan());
        return surface;
    }
    if (auto* surface = dynamic_cast<roofSurf*>(object)) {
        return surface;
    }
    delete object;
    getMessagingSystem().report(kRoofSecSource, __LINE__, kError, 272011607);
    throw baseIOStream::exception(baseIOStream::kBadData, "a roof section's edge record is no line");
}

} // namespace

// Reads the body directly, without the marked handling of readEdgeObject. A null record gives
// null.
Line* roofSec::makeEdgeFromRecord(baseIOStream& stream)
{
    lobject* object = readObjectHeader(stream, false);
    if (object == nullptr || isNullObject(object)) {
        return nullptr;
    }
    roofSurf* surface = asSectionSurfaceEdge(object, stream);
    surface->read(stream);
    return surface;
}

Line* roofSec::readEdgeObject(baseIOStream& stream, bool marked)
{
    lobject* object = readObjectHeader(stream, marked);
    if (object == nullptr || isNullObject(object)) {
        return nullptr;
    }
    roofSurf* surface = asSectionSurfaceEdge(object, stream);
    // The same marked value must go to the header and to the completion.
    return dynamic_cast<roofSurf*>(completeObjectRead(stream, surface, marked));
}

// On reading, the line this tag creates is exchanged for a surface by asSectionSurfaceEdge, which
// closes the round trip.
int16_t roofSec::edgeRecordTag(const Line& edge) const
{
    // Surfaces travel under the line's tag inside their section.
    return dynamic_cast<const roofSurf*>(&edge) != nullptr ? edge.which() : edge.getRecordType();
}

int32_t roofSec::update(int32_t flags)
{
    const int32_t result = polyLineS::update(flags);
    // Only a generated section that sits in an owned picture can affect the document; others
    // return the base result alone.
    if (!isGenerated() || getPicture() == nullptr || getPicture()->getOwner() == nullptr) {
        return result;
    }
    Document* document = getPicture()->getOwner()->getDocument();
    // The roof defaults are asked for only once they are known to exist. With automatic rebuilding
    // off, rooms and fascia are not invalidated here.
    if (document != nullptr && document->hasRoofParms() &&
        (document->getRoofParms().getFlagWord() & roofParms::kAutoRebuildRoofs) != 0) {
        document->invalidateRooms();
        document->invalidateFascia();
    }
    return result;
}

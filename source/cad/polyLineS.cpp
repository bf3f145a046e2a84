/*
 * Keeps closed polylines with their holes as a singly linked chain. The outer polyline is its own
 * mContainer and heads the list; each hole reaches it through mContainer and the following hole
 * through mContained. Editing goes through addContained and removeFromContainer, while reading
 * sets the two pointers directly. A record nests the chain in the base part, ahead of the fields
 * polyLineS2 adds; older files are linked afterwards by convertAfterRead, through two variables
 * shared between records. polyLineS2 also finds the outline a loose hole belongs in, and
 * polyLineIterator walks edges from a given start.
 */
#include <cmath>
#include <memory>
#include <typeinfo>

#include "cad/PolygonBoolean.h"
#include "cad/picture.h"
#include "cad/Spline.h"
#include "cad/polyLine.h"
#include "cad/polyLineValidate.h"
#include "cabinets/ArchitecturalBlockComponent.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "materials/MaterialMoves.h"
#include "materials/upgradeMaterialIndex.h"
#include "model/TypedObject.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/StackRoom.h"
#include "model/ObjectFactory.h"

namespace {

// Every hole of a chain is stored inside the record of the loop before it,
// so reading a chain nests one call per hole; a damaged file must not run the
// reader out of stack.
constexpr int32_t kMostNestedHoles = 20000;
// An outer polyline is read at depth 0 and its first hole at depth 1, so hole 20000 is the last
// one accepted: if its record announces another, read() throws.
thread_local int32_t gNestedHoleReads = 0;

constexpr const char* kPolyLineSSource = "POLYLINS";

// The chain word of the last legacy record read and the polyline it belongs
// to: records of files before version 404 continue the chain of the polyline
// read before them. Only meaningful while one such file is read.
int32_t gLegacyChainWord = 1;
// The destructor resets it, so that no later record is linked to a deleted polyline.
polyLineS* gLastLegacyPolyLine = nullptr;

// Raises the depth for one nested read and lowers it when the scope is left, also when a damaged
// record throws. A copy would lower the count without having raised it, so copying is barred.
struct NestedHoleRead {
    NestedHoleRead() { ++gNestedHoleReads; }
    ~NestedHoleRead() { --gNestedHoleReads; }
    NestedHoleRead(const NestedHoleRead&) = delete;
    NestedHoleRead& operator=(const NestedHoleRead&) = delete;
};

} // namespace

// --- polyLineS ------------------------------------------------------------------------

polyLineS::polyLineS(const polyLineS& src, bool withHoles, bool withEdges)
    : polyLine(src, withEdges), mIsHole(src.mIsHole)
{
    // A loop has no loops of its own: the ones after it in its chain belong
    // to its outer polyline.
    if (!withHoles || src.isContained()) {
        return;
    }
    // Appending keeps the source's order. copyAsLoop copies a hole without its successors, which
    // this loop visits itself; a hole for which it answers null is left out of the copy.
    for (const polyLineS* hole = src.mContained; hole != nullptr; hole = hole->mContained) {
        if (polyLineS* copy = hole->copyAsLoop()) {
            addContained(copy, true);
        }
    }
}

// A hole closes the gap it leaves in its chain; an outer polyline takes its holes with it.
polyLineS::~polyLineS()
{
    if (gLastLegacyPolyLine == this) {
        gLastLegacyPolyLine = nullptr;
    }
    if (isContained()) {
        removeFromContainer();
    } else {
        deleteContainedChain();
    }
}

// The exact type test keeps a derived object from being cut down to its polyLineS part. A class
// without an override gets null, so callers must test the result; cloneEmpty and copyAsLoop follow
// the same rule.
lobject* polyLineS::clone() const
{
    return typeid(*this) == typeid(polyLineS) ? new polyLineS(*this, true, true) : nullptr;
}

polyLine* polyLineS::cloneEmpty() const
{
    return typeid(*this) == typeid(polyLineS) ? new polyLineS(*this, false, false) : nullptr;
}

polyLineS* polyLineS::copyAsLoop() const
{
    return typeid(*this) == typeid(polyLineS) ? new polyLineS(*this, false, true) : nullptr;
}

// There are no back links, so the walk starts at the outer polyline, which is also the answer for
// the first hole. Null means that this is no hole or that its container's chain does not hold it.
polyLineS* polyLineS::getLoopBefore() const
{
    if (!isContained()) {
        return nullptr;
    }
    for (polyLineS* loop = mContainer; loop != nullptr; loop = loop->mContained) {
        if (loop->mContained == this) {
            return loop;
        }
    }
    return nullptr;
}

// Moves the loop here out of whatever chain it is in, and owns it from then on. A hole cannot take
// loops, and an outer polyline that still has holes cannot become one, since chains do not nest.
// On false nothing has changed and the caller keeps the loop.
bool polyLineS::addContained(polyLineS* loop, bool atEnd)
{
    if (loop == nullptr || loop == this || isContained() || (!loop->isContained() && loop->mContained != nullptr)) {
        return false;
    }
    loop->removeFromContainer();
    loop->mContained = nullptr;
    loop->mContainer = this;
    loop->polyLine::clearCache();
    if (!atEnd || mContained == nullptr) {
        if (atEnd) {
            mContained = loop;
        } else {
            // The new loop must take over the rest of the chain before the head is replaced, or
            // the earlier holes would be lost.
            loop->mContained = mContained;
            mContained = loop;
        }
    } else {
        polyLineS* last = mContained;
        while (last->mContained != nullptr) {
            last = last->mContained;
        }
        last->mContained = loop;
    }
    clearCache();
    return true;
}

// After a successful removal the loop is an outer polyline without holes and belongs to the
// caller.
int32_t polyLineS::removeFromContainer()
{
    if (!isContained()) {
        return 0;
    }
    polyLineS* before = getLoopBefore();
    polyLineS* container = mContainer;
    // Pointing at itself is what marks a polyline as not contained. getLoopBefore needs the old
    // container, so it has to run before this.
    mContainer = this;
    if (before == nullptr) {
        getMessagingSystem().report(kPolyLineSSource, __LINE__, kError, 272003978);
        mContained = nullptr;
        return 0;
    }
    // With outer A and holes B and C, removing B leaves A followed directly by C.
    before->mContained = mContained;
    mContained = nullptr;
    container->clearCache();
    polyLine::clearCache();
    return 1;
}

// Moves edges and holes over without copying them; src survives, but empty. What this polyline had
// before is deleted. A src that is a hole is left alone.
void polyLineS::takeOver(polyLineS& src)
{
    if (&src == this || src.isContained()) {
        return;
    }
    deleteAllEdges();
    deleteContainedChain();
    for (Line* edge : src.takeAllEdges()) {
        appendEdge(edge);
    }
    setClosed(src.isClosed());
    // Each pass unlinks one loop from src until none is left. addContained refuses when this
    // polyline is itself a hole; the loop then has no owner and is deleted.
    while (polyLineS* hole = src.getNextLoop()) {
        hole->removeFromContainer();
        if (!addContained(hole, true)) {
            delete hole;
        }
    }
    src.clearCache();
    clearCache();
    recalculate();
}

// An outer polyline has itself as mContainer, so the test for this is needed besides the container
// test.
void polyLineS::deleteLoop(polyLineS* loop)
{
    if (loop == nullptr || loop->mContainer != this || loop == this) {
        return;
    }
    loop->removeFromContainer();
    delete loop;
}

void polyLineS::deleteContainedChain()
{
    // Only an outer polyline owns a chain; the loops after a loop belong to
    // its outer polyline.
    if (isContained()) {
        return;
    }
    // deleteLoop unlinks the head first, which moves mContained on to the next hole.
    while (mContained != nullptr) {
        deleteLoop(mContained);
    }
    clearCache();
}

int32_t polyLineS::countHoles() const
{
    if (isContained()) {
        return 0;
    }
    int32_t count = 0;
    for (const polyLineS* loop = mContained; loop != nullptr; loop = loop->mContained) {
        ++count;
    }
    return count;
}

// A change to a hole also drops what its outer polyline has cached.
void polyLineS::clearCache()
{
    polyLine::clearCache();
    if (isContained()) {
        mContainer->polyLine::clearCache();
    }
}

// For an outer polyline the region is its outline less its holes; for a hole it is the hole's own
// outline, whatever loops follow it.
bool polyLineS::isInsideRegion(const Location2& p) const
{
    if (!isInside(p)) {
        return false;
    }
    if (isContained()) {
        return true;
    }
    for (const polyLineS* loop = mContained; loop != nullptr; loop = loop->mContained) {
        if (loop->isInside(p)) {
            return false;
        }
    }
    return true;
}

// The type number comes from a file, so the factory may build something else. The unique_ptr
// deletes such an object, and release comes only once the cast has succeeded.
polyLineS* polyLineS::makeOfType(int16_t type)
{
    std::unique_ptr<lobject> object(createObject(type, nullptr));
    if (auto* poly = dynamic_cast<polyLineS*>(object.get())) {
        object.release();
        return poly;
    }
    reportInternalError(__FILE__, __LINE__, 314011606);
    return nullptr;
}

// A hole's whole record, derived fields included, is read in here before a derived class reads its
// own fields for this polyline. A hole must therefore not rely on those fields while it reads.
baseIOStream& polyLineS::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    deleteContainedChain();
    polyLine::read(stream);
    if (version < kVersionPolySolidChainInRecord) {
        stream.readInt32();
        gLegacyChainWord = stream.readInt32();
    }
    if (version < kVersionPolySolidNoRetiredValue) {
        stream.skip(version < kVersionPolySolidWideValues ? 4 : 8);
    }
    if (version < kVersionPolySolidHoleFlagByte) {
        mIsHole = (stream.legacyWords().boxFlagWord & 0x01) != 0;
    } else {
        mIsHole = (stream.readUInt8() & 0x01) != 0;
    }
    // Old records are not linked yet, so only the chain word tells that this is a hole; a nested
    // hole was linked before its read began, so isContained answers.
    if (version <= kVersionPolySolidLastUnfilledHoles && (version < kVersionPolySolidChainInRecord ? gLegacyChainWord == 0 : isContained())) {
        setFillStyleNumber(0);
    }
    // The version test comes first so that no chain byte is taken from a record that has none.
    if (version < kVersionPolySolidChainInRecord || stream.readUInt8() == 0) {
        return stream;
    }
    // Each hole's record sits inside the record of the loop before it, so
    // every hole is one level deeper on the stack: a thread with a small
    // stack refuses the record before the stack runs out.
    if (gNestedHoleReads >= kMostNestedHoles || !hasStackRoomForNestedRead()) {
        throw baseIOStream::exception(baseIOStream::kBadData, "A polyline stores too many holes.");
    }
    int16_t type = stream.readInt16();
    if (version <= kVersionPolySolidLastType213 && type == 213) {
        type = 255;
    }
    polyLineS* hole = makeOfType(type);
    if (hole == nullptr) {
        // The rest of the record is the unknown object's: nothing after it
        // can be read.
        throw baseIOStream::exception(baseIOStream::kBadData, "A polyline stores a hole that is no closed polyline.");
    }
    // The hole joins the chain of this polyline's outer polyline before it
    // reads itself, so that the holes nested in its record link straight
    // into that chain, each in one step. Linked first, it also belongs to the
    // chain (and is deleted with it) when its record turns out damaged.
    hole->mContainer = mContainer;
    hole->mContained = nullptr;
    mContained = hole;
    hole->polyLine::clearCache();
    mContainer->polyLine::clearCache();
    if (hasManager()) {
        hole->setDocument(getManager());
    }
    {
        const NestedHoleRead nested;
        hole->read(stream);
    }
    // The stored slot is set aside until the picture takes the hole in. If this polyline or the
    // hole has no slot, the hole stays at -1.
    const int32_t stored = hole->getPictureIndex();
    hole->setPictureIndex(-1);
    if (getPictureIndex() >= 0 && stored >= 0) {
        if (picture* owner = getPicture()) {
            owner->addObject(hole, stored, 0);
        } else {
            // A picture reads its objects before it takes them in: the hole
            // keeps its slot until its outline joins the picture.
            hole->setPictureIndex(stored);
        }
    }
    return stream;
}

void polyLineS::convertAfterRead(pictIO& file)
{
    polyLine::convertAfterRead(file);
    if (file.getVersion() < kVersionPolySolidChainInRecord) {
        linkLegacyChain();
    }
}

// Must run after each old record and before the next is read, since the shared word describes the
// latest record only. Records A, B and C with the words 1, 0 and 0 become the chain A, B, C, with
// A as container of both holes.
void polyLineS::linkLegacyChain()
{
    if (gLegacyChainWord == 0) {
        polyLineS* last = gLastLegacyPolyLine;
        if (last == nullptr) {
            getMessagingSystem().report(kPolyLineSSource, __LINE__, kError, 272011607);
        } else if (last != this) {
            polyLineS* outer = last->mContainer;
            if (typeid(*last) != typeid(*this)) {
                getMessagingSystem().assertionFailed(kPolyLineSSource, __LINE__, -1,
                                                     "!_contained || typeid(*_contained) == typeid(*this)");
            }
            removeFromContainer();
            // Inserts this polyline right behind the one read last. That one may be the outer
            // polyline or a hole; its mContainer gives the outer one in both cases.
            mContained = last->mContained;
            last->mContained = this;
            mContainer = outer;
            polyLine::clearCache();
            outer->polyLine::clearCache();
        }
    }
    // Also set for a polyline that starts a chain, so that a following record with word 0 can find
    // it.
    gLastLegacyPolyLine = this;
}

baseIOStream& polyLineS::write(baseIOStream& stream)
{
    polyLine::write(stream);
    stream.writeUInt8(mIsHole ? 1 : 0);
    // The chain is written nested: the outer polyline's record carries its
    // first hole, each hole's record the hole after it. Holes whose class
    // skips them are left out.
    polyLineS* next = mContained;
    while (next != nullptr && next->skipWhenWritten()) {
        next = next->mContained;
    }
    if (next == nullptr) {
        stream.writeUInt8(0);
        return stream;
    }
    if (which() != 52 && getPictureIndex() >= 0 && getPicture() != nullptr && next->getPictureIndex() < 0) {
        reportInternalError(kPolyLineSSource, 220, 314002620);
    }
    if (typeid(*next) != typeid(*this)) {
        getMessagingSystem().assertionFailed(kPolyLineSSource, 221, -1, "typeid(*contained) == typeid(*this)");
    }
    stream.writeUInt8(1);
    // The type goes ahead of the record because read() has to create the hole before it can read
    // it. The hole's own write then stores its successor, so one call per hole is nested here too.
    stream.writeInt16(next->getRecordType());
    next->write(stream);
    return stream;
}

// Asked of a possible container in becomeHoleOfEnclosing; an override that answers false keeps the
// hole out.
bool polyLineS2::acceptsHole(const polyLineS2&) const
{
    return true;
}

// --- Containment --------------------------------------------------------------------------

double polyLineS::containsPolygon(const polyLine& other) const
{
    Line* otherFirst = other.getFirstLine();
    Line* ownFirst = getFirstLine();
    if (otherFirst == nullptr || ownFirst == nullptr) {
        return -1.0;
    }
    // The answer is 1.0 for contained and -1.0 otherwise, also when either polyline has no edges.
    // This pass wants every edge start of the other one inside this outline.
    polyLineIterator theirs(otherFirst, false);
    while (Line* edge = theirs.next()) {
        if (!isInside(edge->getStart())) {
            return -1.0;
        }
    }
    // A notch of a concave outline can reach into the other polyline between its corners, so own
    // corners inside it reject it too. Those within 0.005 of its outline count as touching and are
    // allowed.
    polyLineIterator ours(ownFirst, false);
    while (Line* edge = ours.next()) {
        const Location2 p = edge->getStart();
        if (other.isInside(p) && !other.isPointOnOutline(p, 0.005)) {
            return -1.0;
        }
    }
    return 1.0;
}

// Overlapping holes only raise a warning and the update goes on. holesOverlap answers for
// polylines flagged as holes, so updating the outer polyline does not trigger it.
int32_t polyLineS::update(int32_t flags)
{
    if (holesOverlap()) {
        getMessagingSystem().report("POLYLINE", 2228, kWarning, holesOverlapMessage());
    }
    return polyLine::update(flags);
}

bool polyLineS::isProperPolygon() const
{
    return isProperPolygonShape(*this);
}

namespace {

bool isRegionType(int16_t type)
{
    switch (type) {
    case 46: case 47: case 48: case 49: case 50: case 53: case 95: case 108: case 109: case 119:
    case 196: case 197: case 202: case 203: case 205: case 209: case 254: case 255: case 260:
    case 261: case 263: case 269: case 271: case 277: case 287: case 290:
        return true;
    default:
        return false;
    }
}

} // namespace

// The tests run from cheap to costly: boxes, one point of each in the other, then a polygon merge.
// Boxes that just touch, such as maxX 10 against minX 10, are not ruled out by the first test.
bool polyLineS::holeOutlinesOverlap(const polyLineS& a, const polyLineS& b)
{
    BoundingBox boxA(0, 1, 0);
    BoundingBox boxB(0, 1, 0);
    a.addToBounds(nullptr, boxA);
    b.addToBounds(nullptr, boxB);
    if (boxA.maxX < boxB.minX || boxB.maxX < boxA.minX || boxA.maxY < boxB.minY || boxB.maxY < boxA.minY) {
        return false;
    }
    if (a.isInside(b.getPosition()) || b.isInside(a.getPosition())) {
        return true;
    }
    // The merge gets closed, reversed copies so that the holes keep their own direction. Holes
    // attached by becomeHoleOfEnclosing run negative, so their copies run positive.
    polyLineS copyA(static_cast<const polyLine&>(a));
    polyLineS copyB(static_cast<const polyLine&>(b));
    copyA.setClosed(true);
    copyB.setClosed(true);
    copyA.reverse();
    copyB.reverse();
    std::vector<polyLine*> pieces;
    mergePolyLines(&copyA, &copyB, pieces, 1);
    const bool overlap = !pieces.empty();
    for (polyLine* piece : pieces) {
        delete piece;
    }
    return overlap;
}

// Each pair is compared once: three holes give 1-2, 1-3 and 2-3. The whole chain is checked,
// whichever of its holes is asked.
bool polyLineS::holesOverlap() const
{
    if (!mIsHole || !isRegionType(which())) {
        return false;
    }
    const polyLineS* outer = mContainer;
    for (const polyLineS* h1 = outer->mContained; h1 != nullptr; h1 = h1->mContained) {
        for (const polyLineS* h2 = h1->mContained; h2 != nullptr; h2 = h2->mContained) {
            if (holeOutlinesOverlap(*h1, *h2)) {
                return true;
            }
        }
    }
    return false;
}

// Sorts loose loops by direction: a positive area is an outline, a negative one a hole. A hole
// moves into the first larger outline that holds one test point of it and leaves the vector;
// without such an outline it stays.
void assignHolesToOuterLoops(std::vector<polyLineS*>& loops)
{
    int32_t present = 0;
    for (polyLineS* loop : loops) {
        if (loop != nullptr) {
            loop->clearCache();
            loop->recalculate();
            ++present;
        }
    }
    // A single loop has nothing to nest in; the vector then comes back as it was, null entries
    // included.
    if (present < 2) {
        return;
    }
    // t refers to the slot itself, so nulling it takes the hole out of the search without shifting
    // the elements both loops walk. Erasing has to wait until they are done.
    for (polyLineS*& t : loops) {
        if (t == nullptr || !(t->getSignedArea() < 0.0)) {
            continue;
        }
        Location2 p;
        Line* edge = nullptr;
        t->pointAtDistance(p, t->getBox().getLength() / 2.0, edge);
        const double area = std::fabs(t->getSignedArea());
        for (polyLineS* h : loops) {
            // For a hole of signed area -20, a loop of 100 qualifies, one of 15 is too small and
            // one of -100 is itself a hole.
            if (h == nullptr || h == t || !(h->getSignedArea() > 0.0) || !(h->getSignedArea() > area) ||
                !h->isInside(p)) {
                continue;
            }
            polyLineS* hole = t;
            t = nullptr;
            h->addContained(hole, false);
            break;
        }
    }
    std::erase(loops, nullptr);
}

// --- polyLineS2 -------------------------------------------------------------------------

namespace {

// As a thickness or elevation in old records, this value sets the matching default bit.
constexpr int16_t kLegacyDefaultHeight = 32766;

// The plan the stream reads into knows the material number.
bool planKnowsMaterial(const baseIOStream& stream, uint16_t number)
{
    if (number >= polyLineS2::kDefaultMaterial) {
        return true; // the special numbers need no table entry
    }
    const basePlan* plan = stream.getCurrentPlan();
    const genPlanInfo* info = plan != nullptr ? plan->getGenInfo() : nullptr;
    return info != nullptr && info->getMatDesc(int16_t(number)) != nullptr;
}

} // namespace

polyLineS2::polyLineS2(const polyLineS2& src, bool withHoles, bool withEdges)
    : polyLineS(src, withHoles, withEdges), MaterialObject(src)
{
    copyFieldsFrom(src);
    setClosed(src.isClosed());
    if (withEdges) {
        copySplineFrom(src);
    }
}

void polyLineS2::copyFieldsFrom(const polyLineS2& src)
{
    mTypeValue1 = src.mTypeValue1;
    mTypeValue2 = src.mTypeValue2;
    mTypeValue3 = src.mTypeValue3;
    mMaterialNumber = src.mMaterialNumber;
    mPolyType = src.mPolyType;
    mElevationUnits = src.mElevationUnits;
    mElevation = src.mElevation;
    mThickness = src.mThickness;
    // write() expects a spline whenever this bit is set, and the copy has none until
    // copySplineFrom runs, so the bit must not come along.
    mFlags = uint16_t(src.mFlags & ~kOwnsSpline);
    mDefaultBits = src.mDefaultBits;
    mCategoryMask = src.mCategoryMask;
    mHasCategoryMask = src.mHasCategoryMask;
}

void polyLineS2::resetFields()
{
    mElevationUnits = 0;
    mElevation = 0.0;
    mThickness = 0.0;
    mDefaultBits = uint8_t(mDefaultBits & kThirdDefault);
    mFlags = 0;
    mPolyType = 0;
    setClosed(true);
    mMaterialNumber = kDefaultMaterial;
    mTypeValue1 = 0;
    mTypeValue2 = 0;
    mTypeValue3 = 0;
    clearCategoryMask();
    deleteSpline();
}

// Takes on another polyline's properties but keeps its own kThirdDefault bit. A source that is no
// polyLineS2 changes nothing.
void polyLineS2::copyTypeFields(const polyLine& src)
{
    const auto* other = dynamic_cast<const polyLineS2*>(&src);
    if (other == nullptr) {
        return;
    }
    const uint8_t third = uint8_t(mDefaultBits & kThirdDefault);
    copyFieldsFrom(*other);
    mDefaultBits = uint8_t((other->mDefaultBits & (kElevationDefault | kThicknessDefault)) | third);
    setClosed(other->isClosed());
    if (mPolyType == 1) {
        mTypeValue1 = -1;
    }
    copySplineFrom(*other);
}

int32_t polyLineS2::getTypeValue(int index) const
{
    return index == 1 ? mTypeValue1 : index == 2 ? mTypeValue2 : index == 3 ? mTypeValue3 : 0;
}

// Callers must pass 1, 2 or 3: every other index writes the third value, whereas getTypeValue
// answers 0 for it.
void polyLineS2::setTypeValue(int index, int32_t value)
{
    (index == 1 ? mTypeValue1 : index == 2 ? mTypeValue2 : mTypeValue3) = value;
}

int32_t polyLineS2::getTypeNameStringId() const
{
    static constexpr int32_t kNames[20] = {6036, 6201, 6049, 6203, 6204, 6205, 6206, 6207, 6208, 6209,
                                           6210, 6049, 6212, 6049, 6214, 6215, 6216, 6049, 6218, 6219};
    // Kind 4 gives 6204; kind 11 and every kind from 20 up give 6049.
    return mPolyType < 20 ? kNames[mPolyType] : 6049;
}

// The listed kinds need a closed outline. Others, such as 0, 2 and 9 or a number unknown here, may
// be open.
bool polyLineS2::mayBeOpen() const
{
    switch (mPolyType) {
    case 1:
    case 3: case 4: case 5: case 6: case 7: case 8:
    case 10: case 12: case 13: case 14: case 15: case 16: case 17: case 18:
    case 21: case 23: case 24:
        return false;
    default:
        return true;
    }
}

lobject* polyLineS2::clone() const
{
    return typeid(*this) == typeid(polyLineS2) ? new polyLineS2(*this, true, true) : nullptr;
}

polyLine* polyLineS2::cloneEmpty() const
{
    return typeid(*this) == typeid(polyLineS2) ? new polyLineS2(*this, false, false) : nullptr;
}

polyLineS* polyLineS2::copyAsLoop() const
{
    return typeid(*this) == typeid(polyLineS2) ? new polyLineS2(*this, false, true) : nullptr;
}

Vector2 polyLineS2::getFirstDirection() const
{
    const Line* first = getFirstLine();
    return first != nullptr ? first->getDirection(STARTV) : Vector2(1.0, 0.0, 1.0);
}

Location2 polyLineS2::getVertex0() const
{
    const Line* first = getFirstLine();
    return first != nullptr ? first->getStart() : Location2(0.0, 0.0);
}

void polyLineS2::move(const Location3& offset)
{
    mElevation += offset.z;
    // Holes keep their own heights: only their outline moves.
    polyLineS::move(Location3(offset.x, offset.y, 0.0));
}

void polyLineS2::addToBounds(TovelView* view, BoundingBox& box) const
{
    // A spline polyline covers its curve.
    if (mSplinePtr != nullptr) {
        // A dirty curve is rebuilt first, or the box would cover its former shape.
        if (mSplinePtr->isDirty()) {
            mSplinePtr->regenerate();
        }
        mSplinePtr->addToBounds(view, box);
    } else {
        polyLine::addToBounds(view, box);
    }
    // The elevation is the top and the thickness reaches down from it: elevation -18 and thickness
    // 48 span -66 to -18.
    box.minZ = mElevation - mThickness;
    box.maxZ = mElevation;
}

// A hole without a container looks for one at each update; the answer is 1 whether or not it finds
// one.
int32_t polyLineS2::update(int32_t flags)
{
    polyLineS::update(flags);
    if (isHole() && !isContained()) {
        becomeHoleOfEnclosing();
        return 1;
    }
    basePlan* owner = getPicture() != nullptr ? getPicture()->getOwner() : nullptr;
    if (auto* floor = dynamic_cast<plan*>(owner); floor != nullptr && marksWallEdges()) {
        markWallEdges(*floor, 0);
        return 1;
    }
    return 0;
}

bool polyLineS2::becomeHoleOfEnclosing(const std::vector<lobject*>* candidates)
{
    std::vector<lobject*> fromPicture;
    if (candidates == nullptr) {
        picture* owner = getPicture();
        if (owner == nullptr) {
            return false;
        }
        const SparsePtrArray<lobject*>& list = owner->getObjectList();
        for (int32_t i = 0; i < list.size(); ++i) {
            if (lobject* object = list.getAt(i)) {
                fromPicture.push_back(object);
            }
        }
        candidates = &fromPicture;
    }
    const double area = std::fabs(getSignedArea());
    polyLineS2* container = nullptr;
    for (lobject* object : *candidates) {
        auto* q = dynamic_cast<polyLineS2*>(object);
        if (q == nullptr || q == this || q->which() != which() || q->isHole() || q->isContained()) {
            continue;
        }
        // Kinds have to match, except that kind 4 also takes holes of kind 3, though not the other
        // way round.
        if (q->mPolyType != mPolyType && !(q->mPolyType == 4 && mPolyType == 3)) {
            continue;
        }
        // The signed area of q is compared with an absolute one, so direction counts too: for a
        // hole of 40, an outline of 100 passes and one of -100 fails. containsPolygon walks both
        // outlines and therefore comes last.
        if (!(q->getSignedArea() >= area) || !q->acceptsHole(*this) || !(q->containsPolygon(*this) > 0.0)) {
            continue;
        }
        // Either the first match is final, or every match goes through chooseContainer, which
        // settles between it and the one held so far.
        if (!keepsSearchingForContainer()) {
            container = q;
            break;
        }
        chooseContainer(q, container);
    }
    if (container == nullptr) {
        return false;
    }
    orientNegative();
    container->addContained(this, false);
    // The hole takes its container's height and thickness with their default bits; its
    // kThirdDefault bit stays its own.
    mElevation = container->mElevation;
    mDefaultBits = uint8_t((mDefaultBits & ~kElevationDefault) | (container->mDefaultBits & kElevationDefault));
    mThickness = container->mThickness;
    mDefaultBits = uint8_t((mDefaultBits & ~kThicknessDefault) | (container->mDefaultBits & kThicknessDefault));
    // The outline draws before its holes: one that came later in the
    // picture takes this polyline's place in front of it.
    picture* owner = getPicture();
    if (owner != nullptr && getPictureIndex() >= 0 && getPictureIndex() < container->getPictureIndex()) {
        owner->moveBack(container, getPictureIndex());
    }
    return true;
}

void polyLineS2::releaseFromDocument()
{
    Document* document = nullptr;
    if (const ArchitecturalBlockComponent* link = getOwnerLink(); link != nullptr && link->getOwner() != nullptr) {
        const basePlan* blockPlan = link->getOwner()->getBasePlanPtr();
        document = blockPlan != nullptr ? blockPlan->getDocument() : nullptr;
    } else if (hasManager()) {
        document = dynamic_cast<Document*>(&getManager());
    } else if (getPicture() != nullptr && getPicture()->getOwner() != nullptr) {
        document = getPicture()->getOwner()->getDocument();
    }
    // Materials are handed over before the base class lets go, while the links that lead to the
    // document still stand. The document may be null here.
    transferMaterials(*this, document, nullptr);
    polyLineS::releaseFromDocument();
}

// The polyline is itself the block component, so the link is this same object seen as that base
// class, or null when no block owns it.
ArchitecturalBlockComponent* polyLineS2::getOwnerLink() const
{
    const ArchitecturalBlockComponent& part = *this;
    return part.getOwner() != nullptr ? const_cast<ArchitecturalBlockComponent*>(&part) : nullptr;
}

// A part of a block only changes its owner, to none without a plan; other polylines take the base
// class route. The materials follow in both cases.
void polyLineS2::moveToPlan(basePlan* plan, basePlan* sourcePlan)
{
    if (const ArchitecturalBlockComponent* link = getOwnerLink(); link != nullptr && link->getOwner() != nullptr) {
        setOwner(plan != nullptr ? plan->getSheetPicture() : nullptr, false);
    } else {
        polyLineS::moveToPlan(plan, sourcePlan);
    }
    moveMaterialsBetweenDocuments(*this, plan, sourcePlan);
}

void polyLineS2::readMaterialPart(baseIOStream& stream)
{
    // The copies of the object's own materials, as every material carrier
    // stores them.
    readMaterials(stream);
}

void polyLineS2::writeMaterialPart(baseIOStream& stream) const
{
    writeMaterials(stream);
}

// Every stored value has to be consumed even where it is replaced further down, or all later reads
// would be out of step.
baseIOStream& polyLineS2::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    polyLineS::read(stream);
    // Done before the record overwrites mFlags, which holds the spline's ownership bit.
    deleteSpline();
    if (version >= kVersionPolySolidMaterialPart) {
        readMaterialPart(stream);
    }
    if (version < kVersionPolySolidUnpadded) {
        stream.skip(4);
    }
    int16_t legacyHeight = 0;
    if (version <= kVersionPolySolidLastLegacyHeight) {
        legacyHeight = stream.readInt16();
    }
    if (version >= kVersionPolySolidThicknessDouble) {
        mThickness = stream.readDouble();
        mDefaultBits = uint8_t((mDefaultBits & ~kThicknessDefault) | ((stream.readUInt8() & 0x01) ? kThicknessDefault : 0));
    } else {
        const int16_t t = stream.readInt16();
        mDefaultBits = uint8_t((mDefaultBits & ~kThicknessDefault) | (t == kLegacyDefaultHeight ? kThicknessDefault : 0));
        mThickness = t * gFineIncrement;
    }
    mFlags = stream.readUInt16();
    if (version >= kVersionPolySolidWideValues) {
        mTypeValue1 = stream.readInt32();
        mTypeValue2 = stream.readInt32();
        mTypeValue3 = stream.readInt32();
    } else {
        mTypeValue1 = stream.readInt16();
        mTypeValue2 = stream.readInt16();
        mTypeValue3 = stream.readInt16();
        stream.skip(6);
    }
    if (version > kVersionPolySolidLastMaterialBytes) {
        mMaterialNumber = stream.readUInt16();
    } else {
        const uint8_t a = stream.readUInt8();
        const uint8_t b = stream.readUInt8();
        // A legacy colour (a = 255) waits for the document's colour table,
        // which this reader does not get: it takes the default material.
        mMaterialNumber = a == 255 && b != 255 ? kDefaultMaterial : uint16_t(a);
        // The bytes 7 and 0 give material 7, and 255 twice gives 255; both are then converted from
        // the old numbering. Only 255 with a different second byte skips this.
        if (!(a == 255 && b != 255)) {
            upgradeMaterialIndex(mMaterialNumber, version);
        }
    }
    if (!planKnowsMaterial(stream, mMaterialNumber)) {
        mMaterialNumber = kDefaultMaterial;
    }
    mPolyType = stream.readUInt8();
    if (version < kVersionPolySolidNoKindPad) {
        stream.skip(1);
    }
    if (version >= kVersionPolySolidWideValues) {
        mElevationUnits = stream.readInt32();
        mElevation = stream.readDouble();
        mDefaultBits = uint8_t((mDefaultBits & ~kElevationDefault) | ((stream.readUInt8() & 0x01) ? kElevationDefault : 0));
    } else {
        // Records without an elevation word of their own use the height read near the start.
        int32_t e = legacyHeight;
        if (version >= kVersionPolySolidElevationWord) {
            if (version < kVersionPolySolidUnpadded) {
                stream.skip(4);
            }
            e = stream.readInt32();
            if (version < kVersionPolySolidUnpadded) {
                stream.skip(8);
            }
        }
        mElevationUnits = e;
        mElevation = e * gFineIncrement;
        mDefaultBits = uint8_t((mDefaultBits & ~kElevationDefault) | (e == kLegacyDefaultHeight ? kElevationDefault : 0));
    }
    const uint8_t attributes = stream.legacyWords().cadAttributeByte;
    const auto makeKind2 = [this] {
        mPolyType = 2;
        mElevationUnits = 0;
        mElevation = -18.0 * gRoundUnitsPerInch;
        mThickness = 48.0 * gRoundUnitsPerInch;
        mDefaultBits = uint8_t(mDefaultBits & kThirdDefault);
        mMaterialNumber = kDefaultMaterial;
    };
    // Records this old hold no usable kind, so the values just read are dropped and the kind is
    // derived from the attribute bits and the hole flag.
    if (version < kVersionPolySolidKindsStored) {
        mFlags = 0;
        mElevationUnits = 0;
        mPolyType = 0;
        mElevation = 0.0;
        mThickness = 0.0;
        mDefaultBits = uint8_t(mDefaultBits & kThirdDefault);
        mTypeValue1 = mTypeValue2 = mTypeValue3 = 0;
    }
    if (version < kVersionPolySolidKindsStored || (version < kVersionPolySolidHoleKindsStored && isHole())) {
        if ((attributes & 0x10) != 0 || isHole()) {
            mPolyType = 1;
        } else if ((attributes & 0x20) != 0) {
            makeKind2();
        }
    }
    // For a plain polyLineS2 bit 0x20 outranks the choice above: attributes 0x30 first give kind 1
    // and end as kind 2, while a derived class keeps kind 1.
    if (version < kVersionPolySolidKindsStored && typeid(*this) == typeid(polyLineS2) && (attributes & 0x20) != 0) {
        makeKind2();
    }
    if (version < kVersionPolySolidThirdBitByte) {
        mDefaultBits = uint8_t((mDefaultBits & ~kThirdDefault) | (getFillFlag0() ? kThirdDefault : 0));
    } else {
        mDefaultBits = uint8_t((mDefaultBits & ~kThirdDefault) | ((stream.readUInt8() & 0x01) ? kThirdDefault : 0));
    }
    if (version < kVersionPolySolidLayer201Moved && getEffectiveLayerId().value() == 201) {
        setLayerId(LayerID(-54));
    }
    if (version >= kVersionPolySolidChainInRecord && (mFlags & kOwnsSpline) != 0) {
        // The smooth outline's record follows, without a type tag.
        auto* outline = new spline(this);
        // Handed over before it reads, like the holes, so that it has an owner if its record turns
        // out damaged.
        setSpline(outline);
        outline->read(stream);
    }
    if (mPolyType == 1) {
        // Must come before bit 0x40 is cleared below: in the older of these records a clear bit
        // means default elevation and thickness.
        if ((version < kVersionPolySolidCountertopMark && (mFlags & 0x40) == 0) ||
            (version >= kVersionPolySolidCountertopMark && version < kVersionPolySolidCountertopDefaults)) {
            mDefaultBits = uint8_t(mDefaultBits | kElevationDefault | kThicknessDefault);
        }
        if (version < kVersionPolySolidCountertopFlag6) {
            mFlags = uint16_t(mFlags & ~0x40);
        }
    }
    return stream;
}

// These fields follow the complete chain, which polyLineS::write nests first. Only the current
// layout is written, so a change of order or width needs a version branch in read().
baseIOStream& polyLineS2::write(baseIOStream& stream)
{
    polyLineS::write(stream);
    writeMaterialPart(stream);
    stream.writeDouble(mThickness);
    stream.writeUInt8((mDefaultBits & kThicknessDefault) ? 1 : 0);
    stream.writeUInt16(mFlags);
    stream.writeInt32(mTypeValue1);
    stream.writeInt32(mTypeValue2);
    stream.writeInt32(mTypeValue3);
    stream.writeUInt16(mMaterialNumber);
    stream.writeUInt8(mPolyType);
    stream.writeInt32(mElevationUnits);
    stream.writeDouble(mElevation);
    stream.writeUInt8((mDefaultBits & kElevationDefault) ? 1 : 0);
    stream.writeUInt8((mDefaultBits & kThirdDefault) ? 1 : 0);
    if ((mFlags & kOwnsSpline) != 0) {
        if (mSplinePtr == nullptr) {
            getMessagingSystem().assertionFailed(kPolyLineSSource, 823, -1, "getSplinePtr()");
        } else {
            mSplinePtr->write(stream);
        }
    }
    return stream;
}

// --- polyLineIterator -------------------------------------------------------------------

void polyLineIterator::reset(CADObject* start, bool backwards)
{
    // Every reset switches removal off, so it has to be requested afterwards.
    mRemoveAsWalked = 0;
    mBackwards = backwards ? 1 : 0;
    mPolyLine = nullptr;
    mLoneObject = nullptr;
    mCount = -1;
    mStartIndex = -1;
    mIndex = -1;
    if (start == nullptr) {
        mIndex = 0; // nothing to return
        return;
    }
    auto* edge = dynamic_cast<Line*>(start);
    if (edge != nullptr && edge->getOwnerPolyLine() != nullptr) {
        mPolyLine = edge->getOwnerPolyLine();
        mCount = mPolyLine->numEdges();
        // One step before the start, so that the first call lands on it: for edge 2 this is 1
        // forwards and 3 backwards.
        mIndex = edge->getListIndex() + (backwards ? 1 : -1);
        return;
    }
    // An object outside a polyline is returned once; mIndex is -1 while it is still due and 0
    // afterwards.
    mLoneObject = start;
}

CADObject* polyLineIterator::finish()
{
    // Every later call answers null too.
    mPolyLine = nullptr;
    mLoneObject = nullptr;
    mIndex = 0;
    return nullptr;
}

CADObject* polyLineIterator::nextObject()
{
    if (mPolyLine == nullptr) {
        if (mIndex == -1) {
            mIndex = 0;
            return mLoneObject;
        }
        return nullptr;
    }
    for (;;) {
        // Read afresh at each step, since edges may go or the polyline may be opened between
        // calls.
        mCount = mPolyLine->numEdges();
        const bool closed = mPolyLine->isClosed();
        if (mCount <= 0) {
            return finish();
        }
        if (mBackwards == 0) {
            ++mIndex;
            if (mIndex >= mCount) {
                if (!closed) {
                    return finish();
                }
                mIndex = 0;
            }
        } else {
            --mIndex;
            if (mIndex < 0) {
                if (!closed) {
                    return finish();
                }
                mIndex = mCount - 1;
            }
        }
        // A closed polyline of 4 edges started at 2 gives 2, 3, 0, 1 and stops here. An open one
        // stops at the end of its list, so the same start gives only 2 and 3.
        if (mIndex == mStartIndex && closed) {
            return finish();
        }
        // Noted before the empty slot test, so that a closed polyline with nothing but empty slots
        // also ends after one round.
        if (mStartIndex == -1) {
            mStartIndex = mIndex;
        }
        if (mPolyLine->isEdgeSlotEmpty(mIndex)) {
            continue;
        }
        Line* edge = &mPolyLine->getLine(mIndex);
        if (mRemoveAsWalked != 0) {
            mPolyLine->removeEdgeAt(mIndex, true);
            // The following edges move down one place, so the index steps back to meet the next
            // one. Backwards, the edges still to come keep their places.
            if (mBackwards == 0) {
                --mIndex;
            }
            --mCount;
            // A walk from 0 meets index 0 again after the first removal; in a closed polyline that
            // would equal mStartIndex and end it. Opened, it runs on to the end of the list.
            mPolyLine->setClosed(false);
        }
        return edge;
    }
}

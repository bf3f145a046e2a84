#include <memory>
#include <typeinfo>

#include "cad/polyLine.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/StackRoom.h"
#include "model/ObjectFactory.h"

namespace {

// Every hole of a chain is stored inside the record of the loop before it,
// so reading a chain nests one call per hole; a damaged file must not run the
// reader out of stack.
constexpr int32_t kMostNestedHoles = 20000;
thread_local int32_t gNestedHoleReads = 0;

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
    for (const polyLineS* hole = src.mContained; hole != nullptr; hole = hole->mContained) {
        if (polyLineS* copy = hole->copyAsLoop()) {
            addContained(copy, true);
        }
    }
}

polyLineS::~polyLineS()
{
    if (isContained()) {
        removeFromContainer();
    } else {
        deleteContainedChain();
    }
}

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

int32_t polyLineS::removeFromContainer()
{
    if (!isContained()) {
        return 0;
    }
    polyLineS* before = getLoopBefore();
    polyLineS* container = mContainer;
    mContainer = this;
    if (before == nullptr) {
        mContained = nullptr;
        return 0;
    }
    before->mContained = mContained;
    mContained = nullptr;
    container->clearCache();
    polyLine::clearCache();
    return 1;
}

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

void polyLineS::clearCache()
{
    polyLine::clearCache();
    if (isContained()) {
        mContainer->polyLine::clearCache();
    }
}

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

baseIOStream& polyLineS::read(baseIOStream& stream)
{
    if (stream.getVersion() < kOldestReadVersion) {
        return polyLine::read(stream);
    }
    deleteContainedChain();
    polyLine::read(stream);
    mIsHole = (stream.readUInt8() & 0x01) != 0;
    if (stream.readUInt8() == 0) {
        return stream;
    }
    // Each hole's record sits inside the record of the loop before it, so
    // every hole is one level deeper on the stack: a thread with a small
    // stack refuses the record before the stack runs out.
    if (gNestedHoleReads >= kMostNestedHoles || !hasStackRoomForNestedRead()) {
        throw baseIOStream::exception(baseIOStream::kBadData, "A polyline stores too many holes.");
    }
    const int16_t type = stream.readInt16();
    polyLineS* hole = makeOfType(type);
    if (hole == nullptr) {
        return stream;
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
    const NestedHoleRead nested;
    hole->read(stream);
    return stream;
}

baseIOStream& polyLineS::write(baseIOStream& stream)
{
    polyLine::write(stream);
    stream.writeUInt8(mIsHole ? 1 : 0);
    // The chain is written nested: the outer polyline's record carries its
    // first hole, each hole's record the hole after it.
    if (mContained == nullptr) {
        stream.writeUInt8(0);
        return stream;
    }
    stream.writeUInt8(1);
    stream.writeInt16(mContained->getRecordType());
    mContained->write(stream);
    return stream;
}

// --- polyLineS2 -------------------------------------------------------------------------

polyLineS2::polyLineS2(const polyLineS2& src, bool withHoles, bool withEdges)
    : polyLineS(src, withHoles, withEdges)
{
    copyFieldsFrom(src);
    setClosed(src.isClosed());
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
    mFlags = src.mFlags;
    mDefaultBits = src.mDefaultBits;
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

baseIOStream& polyLineS2::read(baseIOStream& stream)
{
    if (stream.getVersion() < kOldestReadVersion) {
        return polyLineS::read(stream);
    }
    polyLineS::read(stream);
    mThickness = stream.readDouble();
    mDefaultBits = uint8_t((mDefaultBits & ~0x02) | ((stream.readUInt8() & 0x01) << 1));
    mFlags = stream.readUInt16();
    mTypeValue1 = stream.readInt32();
    mTypeValue2 = stream.readInt32();
    mTypeValue3 = stream.readInt32();
    mMaterialNumber = stream.readUInt16();
    mPolyType = stream.readUInt8();
    mElevationUnits = stream.readInt32();
    mElevation = stream.readDouble();
    mDefaultBits = uint8_t((mDefaultBits & ~0x01) | (stream.readUInt8() & 0x01));
    mDefaultBits = uint8_t((mDefaultBits & ~0x04) | ((stream.readUInt8() & 0x01) << 2));
    return stream;
}

baseIOStream& polyLineS2::write(baseIOStream& stream)
{
    polyLineS::write(stream);
    stream.writeDouble(mThickness);
    stream.writeUInt8((mDefaultBits >> 1) & 0x01);
    stream.writeUInt16(mFlags);
    stream.writeInt32(mTypeValue1);
    stream.writeInt32(mTypeValue2);
    stream.writeInt32(mTypeValue3);
    stream.writeUInt16(mMaterialNumber);
    stream.writeUInt8(mPolyType);
    stream.writeInt32(mElevationUnits);
    stream.writeDouble(mElevation);
    stream.writeUInt8(mDefaultBits & 0x01);
    stream.writeUInt8((mDefaultBits >> 2) & 0x01);
    return stream;
}

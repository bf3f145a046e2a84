#include "cad/picture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "cad/PolylineKinds.h"
#include "cad/CadRect.h"
#include "cad/Point.h"
#include "cabinets/CounterTop.h"
#include "cad/Slab.h"
#include "document/FileVersions.h"
#include "document/basePlan.h"
#include "document/ValueGuard.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "images/pictframe.h"
#include "model/FindInfo.h"
#include "model/LayerObject.h"
#include "model/layerSet.h"
#include "model/CADObject.h"
#include "model/TaggedObjectStream.h"
#include "platform/CrossBox.h"

namespace {

// The queues of all pictures: made before the program starts, gone at exit.
std::map<const picture*, std::vector<lobject*>>& queues()
{
    static std::map<const picture*, std::vector<lobject*>> all;
    return all;
}

void setSequence(lobject* object, int32_t index)
{
    if (auto* cad = dynamic_cast<CADObject*>(object)) {
        cad->setPictureIndex(index);
    }
}

int32_t sequenceOf(const lobject* object)
{
    const auto* cad = dynamic_cast<const CADObject*>(object);
    return cad != nullptr ? cad->getPictureIndex() : -1;
}

// The type number of the sheet frame object.
constexpr int16_t kSheetFrameType = 38;
// A picture without a sheet frame.
constexpr int kNoSheetFrame = 272000002;
// Objects on this layer do not make a drawing of their own.
constexpr int32_t kReferenceLayer = 9;

// The highest slot a stored object may name in a picture read from a file:
// a slot beyond it (a damaged index) would take memory for every slot before
// it, so such an object joins at the end instead.
constexpr int32_t kMostStoredPictureSlot = 1 << 22;

// How a hit ranks among the others found.
struct RankedHit {
    bool atToleranceOnly = false;
    bool inside = false;
    bool outside = false;
    bool onNoLayer = false;
};

RankedHit rankOf(const FindInfoResult& hit, double tolerance)
{
    RankedHit rank;
    rank.atToleranceOnly = std::fabs(hit.mDistance - tolerance) < 0.0001;
    const lobject* object = hit.mObject;
    const bool closed = object != nullptr && isPolylineFamilyType(object->which());
    rank.inside = closed && hit.mDistance < 0.0;
    rank.outside = closed && hit.mDistance > 0.0;
    const auto* layered = dynamic_cast<const LayerObject*>(object);
    rank.onNoLayer = layered != nullptr && layered->getEffectiveLayerId() == LayerID();
    return rank;
}

// One pass that brings real hits before those only at the tolerance, hits
// of the null layer before those on a layer, and a closed outline the point
// lies outside before one it lies in. A hit of the null layer that the point
// is not inside keeps its place; the pass ends at the first hit that finds
// nothing to trade places with.
void rankHits(std::vector<FindInfoResult>& hits, double tolerance)
{
    for (size_t k = 0; k < hits.size(); ++k) {
        const RankedHit atK = rankOf(hits[k], tolerance);
        if (atK.onNoLayer && !atK.inside) {
            continue;
        }
        bool stopped = false;
        for (size_t j = k + 1; j < hits.size() && !stopped; ++j) {
            const RankedHit here = rankOf(hits[k], tolerance);
            const RankedHit atJ = rankOf(hits[j], tolerance);
            if (here.atToleranceOnly && !atJ.atToleranceOnly) {
                std::swap(hits[k], hits[j]);
                continue;
            }
            if (!here.atToleranceOnly && atJ.atToleranceOnly) {
                continue;
            }
            if ((!here.onNoLayer && atJ.onNoLayer) ||
                (here.inside && atJ.outside && (atJ.onNoLayer || !here.onNoLayer))) {
                std::swap(hits[k], hits[j]);
                stopped = true;
            }
        }
        if (!stopped) {
            return;
        }
    }
}

} // namespace

void picture::findNearest(FindInfo& query, FindInfoResult& result)
{
    result.mObject = nullptr;
    result.mDistance = query.mTolerance;
    result.mPart = 3;
    // The plan's layers, held while the query runs.
    const std::shared_ptr<layerSet> layers = mOwner != nullptr ? mOwner->getLayerSet() : nullptr;
    if (layers != nullptr) {
        query.mLayerSet = layers.get();
    }
    for (int32_t i = 0; i < mObjects.size(); ++i) {
        if (lobject* object = mObjects.getAt(i)) {
            query.consider(*object);
        }
    }
    std::vector<FindInfoResult>& hits = *query.mResults;
    if (!query.mKeepAll) {
        hits.erase(std::remove_if(hits.begin(), hits.end(),
                                  [](const FindInfoResult& hit) {
                                      const auto* cad = dynamic_cast<const CADObject*>(hit.mObject);
                                      if (cad == nullptr || cad->which() == 31 || cad->which() == 40) {
                                          return false;
                                      }
                                      return (cad->getFlags() & kFindExcludedFlag) != 0;
                                  }),
                   hits.end());
    }
    rankHits(hits, query.mTolerance);
    if (!hits.empty()) {
        result = hits.front();
        hits.erase(hits.begin());
    }
}

picture::picture(basePlan* owner)
    : mOwner(owner), mLabelTextHeight(static_cast<int16_t>(4 * gStepsPerInch))
{
    // Labels four inches (ten centimetres) high, as four steps of the unit
    // system's fine increments per inch.
    setDefaultLengthFormat();
}

void picture::setDefaultLengthFormat()
{
    lengthFormat& format = mLabelFormat;
    format.mSmallUnitName.clear();
    format.mFractional = false;
    format.mFeetInches = false;
    format.mFractionsOnly = false;
    format.mFixedNotation = false;
    format.mLeadingZeros = false;
    format.mTrailingZeros = false;
    format.mShowUnit = true;
    format.mDashSeparator = true;
    if (gUseMetric != 0) {
        format.mUnitName = getUnitConv().getUnitName(kUnitMillimetre);
        format.mShowUnit = false;
        format.mFixedNotation = true;
        format.mPrecision = 0;
    } else if ((mFlags & kFeetOnlyLabels) != 0) {
        format.mUnitName = "'";
        format.mLeadingZeros = true;
        format.mTrailingZeros = true;
        format.mFixedNotation = true;
        format.mPrecision = 2;
    } else {
        format.mUnitName = "'";
        format.mSmallUnitName = "\"";
        format.mFeetInches = true;
        format.mDenominator = 16;
        format.mFractionsOnly = true;
        format.mFractional = true;
        format.mPrecision = 2;
    }
}

picture::~picture()
{
    queues().erase(this);
    mObjects.deleteAll();
    // Each point unlinks itself as it goes.
    while (!mPoints.empty()) {
        delete mPoints.back();
    }
}

const pictframe* picture::findSheetFrame() const
{
    if (const auto* kept = dynamic_cast<const pictframe*>(mObjects.getAt(mSheetFrameID))) {
        return kept;
    }
    for (int32_t i = 0; i < mObjects.size(); ++i) {
        if (const auto* frame = dynamic_cast<const pictframe*>(mObjects.getAt(i))) {
            int32_t slot = frame->getPictureIndex();
            if (mObjects.getAt(slot) != frame) {
                getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1,
                                                     "pf == getCADList().at(pf->getSequence())");
                slot = i;
            }
            mSheetFrameID = slot;
            return frame;
        }
    }
    return nullptr;
}

pictframe* picture::findSheetFrame()
{
    return const_cast<pictframe*>(std::as_const(*this).findSheetFrame());
}

pictframe& picture::getSheetFrame()
{
    pictframe* frame = findSheetFrame();
    if (frame == nullptr) {
        throw VixException(__FILE_NAME__, __LINE__, kNoSheetFrame);
    }
    return *frame;
}

void picture::createSheetFrame()
{
    if (findSheetFrame() != nullptr) {
        return;
    }
    // One unit down from the origin and no width: the plan fits it to its
    // paper once it has a sheet set-up.
    auto* frame = new pictframe(pvector(Location2(0.0, 0.0), Vector2(0.0, -1.0, 1.0)), 0.0, *this);
    // Where a read frame lies.
    frame->setLayerNumber(0);
    mSheetFrameID = frame->getPictureIndex();
    if (mSheetFrameID < 0) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "pSheetFrameID >= 0");
    }
}

pictframe* picture::ensureSheetFrame()
{
    createSheetFrame();
    return findSheetFrame();
}

pictframe* picture::copySheetFrameFrom(const pictframe& frame)
{
    pictframe* own = ensureSheetFrame();
    if (own != nullptr && own != &frame) {
        *own = frame;
        own->setLayerNumber(0);
    }
    return own;
}

void picture::resetSheetFrame()
{
    while (pictframe* frame = findSheetFrame()) {
        deleteObjectAt(frame->getPictureIndex());
        mSheetFrameID = -1;
    }
}

std::unique_ptr<pictframe> picture::copySheetFrame() const
{
    const pictframe* frame = findSheetFrame();
    return frame != nullptr ? std::make_unique<pictframe>(*frame) : nullptr;
}

bool picture::isSheetFrame(const lobject& object) { return object.which() == kSheetFrameType; }

std::vector<lobject*> picture::drawingObjects() const
{
    std::vector<lobject*> drawn;
    auto objects = mObjects.objects();
    while (lobject* object = objects.next()) {
        if (!isSheetFrame(*object)) {
            drawn.push_back(object);
        }
    }
    return drawn;
}

bool picture::holdsDrawing() const
{
    for (int32_t i = 0; i < mObjects.size(); ++i) {
        const lobject* object = mObjects.getAt(i);
        if (object == nullptr || isSheetFrame(*object) || dynamic_cast<const CrossBox*>(object)) {
            continue;
        }
        LayerID layer;
        object->getLayerId(layer);
        if (layer.value() != kReferenceLayer) {
            return true;
        }
    }
    return false;
}

ValueGuard makePictureFrameGuard(picture& frameHolder)
{
    std::shared_ptr<const pictframe> kept(frameHolder.copySheetFrame());
    return ValueGuard([&frameHolder, kept]() {
        if (kept != nullptr) {
            frameHolder.copySheetFrameFrom(*kept);
        } else {
            frameHolder.resetSheetFrame();
        }
    });
}

point* picture::createPointAt(const Location2& spot)
{
    point* found = nullptr;
    for (point* marker : mPoints) {
        const Location2 at = marker->getPosition();
        if (std::fabs(at.x - spot.x) + std::fabs(at.y - spot.y) < 0.001) {
            found = marker;
            break;
        }
    }
    if (found == nullptr) {
        found = new point(spot);
        found->setOwnerPicture(this);
        mPoints.push_back(found);
    }
    for (point* marker : mPoints) {
        marker->setSelected(marker == found);
    }
    return found;
}

void picture::deletePoint(point* marker)
{
    if (std::find(mPoints.begin(), mPoints.end(), marker) != mPoints.end()) {
        delete marker;
    }
}

void picture::removePoint(point* marker)
{
    if (mCurrentPoint == marker) {
        mCurrentPoint = nullptr;
    }
    const auto at = std::find(mPoints.begin(), mPoints.end(), marker);
    if (at == mPoints.end()) {
        return;
    }
    mPoints.erase(at);
    if (marker->isSelected()) {
        marker->setSelected(false);
        if (!mPoints.empty()) {
            mPoints.front()->setSelected(true);
        }
    }
}

void picture::deleteObjectAt(int32_t index)
{
    delete takeObjectAt(index);
}

int32_t picture::addObject(lobject* object, int32_t index, int16_t flag)
{
    if (object == nullptr) {
        return -1;
    }
    // An object that only stands for another (an upright solid's plan
    // rectangle) brings that one in its place.
    object = const_cast<lobject*>(object->getGeometryObject());
    // Cast once: members are added by the thousand when a platform is framed.
    CADObject* cad = object->asCADObject();
    if (index < 0) {
        const int32_t sequence = cad != nullptr ? cad->getPictureIndex() : -1;
        index = sequence >= 0 ? sequence : mObjects.size();
    }
    lobject* held = mObjects.getAt(index);
    if (held != nullptr && held != object) {
        queueObject(object);
        return -1;
    }
    const int32_t slot = mObjects.setAt(index, object);
    if (cad != nullptr) {
        cad->setPictureIndex(slot);
        // The object takes the picture link (and the plan) from its slot; a
        // closed polyline brings its holes along.
        cad->attachToOwner(this, flag);
    }
    return slot;
}

int32_t picture::removeObject(lobject* object, int16_t)
{
    for (int32_t i = 0; i < mObjects.size(); ++i) {
        if (mObjects.getAt(i) == object) {
            mObjects.setAt(i, nullptr);
            setSequence(object, -1);
            return i;
        }
    }
    unqueueObject(object);
    return -1;
}

bool picture::moveToEnd(lobject* object)
{
    if (object == nullptr) {
        return false;
    }
    for (int32_t i = 0; i < mObjects.size(); ++i) {
        if (mObjects.getAt(i) == object) {
            mObjects.setAt(i, nullptr);
            setSequence(object, mObjects.setAt(mObjects.size(), object));
            return true;
        }
    }
    return false;
}

bool picture::moveBack(lobject* object, int32_t index)
{
    const int32_t from = mObjects.indexOf(object);
    if (from < 0 || index < 0 || index >= from) {
        return false;
    }
    for (int32_t slot = from; slot > index; --slot) {
        lobject* moved = mObjects.getAt(slot - 1);
        mObjects.setAt(slot, moved);
        if (moved != nullptr) {
            setSequence(moved, slot);
        }
    }
    mObjects.setAt(index, object);
    setSequence(object, index);
    return true;
}

void picture::queueObject(lobject* object)
{
    if (object == nullptr) {
        return;
    }
    setSequence(object, -1);
    std::vector<lobject*>& queue = queues()[this];
    if (std::find(queue.begin(), queue.end(), object) == queue.end()) {
        queue.push_back(object);
    }
}

void picture::flushQueue()
{
    std::vector<lobject*> queue;
    if (const auto found = queues().find(this); found != queues().end()) {
        queue = std::move(found->second);
        queues().erase(found);
    }
    for (lobject* object : queue) {
        bool listed = false;
        for (int32_t i = 0; i < mObjects.size() && !listed; ++i) {
            listed = mObjects.getAt(i) == object;
        }
        if (!listed) {
            setSequence(object, mObjects.setAt(mObjects.size(), object));
        }
    }
}

void picture::unqueueObject(lobject* object)
{
    const auto found = queues().find(this);
    if (found != queues().end()) {
        std::erase(found->second, object);
    }
}

const std::vector<lobject*>& picture::getQueue() const
{
    static const std::vector<lobject*> none;
    const auto found = queues().find(this);
    return found != queues().end() ? found->second : none;
}

// --- Stream form -------------------------------------------------------------------------------------------------

void picture::write(baseIOStream& stream)
{
    stream.writeInt16(static_cast<int16_t>(kVersionNewest));
    // The picture's box part: what a plain CAD rectangle of its own stores.
    CadRect box;
    box.BoxInterface::write(stream);
    stream.writeInt32(mObjects.size());
    stream.writeInt32(-1);
    int32_t stored = 0;
    for (int32_t i = 0; i < mObjects.size(); ++i) {
        if (mObjects.getAt(i) != nullptr) {
            ++stored;
        }
    }
    stream.writeInt32(findSheetFrame() != nullptr ? mSheetFrameID : -1);
    stream.writeInt32(mNorthAngle);
    stream.writeInt16(mLabelTextHeight);
    stream.writeInt16(static_cast<int16_t>(mFlags));
    mLabelFormat.write(stream);
    stream.writeInt32(stored);
    int32_t written = 0;
    for (int32_t i = 0; i < mObjects.size(); ++i) {
        if (lobject* object = mObjects.getAt(i)) {
            // Each object carries its slot in its own data.
            setSequence(object, i);
            object->writeObject(stream, true);
            ++written;
        }
    }
    VIX_ASSERT(written == stored);
}

void picture::read(baseIOStream& stream)
{
    int32_t v = stream.getVersion();
    // Whatever the picture held waits for a slot after the read ones, but
    // its sheet frame: the file brings its own, or the frame is made when
    // the sheet is fitted.
    for (int32_t i = 0; i < mObjects.size(); ++i) {
        if (lobject* object = takeObjectAt(i)) {
            if (object->which() == kSheetFrameType) {
                setSequence(object, -1);
                delete object;
            } else {
                queueObject(object);
            }
        }
    }
    mObjects.compact();
    mSheetFrameID = -1;

    if (v == -1 || v >= kVersionPictureWord) {
        const int16_t version = stream.readInt16();
        if (v == -1) {
            // A record file's drawing record stands without a file version:
            // its own word gives the layout of the drawing and of the
            // objects in it.
            v = stream.setVersion(version);
        } else if (version != v) {
            // The file's version still decides the layout, as it does for
            // every other record of the file; the differing word is only
            // reported.
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "s.getVersion() == version");
        }
    }
    if (v < kVersionPictureCountAfterBox) {
        stream.skip(4);
        stream.readInt16();
        stream.skip(142);
    }
    // The stored box part is read and let go: the picture's frame comes
    // from its sheet.
    {
        CadRect box;
        box.BoxInterface::read(stream);
    }
    if (v >= kVersionPictureCountAfterBox) {
        // The slot count; empty slots cost nothing in the file, so it is not
        // trusted for sizes.
        if (v < kVersionPictureCountWide) {
            stream.readInt16();
        } else {
            stream.readInt32();
        }
    }
    if (v < kVersionPictureUnpadded) {
        stream.skip(8);
    }
    if (v < kVersionPictureCountAfterBox) {
        stream.skip(50);
    }
    if (v < kVersionPictureWordWide) {
        stream.readInt16();
    } else {
        stream.readInt32();
    }
    // The sheet frame's slot; only a hint (older files counted from 1), the
    // frame is found again by its type.
    mSheetFrameID = stream.readInt32();
    if (v < kVersionPictureFrameFromZero) {
        --mSheetFrameID;
    }
    if (v < kVersionPictureCountAfterBox) {
        stream.skip(98);
    }
    mNorthAngle = stream.readInt32();
    if (v < kVersionPictureUnpadded) {
        stream.skip(2);
    }
    mLabelTextHeight = stream.readInt16();
    mFlags = static_cast<uint16_t>(stream.readInt16());
    if (v >= kVersionPictureLengthFormat) {
        mLabelFormat.read(stream);
        if (v < kVersionLengthFormatDash) {
            // Files of before the dash was stored drew it.
            mLabelFormat.mDashSeparator = true;
        }
    } else {
        setDefaultLengthFormat();
    }
    if (v < kVersionPictureNoTrailer) {
        stream.skip(2);
    }
    if (v < kVersionPictureUnpadded) {
        stream.skip(2);
    }
    if (v < kVersionPictureCountAfterBox) {
        stream.skip(8);
    }
    if (v >= kVersionPicturePadAfterBox && v < kVersionPictureCountAfterBox) {
        stream.skip(4);
    }
    if (v >= kVersionPictureObjectsInline) {
        const int32_t count = stream.readInt32();
        stream.checkCount(count, 2);
        for (int32_t i = 0; i < count; ++i) {
            lobject* object = readObject(stream);
            if (object == nullptr || isNullObject(object)) {
                // A damaged object was stepped over; the others still count.
                continue;
            }
            if (dynamic_cast<CADObject*>(object) == nullptr) {
                // Only CAD objects belong in a picture.
                delete object;
                continue;
            }
            const int32_t slot = sequenceOf(object);
            setSequence(object, -1);
            if (slot < 0) {
                delete object;
                continue;
            }
            if (slot <= kMostStoredPictureSlot && mObjects.getAt(slot) == nullptr) {
                addObject(object, slot, 1);
            } else {
                queueObject(object);
            }
        }
    }
    flushQueue();
    // Older files held slabs as plain polylines of the slab kinds.
    if (v >= 0) {
        Slab::convertOldSlabs(*this, v);
        CounterTop::convertOldCountertops(*this, v);
    }
}

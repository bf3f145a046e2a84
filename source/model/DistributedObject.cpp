/*
 * Turns one prototype object and a handful of parameters into many placed objects. The path and
 * region classes each append their places to a list in computePlacements, and the shared base code
 * walks that list to draw, measure, build faces or break up. Places hold only a point, an angle
 * and a mark, and placeObject applies them to a temporary copy or to the prototype itself. The
 * owner must set the path before places are asked for: with no path the list stays empty. Both
 * kinds stop at the same limit of places, and the stored form puts the shared values before those
 * of the kind.
 */
#include "model/DistributedObject.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "cad/PolygonBoolean.h"
#include "cad/polyLine.h"
#include "document/baseIOStream.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location2.h"
#include "foundation/Units.h"
#include "foundation/Vector2.h"
#include "foundation/VixUtil.h"
#include "foundation/pvector.h"
#include "foundation/transform.h"
#include "model/DistributedObjectChild.h"
#include "model/TaggedObjectStream.h"
#include "model/lobject.h"
#include "model/managedObject.h"

namespace {

constexpr double kDistributedObjectPi = 3.14159265358979323846;
// Catalogue text for values of a stored object that could not be taken.
constexpr int kDamagedObjectData = 272030113;
// Rotations smaller than this leave an object as it is.
constexpr double kSmallestRotation = 10000.0 * std::numeric_limits<double>::epsilon();
// cos 30 degrees, the row spacing factor of the staggered grid.
const double kCos30 = std::cos(0.5235987755982988);

// value -= step while value > limit, computed in one go: the number of steps
// is counted, taken off with one rounding, and a step or two put right, so
// that a value far away (an offset read from a file) takes no longer than a
// near one. Where the value is so far that its own rounding is larger than a
// step, the remainder of the distance by the step (exact in floating point)
// places the result by the limit instead.
double stepDownTo(double value, double limit, double step)
{
    // The negated comparisons also catch NaN, so a NaN value, limit or step, an infinity or a step
    // of zero or less gives the value back unchanged instead of reaching the division below.
    if (!(value > limit) || !(step > 0.0) || !std::isfinite(value) || !std::isfinite(step)) {
        return value;
    }
    const auto reached = [limit, step](double v) { return v <= limit && v + step > limit; };
    // With value 50, limit 20 and step 12 this counts ceil(30 / 12) = 3 steps, and the next line
    // gives 50 - 36 = 14, the first value on the ladder that is not above 20.
    const double steps = std::ceil((value - limit) / step);
    double result = std::fma(-steps, step, value);
    // The division may round across a whole number, which leaves the count a step short or a step
    // over. Two tries either way put that right without ever becoming a long loop.
    for (int correction = 0; correction < 2 && result > limit; ++correction) {
        result -= step;
    }
    for (int correction = 0; correction < 2 && result + step <= limit; ++correction) {
        result += step;
    }
    // Accepted only when the result is at or below the limit and one more step would pass it.
    // Otherwise the rounding of the value itself was too coarse for the subtraction, and the
    // remainder decides.
    if (reached(result)) {
        return result;
    }
    // For the same numbers fmod(30, 12) is 6, so the result is 20 + 6 - 12 = 14 again. A remainder
    // of zero means the ladder meets the limit exactly, and the limit is the answer.
    const double rest = std::fmod(value - limit, step);
    result = rest > 0.0 ? limit + rest - step : limit;
    if (result > limit) {
        result -= step;
    }
    if (result + step <= limit) {
        result += step;
    }
    return result;
}

// value += step while value < limit.
double stepUpTo(double value, double limit, double step)
{
    // Mirrors the problem about zero: value -5 with limit 0 and step 12 becomes 5 stepped down to
    // -7, and the sign change gives 7, which is -5 + 12.
    return -stepDownTo(-value, -limit, step);
}

// The object's copy of the prototype, or null when it makes none.
std::unique_ptr<lobject> copyOfInDistributedObject(DistributedObjectChild* prototype)
{
    if (prototype == nullptr) {
        return nullptr;
    }
    // The caller owns the clone, so a temporary copy goes away at the end of each round of a loop
    // unless it is released.
    return std::unique_ptr<lobject>(prototype->getObject()->clone());
}

} // namespace

// --- distribution --------------------------------------------------------------------------

DistributedObject::DistributedObject() : mSpacing(12.0 * gRoundUnitsPerInch) {}

// Owner and path are shared with the source until the setters replace them, while the prototype is
// cloned so that each distribution deletes its own. The flag for the report of too many places is
// not taken over, so a copy can report once itself.
DistributedObject::DistributedObject(const DistributedObject& other)
    : mOwner(other.mOwner),
      mPath(other.mPath),
      mSpacing(other.mSpacing),
      mRotation(other.mRotation),
      mOrientationMode(other.mOrientationMode),
      mShowObjects(other.mShowObjects),
      mShowPath(other.mShowPath),
      mAlternate(other.mAlternate)
{
    // Runs after the owner link is initialised, because setPrototype hands that link to the new
    // prototype.
    setPrototype(other.getPrototypeObject());
}

DistributedObject::~DistributedObject()
{
    // Only the prototype is owned; the owner and the path are left alone.
    deletePrototype();
}

void DistributedObject::deletePrototype()
{
    if (mPrototype != nullptr) {
        // The prototype is held by its child interface but cloned and deleted as an lobject. The
        // pointer is cleared so that a second call does nothing.
        delete mPrototype->getObject();
        mPrototype = nullptr;
    }
}

void DistributedObject::setOwner(DistributedObjectOwner* owner)
{
    mOwner = owner;
    if (mPrototype != nullptr) {
        mPrototype->setDistributedObjectOwner(owner);
    }
}

void DistributedObject::setPrototype(const lobject* object)
{
    if (object == nullptr) {
        deletePrototype();
        return;
    }
    // The copy is taken before the old prototype is deleted, so passing the distribution's own
    // current prototype works, and an object that cannot serve leaves the old one in place.
    lobject* copy = object->clone();
    auto* child = dynamic_cast<DistributedObjectChild*>(copy);
    if (child == nullptr) {
        delete copy;
        return;
    }
    deletePrototype();
    mPrototype = child;
    mPrototype->setDistributedObjectOwner(mOwner);
}

lobject* DistributedObject::getPrototypeObject() const
{
    return mPrototype != nullptr ? mPrototype->getObject() : nullptr;
}

void DistributedObject::setSpacing(double spacing)
{
    // Written so that NaN and negative values fail as well, and mSpacing keeps its last usable
    // value.
    if (spacing > kMinimumSpacing) {
        mSpacing = spacing;
    }
}

int32_t DistributedObject::getCount() const
{
    // Does the full work of placing just to count, which over a region means testing lattice
    // points against the outline. Callers should keep the result rather than ask again in a loop.
    // The limit on places keeps the number well within 32 bits.
    DistributedPlaces places;
    computePlacements(places);
    return static_cast<int32_t>(places.size());
}

// --- Stored form -------------------------------------------------------------------------------

baseIOStream& DistributedObject::read(baseIOStream& stream)
{
    // The links and the old prototype go first, so an object read into twice neither leaks its
    // prototype nor keeps one that the stream does not have.
    mOwner = nullptr;
    mPath = nullptr;
    deletePrototype();
    if (stream.readBool()) {
        lobject* object = readObject(stream);
        if (object != nullptr && !isNullObject(object)) {
            if (auto* child = dynamic_cast<DistributedObjectChild*>(object)) {
                mPrototype = child;
                mPrototype->setDistributedObjectOwner(nullptr);
            } else {
                tagged::rejectUnexpectedClass(object);
            }
        }
    }
    // Each value is taken from the stream before it is judged, so a refused value does not shift
    // the reading of those after it. The order must match write.
    const double spacing = stream.readDouble();
    takeIfUsable(mSpacing, spacing, std::isfinite(spacing) && spacing > kMinimumSpacing);
    const double rotation = stream.readDouble();
    takeIfUsable(mRotation, rotation, std::isfinite(rotation));
    const int32_t mode = stream.readInt32();
    // Only the modes 0 to 2 are taken. A stored 3 is reported, and the mode the object was
    // constructed with or last held stays.
    if (mode >= kAbsoluteAngle && mode <= kRandomAngle) {
        mOrientationMode = mode;
    } else {
        getMessagingSystem().assertionFailedMessage(__FILE_NAME__, __LINE__, kDamagedObjectData);
    }
    mShowObjects = stream.readBool();
    mShowPath = stream.readBool();
    mAlternate = stream.readBool();
    return stream;
}

baseIOStream& DistributedObject::write(baseIOStream& stream)
{
    // This flag tells read whether an object follows; without it the spacing would be read as the
    // start of an object.
    stream.writeUInt8(mPrototype != nullptr ? 1 : 0);
    if (mPrototype != nullptr) {
        mPrototype->getObject()->writeObject(stream);
    }
    stream.writeDouble(mSpacing);
    stream.writeDouble(mRotation);
    stream.writeInt32(mOrientationMode);
    stream.writeUInt8(mShowObjects ? 1 : 0);
    stream.writeUInt8(mShowPath ? 1 : 0);
    stream.writeUInt8(mAlternate ? 1 : 0);
    return stream;
}

void DistributedObject::takeIfUsable(double& field, double value, bool usable)
{
    if (usable) {
        field = value;
    } else {
        getMessagingSystem().assertionFailedMessage(__FILE_NAME__, __LINE__, kDamagedObjectData);
    }
}

// --- Places ------------------------------------------------------------------------------------

int64_t DistributedObject::placesAllowed(double counted) const
{
    // The limit is returned either way; a larger count only adds the report. Callers must stop by
    // the returned number, not by their own count.
    if (counted <= double(kMostDistributedPlaces)) {
        return kMostDistributedPlaces;
    }
    if (!mReportedTooManyPlaces) {
        mReportedTooManyPlaces = true;
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "places <= kMostDistributedPlaces");
    }
    return kMostDistributedPlaces;
}

double DistributedObject::getRandomAngle(const Location2& point) const
{
    // The angle comes from the whole-number coordinates alone, so nothing has to be stored and a
    // redraw turns each copy as before. For the point (20, 24) the remainders are 1 and 1, giving
    // 360/19 - 360/23, about 3.3 degrees, added to the set rotation. A point that moves by a unit
    // may get a quite different angle.
    const int32_t i = toInt(point.x);
    const int32_t j = toInt(point.y);
    const double degreesX = double(i % 19) * 360.0 / 19.0;
    const double degreesY = double(j % 23) * 360.0 / 23.0;
    return degreesX * kDistributedObjectPi / 180.0 + mRotation - degreesY * kDistributedObjectPi / 180.0;
}

double DistributedObject::placeRotation(const Location2& point, double relativeAngle) const
{
    // Any mode value other than relative or random, including one given to the unchecked setter,
    // acts as the absolute angle. The relative angle passed in counts in relative mode only.
    switch (mOrientationMode) {
    case kRelativeAngle:
        return relativeAngle + mRotation;
    case kRandomAngle:
        return getRandomAngle(point);
    default:
        return mRotation;
    }
}

void DistributedObject::placeObject(lobject& object, const distributedObjectTransform& place)
{
    const Location2 position = object.getPosition();
    // The move comes first, since the rotation below turns about the position the object has by
    // then. Rotating about the old position would swing the object away from its place.
    object.moveBy(Vector2(position, Location2(place.x, place.y)));
    if (std::fabs(place.rotation) >= kSmallestRotation) {
        ::transform rotation;
        rotation.setRotationAbout(object.getPosition(), std::cos(place.rotation), std::sin(place.rotation));
        object.transform(rotation);
    }
    if (place.marked) {
        // Taken after the rotation, so the box is that of the object as it stands at the place.
        const pvector box = object.getBox();
        object.setBox(box);
    }
}

// --- What the owner hands on -----------------------------------------------------------------------

void DistributedObject::draw(drawingContext& context) const
{
    const bool singleColour = context.isSingleColorMode();
    if (mPath != nullptr && (mShowPath || singleColour)) {
        // The polyline's own drawing: the owner's would come back here.
        mPath->polyLineS2::drawObject(context);
    }
    // mShowObjects governs drawing only: bounds, 3D faces, breaking up and materials in this class
    // do not look at it. In single-colour mode the path stands for the whole distribution.
    if (!mShowObjects || singleColour || mPrototype == nullptr) {
        return;
    }
    DistributedPlaces places;
    computePlacements(places);
    for (const distributedObjectTransform& place : places) {
        std::unique_ptr<lobject> copy = copyOfInDistributedObject(mPrototype);
        // One failed copy ends the loop, as every round clones the same prototype.
        if (copy == nullptr) {
            return;
        }
        placeObject(*copy, place);
        copy->drawObject(context);
    }
}

void DistributedObject::addToBounds(TovelView* view, BoundingBox& box) const
{
    if (mPrototype == nullptr) {
        return;
    }
    DistributedPlaces places;
    computePlacements(places);
    for (const distributedObjectTransform& place : places) {
        std::unique_ptr<lobject> copy = copyOfInDistributedObject(mPrototype);
        if (copy == nullptr) {
            return;
        }
        placeObject(*copy, place);
        // Each copy measures into an empty box of the same kind, so that an
        // object that sets the box rather than growing it adds to the rest.
        BoundingBox own(box.kind, box.flag1, box.flag2);
        copy->addToBounds(view, own);
        if (own.isValid()) {
            box.extendBox(own);
        }
    }
}

void DistributedObject::build3DFaces(plan3D& model)
{
    if (mPrototype == nullptr) {
        return;
    }
    lobject& prototype = *mPrototype->getObject();
    DistributedPlaces places;
    computePlacements(places);
    for (const distributedObjectTransform& place : places) {
        // Read before placeObject moves the prototype, because the offset is needed afterwards to
        // bring it home. No copy is made here, so a round that left the prototype displaced would
        // carry the error into the next place and into the owner's document.
        const Location2 home = prototype.getPosition();
        const Vector2 offset(home, Location2(place.x, place.y));
        placeObject(prototype, place);
        prototype.build3DFaces(model);
        // Back the way it came: box, rotation, then the move.
        if (place.marked) {
            const pvector box = prototype.getBox();
            prototype.setBox(box);
        }
        // The same threshold as in placeObject, so a rotation is undone exactly when one was made.
        // A change to one test must be made to the other.
        if (std::fabs(place.rotation) >= kSmallestRotation) {
            ::transform rotation;
            rotation.setRotationAbout(prototype.getPosition(), std::cos(-place.rotation), std::sin(-place.rotation));
            prototype.transform(rotation);
        }
        prototype.moveBy(-offset);
    }
}

void DistributedObject::breakUp(std::vector<lobject*>& objects) const
{
    if (mPrototype == nullptr) {
        return;
    }
    // The copies join the plan the prototype belongs to; a prototype without a plan yields no
    // objects.
    basePlan* bPlan = mPrototype->getObject()->getBasePlanPtr();
    VIX_ASSERT(bPlan != NULL);
    if (bPlan == nullptr) {
        return;
    }
    DistributedPlaces places;
    computePlacements(places);
    for (const distributedObjectTransform& place : places) {
        std::unique_ptr<lobject> copy = copyOfInDistributedObject(mPrototype);
        if (copy == nullptr) {
            return;
        }
        placeObject(*copy, place);
        copy->moveToPlan(bPlan, bPlan);
        if (auto* child = dynamic_cast<DistributedObjectChild*>(copy.get())) {
            // The copies are to stand on their own, so the link to the distribution's owner is cut
            // before they are handed out.
            child->setDistributedObjectOwner(nullptr);
        }
        // Ownership passes to the caller through the plain pointer.
        objects.push_back(copy.release());
    }
}

void DistributedObject::addMaterials(std::vector<std::string>& items, polyLine* area) const
{
    if (mPrototype == nullptr) {
        return;
    }
    // Without a path there is nothing to compare with the area, so the limit is not applied.
    if (area != nullptr && mPath != nullptr) {
        std::vector<polyLine*> pieces;
        mergePolyLines(mPath, area, pieces, 1);
        // Only whether pieces exist matters, and they are deleted at once. When there are some,
        // the full count of places is listed, not just the places inside the area.
        const bool reached = !pieces.empty();
        for (polyLine* piece : pieces) {
            delete piece;
        }
        if (!reached) {
            return;
        }
    }
    const lobject& prototype = *mPrototype->getObject();
    // The call is virtual, so a path with a fixed count supplies its set number here without
    // computing places.
    const int32_t count = getCount();
    for (int32_t i = 0; i < count; ++i) {
        prototype.addMaterialListItems(items);
    }
}

void DistributedObject::setFacesValid(bool valid)
{
    if (lobject* prototype = getPrototypeObject()) {
        prototype->setFacesValid(valid);
    }
}

void DistributedObject::update()
{
    if (lobject* prototype = getPrototypeObject()) {
        prototype->update();
    }
}

int32_t DistributedObject::update(int32_t flags)
{
    lobject* prototype = getPrototypeObject();
    return prototype != nullptr ? prototype->update(flags) : 0;
}

void DistributedObject::updateMaterialFromOwner()
{
    if (lobject* prototype = getPrototypeObject()) {
        prototype->updateMaterialFromOwner();
    }
}

void DistributedObject::moveToPlan(basePlan* plan, basePlan* sourcePlan)
{
    if (lobject* prototype = getPrototypeObject()) {
        prototype->moveToPlan(plan, sourcePlan);
        prototype->detach();
    }
}

void DistributedObject::detach()
{
    if (lobject* prototype = getPrototypeObject()) {
        prototype->detach();
    }
}

void DistributedObject::joinPlan(basePlan* plan)
{
    if (lobject* prototype = getPrototypeObject()) {
        prototype->joinPlan(plan);
    }
}

void DistributedObject::makeBlocksFromSymbols(SymbolStore& store, bool librarySymbol)
{
    if (lobject* prototype = getPrototypeObject()) {
        prototype->makeBlocksFromSymbols(store, librarySymbol);
    }
}

bool DistributedObject::hasLibrarySymbol() const
{
    const lobject* prototype = getPrototypeObject();
    return prototype != nullptr && prototype->hasLibrarySymbol();
}

void DistributedObject::setLibrarySymbol(bool librarySymbol)
{
    if (lobject* prototype = getPrototypeObject()) {
        prototype->setLibrarySymbol(librarySymbol);
    }
}

void DistributedObject::releaseIdentity()
{
    // The cast gives null both for a missing prototype and for one that is not a ManagedObject,
    // and either way nothing is released.
    if (auto* managed = dynamic_cast<ManagedObject*>(getPrototypeObject())) {
        managed->releaseIdentity();
    }
}

// --- path --------------------------------------------------------------------------------------

PathDistributedObject::PathDistributedObject()
{
    // Copies along a path follow its direction by default, where the base class starts with the
    // absolute angle.
    mOrientationMode = kRelativeAngle;
}

DistributedObject* PathDistributedObject::clone() const
{
    return new PathDistributedObject(*this);
}

baseIOStream& PathDistributedObject::read(baseIOStream& stream)
{
    // The shared values come first, as in write; the path's own values follow in the same order
    // there.
    DistributedObject::read(stream);
    const double side = stream.readDouble();
    takeIfUsable(mSideOffset, side, std::isfinite(side));
    const double start = stream.readDouble();
    takeIfUsable(mStartOffset, start, std::isfinite(start));
    mFixedCount = stream.readBool();
    const int32_t count = stream.readInt32();
    // Zero, negative and oversized counts are refused here, but setCount takes any number, so
    // getCount checks the range again.
    if (count >= 1 && count <= kMostDistributedPlaces) {
        mCount = count;
    } else {
        getMessagingSystem().assertionFailedMessage(__FILE_NAME__, __LINE__, kDamagedObjectData);
    }
    return stream;
}

baseIOStream& PathDistributedObject::write(baseIOStream& stream)
{
    DistributedObject::write(stream);
    stream.writeDouble(mSideOffset);
    stream.writeDouble(mStartOffset);
    stream.writeUInt8(mFixedCount ? 1 : 0);
    stream.writeInt32(mCount);
    return stream;
}

int32_t PathDistributedObject::getCount() const
{
    // A count set beyond what a distribution makes counts the places made.
    const bool usableCount = mCount >= 1 && mCount <= kMostDistributedPlaces;
    return mFixedCount && usableCount ? mCount : DistributedObject::getCount();
}

double PathDistributedObject::getStep(double pathLength) const
{
    if (!mFixedCount) {
        return mSpacing;
    }
    // Five places on a length of 100 lie 25 apart, at 0, 25, 50, 75 and 100. Two places take the
    // whole length as step, and so does a single one, whose next place then falls past the end. A
    // count below 1 also ends here, so the division never meets zero.
    return mCount > 2 ? pathLength / double(mCount - 1) : pathLength;
}

double PathDistributedObject::getFirstDistance(double pathLength) const
{
    if (mFixedCount) {
        // A single place goes to the middle of the path, and more start at its beginning.
        return mCount == 1 ? pathLength / 2.0 : 0.0;
    }
    // An offset outside the path is brought in by whole spacings. With spacing 12 and length 100,
    // an offset of 130 becomes 94 and one of -5 becomes 7, while 30 stays, so the stretch before
    // it gets no places.
    double s = stepDownTo(mStartOffset, std::max(pathLength, 0.0), mSpacing);
    s = stepUpTo(s, std::min(pathLength, 0.0), mSpacing);
    return s;
}

void PathDistributedObject::computePlacements(DistributedPlaces& places) const
{
    if (mPath == nullptr) {
        return;
    }
    const double length = mPath->sumEdges();
    const double step = getStep(length);
    // Stops on a step too small to advance by, on an empty path and on NaN in either number. A
    // large fixed count on a short path can end here too, as its step falls to the minimum or
    // below.
    if (!(step > kMinimumSpacing) || !(length + kMinimumSpacing > kMinimumSpacing)) {
        return;
    }
    // The second lookup on the path is skipped when neither the angle nor a side offset depends on
    // the direction.
    const bool needsDirection = mOrientationMode == kRelativeAngle || mSideOffset != 0.0;
    const double first = getFirstDistance(length);
    // Counted before any place is made: a huge count or a long path at a
    // small spacing is cut at the most places a distribution makes.
    const double counted = std::floor((length + kMinimumSpacing - first) / step) + 1.0;
    if (!(counted >= 1.0)) {
        return;
    }
    const int64_t allowed = placesAllowed(counted);
    // Places are appended, so room is reserved beyond what the list already holds, and never for
    // more than the limit.
    places.reserve(places.size() + size_t(std::min(counted, double(allowed))));
    int64_t index = 0;
    for (double d = first; d < length + kMinimumSpacing && index < allowed; ++index) {
        Location2 p;
        Line* edge = nullptr;
        mPath->pointAtDistance(p, d, edge);
        Vector2 direction(1.0, 0.0, 0.0);
        if (needsDirection) {
            Location2 q;
            // The direction is the chord to a point a tenth of a step further on, so a corner
            // within that stretch turns the angle part of the way.
            mPath->pointAtDistance(q, d + step / 10.0, edge);
            direction = Vector2(p, q);
        }
        const bool odd = (index % 2) != 0;
        const double offset = mAlternate && odd ? -mSideOffset : mSideOffset;
        if (offset != 0.0) {
            p = Location2(p.x - direction.dy * offset, p.y + direction.dx * offset);
        }
        // The point already includes its side offset here, so a random angle belongs to where the
        // copy really stands.
        const double rotation = placeRotation(p, std::atan2(direction.dy, direction.dx));
        const bool marked = mOrientationMode == kRelativeAngle && mAlternate && odd;
        places.emplace_back(p.x, p.y, rotation, marked);
        const double next = d + step;
        // When the distance is so large that adding the step no longer changes it, the loop would
        // pile further places on one spot; this ends it.
        if (next == d) {
            break;
        }
        d = next;
    }
}

// --- region ------------------------------------------------------------------------------------

DistributedObject* RegionDistributedObject::clone() const
{
    return new RegionDistributedObject(*this);
}

baseIOStream& RegionDistributedObject::read(baseIOStream& stream)
{
    DistributedObject::read(stream);
    mFromStart = stream.readBool();
    const double x = stream.readDouble();
    takeIfUsable(mXOffset, x, std::isfinite(x));
    const double y = stream.readDouble();
    takeIfUsable(mYOffset, y, std::isfinite(y));
    return stream;
}

baseIOStream& RegionDistributedObject::write(baseIOStream& stream)
{
    DistributedObject::write(stream);
    stream.writeUInt8(mFromStart ? 1 : 0);
    stream.writeDouble(mXOffset);
    stream.writeDouble(mYOffset);
    return stream;
}

double RegionDistributedObject::getRowSpacing() const
{
    // Spacing 12 gives staggered rows 10.39 apart. With the half-step shift of 6, a point is again
    // 12 from its neighbours in the next row, so the points form equal-sided triangles.
    return mAlternate ? mSpacing * kCos30 : mSpacing;
}

Location2 RegionDistributedObject::getLatticeOrigin(const BoundingBox& box) const
{
    Location2 origin;
    if (mPath != nullptr) {
        // The qualified call runs the polyline's own getPosition even if the path's class
        // overrides it.
        origin = mFromStart ? mPath->getVertex0() : mPath->polyLineS2::getPosition();
    }
    origin.x += mXOffset;
    origin.y += mYOffset;
    const double rowSpacing = getRowSpacing();
    const double columnSpacing = mSpacing;
    if (!(rowSpacing > kMinimumSpacing) || !(columnSpacing > kMinimumSpacing)) {
        return origin;
    }
    // The box was shrunk by the caller and may be inverted for a very slim region; max and min
    // keep the two limits in order. An origin at y 50 over a box from 0 to 20 with rows 12 apart
    // moves to 14, so the walk starts near the region however far the offsets reach.
    origin.y = stepDownTo(origin.y, std::max(box.maxY, box.minY), rowSpacing);
    origin.y = stepUpTo(origin.y, std::min(box.minY, box.maxY), rowSpacing);
    origin.x = stepDownTo(origin.x, std::max(box.maxX, box.minX), columnSpacing);
    origin.x = stepUpTo(origin.x, std::min(box.minX, box.maxX), columnSpacing);
    return origin;
}

void RegionDistributedObject::computePlacements(DistributedPlaces& places) const
{
    const double rowSpacing = getRowSpacing();
    if (!(rowSpacing > kMinimumSpacing) || mPath == nullptr) {
        return;
    }
    // The region's own bounds: the owner's would measure the places again.
    BoundingBox box;
    mPath->polyLineS2::addToBounds(nullptr, box);
    // Shrinking the box by the small margin keeps lattice points that lie on its edges out of the
    // walk.
    box.minX += kMinimumSpacing;
    box.minY += kMinimumSpacing;
    box.maxX -= kMinimumSpacing;
    box.maxY -= kMinimumSpacing;
    const Location2 origin = getLatticeOrigin(box);
    const double half = mSpacing / 2.0;

    double relativeAngle = 0.0;
    if (mOrientationMode == kRelativeAngle && mPath->getFirstLine() != nullptr) {
        // All places of a region share one angle, that of its first edge; a path without edges
        // leaves it at zero.
        relativeAngle = mPath->getFirstDirection().getAngle();
    }
    if (!(mSpacing > kMinimumSpacing)) {
        return;
    }
    // The lattice points of the box are counted before any is tested: each
    // test walks the region's edges, so a fine lattice over a large region
    // is cut at the most places a distribution makes.
    // A row counts as one more point, so that rows without points are
    // bounded too.
    const double rows = std::max(std::floor((box.maxY - box.minY) / rowSpacing) + 2.0, 0.0);
    const double columns = std::max(std::floor((box.maxX - box.minX) / mSpacing) + 2.0, 0.0);
    // For a box of 100 by 50 with spacing 12 on the square grid this is 6 rows times 11, or 66, an
    // upper estimate that decides only whether the excess is reported. The true budget is counted
    // down in addRow, which returns false once it is spent.
    int64_t pointsLeft = placesAllowed(rows * (columns + 1.0));
    auto addRow = [&](int64_t row, double y) {
        if (pointsLeft <= 0) {
            return false;
        }
        --pointsLeft;
        // Rows below the origin have negative numbers, and -1 % 2 is -1 in C++, so the test is
        // against zero and not against 1.
        const double start = mAlternate && (row % 2) != 0 ? origin.x + half : origin.x;
        const auto addPoint = [&](double x) {
            if (pointsLeft <= 0) {
                return false;
            }
            // Each tested point uses up budget whether or not it lies inside, because the test is
            // the costly part.
            --pointsLeft;
            const Location2 point(x, y);
            if (mPath->isInsideRegion(point)) {
                places.emplace_back(x, y, placeRotation(point, relativeAngle), false);
            }
            return true;
        };
        for (int64_t i = 0;; ++i) {
            // Multiplied out from the start rather than added up, so rounding does not build up
            // along a long row.
            const double x = start + double(i) * mSpacing;
            if (!(x < box.maxX) || !addPoint(x)) {
                break;
            }
        }
        // The walk to the left begins at 1, since the starting point was dealt with on the way
        // right; beginning at 0 could place two copies on one spot.
        for (int64_t i = 1;; ++i) {
            const double x = start - double(i) * mSpacing;
            if (!(x > box.minX) || !addPoint(x)) {
                break;
            }
        }
        return pointsLeft > 0;
    };
    // In a box lower than one row step the origin can end up above it: 20 over a box from 0 to 5
    // with rows 12 apart goes down to -4 and up to 8. Row 0 is then left out.
    if (origin.y < box.maxY && !addRow(0, origin.y)) {
        return;
    }
    for (int64_t k = 1;; ++k) {
        const double y = origin.y + double(k) * rowSpacing;
        if (!(y < box.maxY) || !addRow(k, y)) {
            break;
        }
    }
    for (int64_t k = 1;; ++k) {
        const double y = origin.y - double(k) * rowSpacing;
        // The row number is passed as negative so that the shift keeps alternating across the
        // origin: rows -1 and 1 are both shifted, row 0 is not.
        if (!(y > box.minY) || !addRow(-k, y)) {
            break;
        }
    }
}

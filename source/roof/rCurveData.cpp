// The data of a curved roof plane: its copies, moves and stored form.
#include "roof/rCurveData.h"

#include <cmath>

#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/Vector3.h"
#include "foundation/pvector3.h"
#include "foundation/transform.h"
#include "model/TaggedObjectStream.h"
#include "roof/Roof.h"

namespace {

// Each stored bound takes at least its offset, rise, extents, spare value
// and polygon count; a station of an old file at least three of them.
constexpr size_t kCurveLeastBoundBytes = 4 * sizeof(double) + 2 * sizeof(int32_t);
// With the sizes used here that is 32 + 8 = 40 bytes for a bound and 120 for a station. Newer
// stations hold a fourth bound and so take more, which keeps this a lower limit for each stored
// layout.
constexpr size_t kCurveLeastStationBytes = 3 * kCurveLeastBoundBytes;
// A polygon entry is at least its presence byte.
constexpr size_t kCurveLeastPolygonBytes = 1;

void moveCurvePolygons(rCurveBound& bound, const Location3& offset)
{
    for (const std::unique_ptr<polyLineS>& polygon : bound.mPolygons) {
        polygon->move(offset);
    }
}

// Visits the stations in order and, within each, the bounds of layers 0 to 3. The visitor gets the
// stored bound by reference, so its changes stay; it must not add or remove stations, which would
// invalidate the loops running here.
template <class Visit>
void forEachCurveBound(std::vector<rCurveHolder>& stations, Visit visit)
{
    for (rCurveHolder& station : stations) {
        for (rCurveBound& b : station.mBounds) {
            visit(b);
        }
    }
}

} // namespace

// --- rCurveBound ------------------------------------------------------------------------

rCurveBound::rCurveBound() = default;

// The polygons are held by unique_ptr and can't be copied member by member, so the body clones
// them. The defaulted copying of rCurveHolder, and with it the copy of a whole rCurveData, relies
// on this constructor and on the assignment below.
rCurveBound::rCurveBound(const rCurveBound& other)
    : lobject(other), mOffset(other.mOffset), mRise(other.mRise), mExtent(other.mExtent),
      mSpareInt(other.mSpareInt), mGenerator(other.mGenerator), mNormal(other.mNormal),
      mPlaneOffset(other.mPlaneOffset)
{
    copyPolygonsFrom(other);
}

rCurveBound& rCurveBound::operator=(const rCurveBound& other)
{
    // Needed for correctness, not just speed: copyPolygonsFrom empties this list before it reads
    // the other's, so assigning a bound to itself would lose its polygons.
    if (this == &other) {
        return *this;
    }
    mOffset = other.mOffset;
    mRise = other.mRise;
    mExtent = other.mExtent;
    mSpareInt = other.mSpareInt;
    mGenerator = other.mGenerator;
    mNormal = other.mNormal;
    mPlaneOffset = other.mPlaneOffset;
    copyPolygonsFrom(other);
    return *this;
}

// Defined here because the header only declares polyLineS, and destroying the unique_ptr list
// needs the complete type.
rCurveBound::~rCurveBound() = default;

// Replaces the whole list with clones, so no polygon is ever shared by two bounds. Empty entries
// are skipped, so the copy can be shorter than its source.
void rCurveBound::copyPolygonsFrom(const rCurveBound& other)
{
    mPolygons.clear();
    for (const std::unique_ptr<polyLineS>& polygon : other.mPolygons) {
        if (!polygon) {
            continue;
        }
        // clone() answers a plain lobject that belongs to the caller. It either goes into the
        // list, which then owns it, or is deleted when it is not a polyLineS.
        lobject* copy = polygon->clone();
        if (auto* typed = dynamic_cast<polyLineS*>(copy)) {
            mPolygons.emplace_back(typed);
        } else {
            delete copy;
        }
    }
}

// Writes the newest layout without regard to older ones. The order must match the newest branch of
// read() field for field, since nothing in the stream names the fields.
baseIOStream& rCurveBound::write(baseIOStream& stream)
{
    lobject::write(stream);
    stream.writeDouble(mOffset);
    stream.writeDouble(mRise);
    stream.writeDouble(mExtent[0]);
    stream.writeDouble(mExtent[1]);
    stream.writeInt32(mSpareInt);
    mGenerator.write(stream);
    mNormal.write(stream);
    stream.writeDouble(mPlaneOffset);
    stream.writeInt32(int32_t(mPolygons.size()));
    for (const std::unique_ptr<polyLineS>& polygon : mPolygons) {
        // The presence byte lets read() tell an empty entry from a stored polygon, so the count
        // written above stays true for both.
        stream.writeUInt8(polygon ? 1 : 0);
        if (polygon) {
            polygon->writeObject(stream);
        }
    }
    return stream;
}

baseIOStream& rCurveBound::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    lobject::read(stream);
    mOffset = stream.readDouble();
    mRise = stream.readDouble();
    mExtent[0] = stream.readDouble();
    mExtent[1] = stream.readDouble();
    mSpareInt = stream.readInt32();
    if (v >= kVersionRoofSurfaceNormal) {
        mGenerator.read(stream);
        mNormal.read(stream);
    } else {
        // Older files keep the generator as a direction, a length and a start,
        // and the normal as a direction and a length.
        pvector3 generator;
        generator.read(stream);
        const Vector3& g = generator.getVector();
        // The offset is the direction times its length: direction (0, 1, 0) with length 12 gives
        // (0, 12, 0). The start is taken over as it is.
        mGenerator = segment3(generator.getStart(), Location3(g.dx * g.length, g.dy * g.length, g.dz * g.length));
        Vector3 normal;
        normal.read(stream);
        mNormal = Location3(normal.dx * normal.length, normal.dy * normal.length, normal.dz * normal.length);
    }
    mPlaneOffset = stream.readDouble();
    const int32_t count = stream.readInt32();
    // Must come before the conversion to size_t, where -1 would turn into the largest possible
    // size.
    if (count < 0) {
        throw baseIOStream::exception(baseIOStream::kBadData, "A curved roof strip stores a negative polygon count.");
    }
    // Stands ahead of the resize, which would otherwise allocate whatever number the file gives.
    stream.checkCount(count, kCurveLeastPolygonBytes);
    // Emptied first because resize() keeps entries that already exist: a polygon held before the
    // read would survive wherever the presence byte is 0.
    mPolygons.clear();
    mPolygons.resize(size_t(count));
    for (std::unique_ptr<polyLineS>& polygon : mPolygons) {
        if (stream.readUInt8() != 0) {
            polygon.reset(readTypedObject<polyLineS>(stream));
        }
    }
    while (!mPolygons.empty() && !mPolygons.back()) {
        mPolygons.pop_back();
    }
    return stream;
}

// Points are reflected as q - 2((q - base) . n)n, where n is the horizontal normal of the line;
// this takes the line's direction to be of unit length. For a line along x through (0, 1), n is
// (0, -1, 0), and the point (3, 5, 7) gives a distance of -4 and lands on (3, -3, 7). Vectors
// leave out the base, since they have no position. Heights stay because n has no z.
void rCurveBound::mirror(const pvector& axis)
{
    const Location2 p = axis.getStart();
    const Vector2 d = axis.getDirection(STARTV);
    const Location3 n(d.dy, -d.dx, 0.0);
    const Location3 base(p.x, p.y, 0.0);
    const auto reflectPoint = [&](const Location3& q) { return q.difference(n.scaled(2.0 * q.difference(base).dot(n))); };
    const auto reflectVector = [&](const Location3& w) { return w.difference(n.scaled(2.0 * w.dot(n))); };
    mGenerator = segment3(reflectPoint(mGenerator.getStart()), reflectVector(mGenerator.getOffset()));
    mNormal = reflectVector(mNormal);
    // Taken from the reflected normal and the reflected start, so it has to follow both; the
    // generator lies in the strip's plane, so its start yields the constant.
    mPlaneOffset = mNormal.dot(mGenerator.getStart());
    for (const std::unique_ptr<polyLineS>& polygon : mPolygons) {
        polygon->mirror(axis);
    }
}

// --- rCurveHolder -----------------------------------------------------------------------

rCurveHolder::~rCurveHolder() = default;

// The bounds are stored in layer order without a count, so the size of mBounds is part of the file
// layout.
baseIOStream& rCurveHolder::write(baseIOStream& stream)
{
    lobject::write(stream);
    for (rCurveBound& b : mBounds) {
        b.write(stream);
    }
    return stream;
}

baseIOStream& rCurveHolder::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    lobject::read(stream);
    // Older files hold no top-of-covering bound: it starts as the plane's.
    const size_t first = v >= kVersionCurveFourBounds ? 0 : 1;
    for (size_t i = first; i < mBounds.size(); ++i) {
        mBounds[i].read(stream);
    }
    if (first == 1) {
        // The assignment clones the polygons, so layer 0 gets pieces of its own and later changes
        // to it leave layer 1 alone.
        mBounds[0] = mBounds[1];
    }
    if (v >= kVersionCurveExtraBound && v < kVersionRoofsCurrent) {
        // Files of these versions carry one more bound behind the others. Its values are not kept,
        // but it must be read to bring the stream to the start of the next station.
        rCurveBound dropped;
        dropped.read(stream);
    }
    return stream;
}

// --- rCurveData -------------------------------------------------------------------------

rCurveData::rCurveData(Roof* owner) : mOwner(owner)
{
    // The baseline keeps a link back to this object, so the link has to be set anew wherever the
    // baseline is made, copied or read.
    mCurveBaseline.setOwner(this);
    mCurveBaseline.setCurveBaseline(true);
}

rCurveData::rCurveData(const rCurveData& other)
    : lobject(other), mCurveAngle(other.mCurveAngle), mStations(other.mStations), mSpare1(other.mSpare1),
      mSpare2(other.mSpare2), mRadius(other.mRadius), mAxis(other.mAxis), mStepDirty(other.mStepDirty),
      mStepAngle(other.mStepAngle), mFollowBaseline(other.mFollowBaseline),
      mToCurveBaseline(other.mToCurveBaseline), mDirectionLine(other.mDirectionLine),
      mCurveBaseline(other.mCurveBaseline)
{
    // Whatever owner came over with the copied baseline is replaced, so that it belongs to this
    // object and not to the source. mOwner stays null until setOwner() is called.
    mCurveBaseline.setOwner(this);
    mCurveBaseline.setCurveBaseline(true);
}

rCurveData::~rCurveData() = default;

// An index past the last station is answered quietly with the default bound, while a negative
// index or a bad layer is also reported. The default is a static object, so the reference stays
// valid after the call.
const rCurveBound& rCurveData::bound(int32_t index, int32_t ctype) const
{
    static const rCurveBound kNone;
    if (index < 0 || ctype < 0 || ctype >= kLayers) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "index >= 0");
        return kNone;
    }
    if (size_t(index) >= mStations.size()) {
        return kNone;
    }
    return mStations[size_t(index)].mBounds[size_t(ctype)];
}

rCurveBound& rCurveData::bound(int32_t index, int32_t ctype)
{
    // A scratch bound takes writes to a station that does not exist, so that
    // a bad index never reaches another station's values.
    thread_local rCurveBound scratch;
    if (index < 0 || ctype < 0 || ctype >= kLayers) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "index >= 0");
        // Reset at each use, so values written through an earlier bad index don't show up in a
        // later answer. Two such references taken on one thread name the same bound.
        scratch = rCurveBound();
        return scratch;
    }
    if (size_t(index) >= mStations.size()) {
        scratch = rCurveBound();
        return scratch;
    }
    return mStations[size_t(index)].mBounds[size_t(ctype)];
}

double rCurveData::getPlaneOffset(int32_t index, int32_t ctype) const
{
    // Negative arguments are reported here and end the call, so bound() doesn't report them a
    // second time. A layer of 4 or more passes this check and is reported by bound(), whose
    // default also gives 0.0.
    if (index < 0 || ctype < 0) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "index >= 0 && ctype >= 0");
        return 0.0;
    }
    return bound(index, ctype).mPlaneOffset;
}

// The polygon stays owned by its bound, so the pointer lasts only until that list is changed. A
// bad station or layer leads to the default bound's empty list and so to null.
polyLineS* rCurveData::getPolygon(int32_t index, int32_t ctype, size_t i) const
{
    const std::vector<std::unique_ptr<polyLineS>>& list = getPolygons(index, ctype);
    return i < list.size() ? list[i].get() : nullptr;
}

// The order here is the one read() expects in its newest branches; a new field needs a place in
// both and a version test in read(). mRebuildDue is not written, as read() derives it from the
// version.
baseIOStream& rCurveData::write(baseIOStream& stream)
{
    lobject::write(stream);
    stream.writeDouble(mCurveAngle);
    stream.writeDouble(mSpare1);
    stream.writeDouble(mSpare2);
    stream.writeDouble(mRadius);
    mAxis.write(stream);
    stream.writeUInt8(mStepDirty ? 1 : 0);
    stream.writeDouble(mStepAngle);
    stream.writeUInt8(mFollowBaseline ? 1 : 0);
    stream.writeUInt8(mToCurveBaseline ? 1 : 0);
    mDirectionLine.write(stream);
    mCurveBaseline.write(stream);
    stream.writeInt32(int32_t(mStations.size()));
    for (rCurveHolder& station : mStations) {
        station.write(stream);
    }
    return stream;
}

// Older files hold just a plan line, which becomes the line of the existing baseline. The owner
// and the curve mark are set after either branch, since the link to this object can't come from a
// file.
void rCurveData::readBaseline(baseIOStream& stream)
{
    if (stream.getVersion() >= kVersionRoofPlaneBaselineRecord) {
        mCurveBaseline.read(stream);
    } else {
        pvector line;
        line.read(stream);
        mCurveBaseline.setPvector(line);
    }
    mCurveBaseline.setOwner(this);
    mCurveBaseline.setCurveBaseline(true);
}

baseIOStream& rCurveData::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    // Records written before the class had a stored form are empty: the
    // object stays as it was made.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    lobject::read(stream);
    mCurveAngle = stream.readDouble();
    mSpare1 = stream.readDouble();
    mSpare2 = stream.readDouble();
    if (v >= kVersionCurveRadiusAxis) {
        mRadius = stream.readDouble();
        mAxis.read(stream);
    }
    // Without them the curve is built again once its plane stands in the
    // read document.
    mRebuildDue = v < kVersionCurveRadiusAxis;
    // Files older than this leave the step values as the object had them, which for a new object
    // means a dirty step of the default size.
    if (v >= kVersionCurveStepAngle) {
        mStepDirty = stream.readUInt8() != 0;
        mStepAngle = stream.readDouble();
    }
    mFollowBaseline = stream.readUInt8() != 0;
    mToCurveBaseline = stream.readUInt8() != 0;
    mDirectionLine.read(stream);
    readBaseline(stream);
    mStations.clear();
    const int32_t count = stream.readInt32();
    if (count < 0) {
        throw baseIOStream::exception(baseIOStream::kBadData, "A curved roof stores a negative station count.");
    }
    stream.checkCount(count, kCurveLeastStationBytes);
    // The list was emptied above, so each station starts from default values before its own read.
    mStations.resize(size_t(count));
    for (rCurveHolder& station : mStations) {
        station.read(stream);
    }
    return stream;
}

void rCurveData::move(const Location3& offset)
{
    const Location2 start = mDirectionLine.getStart();
    // The direction line lies in plan and takes only x and y; the generators below also take the
    // change in height.
    mDirectionLine = pvector(Location2(start.x + offset.x, start.y + offset.y), mDirectionLine.getVector());
    mCurveBaseline.move(offset);
    forEachCurveBound(mStations, [&](rCurveBound& b) {
        b.mGenerator.translate(offset);
        // Moving the strip leaves its normal alone but shifts its constant. With normal (0, 0, 1)
        // and a start at height 3 the constant is 3; after a move up by 2 it is 5.
        b.mPlaneOffset = b.mNormal.dot(b.mGenerator.getStart());
        moveCurvePolygons(b, offset);
    });
}

void rCurveData::transform(const ::transform& matrix)
{
    mDirectionLine.transformBy(matrix);
    mCurveBaseline.transform(matrix);
    const auto mapVector3 = [&](const Location3& w) {
        const double length = std::hypot(w.x, w.y);
        // A vertical vector has no plan direction: it stays as it is, and the division by zero
        // below is avoided.
        if (length == 0.0) {
            return w;
        }
        // Vector2 takes a unit direction and a length apart: (3, 4, 2) goes in as (0.6, 0.8) with
        // length 5. The matrix acts in plan, so z is carried over unchanged.
        const Vector2 mapped = matrix.mapVector(Vector2(w.x / length, w.y / length, length));
        return Location3(mapped.dx * mapped.length, mapped.dy * mapped.length, w.z);
    };
    forEachCurveBound(mStations, [&](rCurveBound& b) {
        const Location3& start = b.mGenerator.getStart();
        const Location2 moved = matrix.mapPoint(Location2(start.x, start.y));
        // The new segment is complete before it is assigned, so start still gives the old height
        // while it is built. The plane constant further down needs both the new start and the new
        // normal.
        b.mGenerator = segment3(Location3(moved, start.z), mapVector3(b.mGenerator.getOffset()));
        b.mNormal = mapVector3(b.mNormal);
        b.mPlaneOffset = b.mNormal.dot(b.mGenerator.getStart());
        for (const std::unique_ptr<polyLineS>& polygon : b.mPolygons) {
            polygon->transform(matrix);
        }
    });
}

void rCurveData::mirror(const pvector& axis)
{
    const Location2 p = axis.getStart();
    const Vector2 d = axis.getDirection(STARTV);
    const Location2 s = mDirectionLine.getStart();
    // The signed distance of the start from the line, and the start thrown
    // to the other side of it.
    const double e = (p.y - s.y) * d.dx - (p.x - s.x) * d.dy;
    // (-d.dy, d.dx) is the left normal of the line, and twice the signed distance along it crosses
    // to the other side. For a line along x through (0, 1) and a start at (3, 5), e is -4 and the
    // new start is (3, -3).
    const Location2 start(s.x + 2.0 * e * -d.dy, s.y + 2.0 * e * d.dx);
    const Vector2 w = mDirectionLine.getVector();
    const double along = w.dx * d.dx + w.dy * d.dy;
    // Keeps the part of the direction along the line and turns round the part across it: for a
    // line along x, (0, 1) becomes (0, -1). The length is unchanged.
    const Vector2 reflected(2.0 * along * d.dx - w.dx, 2.0 * along * d.dy - w.dy, w.length);
    mDirectionLine = pvector(start, reflected);
    mCurveBaseline.mirror(axis);
    forEachCurveBound(mStations, [&](rCurveBound& b) { b.mirror(axis); });
}

int32_t rCurveData::update(int32_t)
{
    if (mOwner == nullptr) {
        return 0;
    }
    // A true answer means that the plane was trimmed during the run, so the strips are built once
    // more from the trimmed outline. The second answer is not looked at, which limits this to two
    // runs.
    if (rebuild()) {
        rebuild();
    }
    // The plane's soffits follow its new curve.
    if (Document* document = mOwner->getDocumentOfPlane(); document != nullptr && !mOwner->isSoffit()) {
        document->rebuildSoffits(mOwner);
    }
    return 0;
}

// Reaches the pieces on all four layers of each station; a bound without pieces is simply passed
// over.
void rCurveData::setPolygonsDocument(managedDocument& document)
{
    forEachCurveBound(mStations, [&](rCurveBound& b) {
        for (const std::unique_ptr<polyLineS>& polygon : b.mPolygons) {
            polygon->setDocument(document);
        }
    });
}

void rCurveData::releasePolygonIdentities()
{
    forEachCurveBound(mStations, [&](rCurveBound& b) {
        for (const std::unique_ptr<polyLineS>& polygon : b.mPolygons) {
            polygon->releaseIdentity();
        }
    });
}

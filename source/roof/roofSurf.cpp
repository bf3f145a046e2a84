// Roof surfaces and their roof edges: life, links, the edge records and
// their stream.
#include "roof/roofSurf.h"

#include <cmath>
#include <vector>

#include "cad/polyLine.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/Vector3.h"
#include "foundation/pvector3.h"
#include "roof/Roof.h"
#include "roof/roofSec.h"
#include "shell/PrefMgr.h"

namespace {

// Keeps the data of one roof surface: the base line it inherits, its plane, the closed ring of
// edge records round it, and its links to neighbours and continuations. A surface heads a singly
// linked chain of continuations and owns it, while neighbour links are plain pointers kept in
// pairs and unlinked on destruction. Ring edges come from linked outline nodes, are split where
// another surface borders part of them, and are turned round as a whole by mirroring. Streaming
// walks the chain forward for the first part of each surface and backward for the rest, so reader
// and writer must change together.
constexpr const char* kRoofSurfSource = "roofSurf";
// Preference 137: when it is off, new surfaces carry option bit 0x400000.
constexpr int kPrefSurfaceOption = 137;
// The smallest bytes one stored edge record takes, by layout.
constexpr size_t kEdgeBytesCurrent = 48 + 4 + 16 + 2 + 2;
constexpr size_t kEdgeBytesOldest = 2 + 4 + 1;
// Node segments shorter than this are dropped from an outline.
constexpr double kShortestNode = 0.01;

// The 3D point and vector mirrored in the vertical plane through the axis.
Location3 surfaceMirroredVector(const Location3& v, const Location2& direction)
{
    // Doubles the part of v along the axis and subtracts v, which turns the part across the axis
    // round. The direction must have length 1. With direction (1, 0) the vector (3, 4, 5) has
    // along = 3 and becomes (3, -4, 5); z is untouched.
    const double along = v.x * direction.x + v.y * direction.y;
    return {2.0 * along * direction.x - v.x, 2.0 * along * direction.y - v.y, v.z};
}

Location3 surfaceMirroredPoint(const Location3& p, const pvector& axis, const Location2& direction)
{
    // The mirroring works on vectors from the origin, so the point is first taken relative to the
    // axis start and then moved back. The height has no part in that shift.
    const Location2& a = axis.getStart();
    const Location3 r = surfaceMirroredVector(Location3(p.x - a.x, p.y - a.y, p.z), direction);
    return {a.x + r.x, a.y + r.y, r.z};
}

segment3 surfaceMirroredSegment(const segment3& s, const pvector& axis, const Location2& direction)
{
    // The start is mirrored as a point, but the offset as a free vector: moving it by the axis
    // start would change its length and direction.
    return segment3(surfaceMirroredPoint(s.getStart(), axis, direction), surfaceMirroredVector(s.getOffset(), direction));
}

} // namespace

// --- Roof edges ---------------------------------------------------------------------

baseIOStream& roofEdge::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    if (version >= kVersionRoofSurfaceNormal) {
        mSegment.read(stream);
    } else {
        // Older layouts hold a direction with a separate length, which are multiplied out because
        // the segment keeps its offset at full length.
        pvector3 legacy;
        legacy.read(stream);
        Vector3 vector = legacy.getVector();
        const double length = vector.getLength();
        mSegment = segment3(legacy.getStart(), Location3(vector.dx * length, vector.dy * length, vector.dz * length));
    }
    mKind = version >= kVersionRoofEdgeWide ? stream.readInt32() : int32_t(stream.readInt16());
    // The neighbour is a pointer and is not in the stream, so an edge that has been read has none
    // until an outline is set or an edge is split.
    mNeighbour = nullptr;
    if (version >= kVersionRoofEdgeWide) {
        mStartCut = stream.readDouble();
        mEndCut = stream.readDouble();
    } else {
        // The older layout keeps both cuts as whole signed bytes followed by two bytes of no use
        // here, which must be skipped to keep the stream in step.
        mStartCut = stream.readInt8();
        mEndCut = stream.readInt8();
        stream.skip(2);
    }
    if (version >= kVersionRoofEdgeMarkBytes) {
        mEaveMatched = stream.readUInt8();
        mCornerCollapsed = stream.readUInt8();
    } else {
        // Before the two separate bytes, the marks were bits of one value, first a byte and later
        // a 16-bit word. Bit 0 is the eave mark and bit 2 the corner mark: 5 sets both, 4 the
        // corner alone, and bit 1 is ignored.
        const uint16_t marks = version >= kVersionRoofEdgeFlagWord ? stream.readUInt16() : stream.readUInt8();
        mEaveMatched = uint8_t(marks & 0x1);
        mCornerCollapsed = uint8_t((marks >> 2) & 0x1);
    }
    mLowerOffset = version >= kVersionRoofEdgeLowerOffset ? stream.readInt16() : int16_t(0);
    return stream;
}

baseIOStream& roofEdge::write(baseIOStream& stream)
{
    // Writes the newest layout whatever the stream's version, in the order in which read takes it.
    // The neighbour, the matched overhang, the overhang mark and the saved segment are not stored.
    mSegment.write(stream);
    stream.writeInt32(mKind);
    stream.writeDouble(mStartCut);
    stream.writeDouble(mEndCut);
    stream.writeUInt8(mEaveMatched);
    stream.writeUInt8(mCornerCollapsed);
    stream.writeInt16(mLowerOffset);
    return stream;
}

void roofEdge::copyValuesFrom(const roofEdge& other)
{
    // Copies the neighbour pointer as it stands, so both records name the same surface; nothing is
    // linked back from that surface.
    mSegment = other.mSegment;
    mKind = other.mKind;
    mNeighbour = other.mNeighbour;
    mEaveMatched = other.mEaveMatched;
    mCornerCollapsed = other.mCornerCollapsed;
    mLowerOffset = other.mLowerOffset;
    mStartCut = other.mStartCut;
    mEndCut = other.mEndCut;
    mMatchedOverhang = other.mMatchedOverhang;
    mOverhangMark = other.mOverhangMark;
    mSavedSegment = other.mSavedSegment;
}

// --- Life -------------------------------------------------------------------------------

roofSurf::roofSurf()
{
    resetMembers();
}

roofSurf::roofSurf(const Line& line) : Line(line)
{
    resetMembers();
}

roofSurf::roofSurf(const roofSurf& other) : Line(other)
{
    // A copy takes the values and the name of the chain head, but not the edge records, the
    // neighbours, the following continuations or the roof plane. It is therefore not linked into
    // the chain even when its flags say continuation.
    copyValues(other);
    mChainHead = other.mChainHead;
    mSurfBits = 0;
}

roofSurf& roofSurf::operator=(const roofSurf& other)
{
    // Assigning to itself must stop here, because allocateEdges below would throw away the very
    // records that are to be copied.
    if (this == &other) {
        return *this;
    }
    setPvector(other.getPvector());
    copyValues(other);
    // The buffer is replaced by one of exactly the needed size, and is left empty when the other
    // surface has no edges. The records are then copied one by one, since the array belongs to a
    // single surface.
    allocateEdges(other.mNumEdges);
    for (int32_t i = 0; i < other.mNumEdges; ++i) {
        mEdges[size_t(i)].copyValuesFrom(other.mEdges[size_t(i)]);
    }
    mNumEdges = other.mNumEdges;
    mSurfBits = other.mSurfBits;
    mChainHead = other.mChainHead;
    mNextNeighbour = other.mNextNeighbour;
    mPrevNeighbour = other.mPrevNeighbour;
    mNextInChain = other.mNextInChain;
    // The roof plane stays with its owner: two surfaces owning one plane
    // would delete it twice.
    return *this;
}

roofSurf::~roofSurf()
{
    // The outline refers to this surface as one of its edges, so the surface takes itself out
    // before it goes.
    if (polyLine* owner = getOwnerPolyLine()) {
        owner->removeEdge(this);
    }
    // The back link is cleared only when it really names this surface. Assignment copies neighbour
    // pointers one way, so a neighbour may be paired with another surface, and that pair must stay
    // whole.
    if (mNextNeighbour != nullptr && mNextNeighbour->mPrevNeighbour == this) {
        mNextNeighbour->mPrevNeighbour = nullptr;
    }
    if (mPrevNeighbour != nullptr && mPrevNeighbour->mNextNeighbour == this) {
        mPrevNeighbour->mNextNeighbour = nullptr;
    }
    // A continuation leaves the chain to its head and closes the gap it makes, while a head takes
    // its whole chain with it. A copied continuation is not linked, so the walk may reach the end
    // without finding it.
    if (isContinuation()) {
        // Unlinks itself from its head's chain.
        for (roofSurf* s = mChainHead; s != nullptr && s != this; s = s->mNextInChain) {
            if (s->mNextInChain == this) {
                s->mNextInChain = mNextInChain;
                break;
            }
        }
    } else {
        deleteChain();
    }
}

void roofSurf::deleteChain()
{
    // Each surface is cut loose before it is deleted, so its destructor finds no chain of its own
    // and the deletion does not recurse however long the chain is. The successor has to be fetched
    // first, because the link is cleared.
    roofSurf* next = mNextInChain;
    mNextInChain = nullptr;
    while (next != nullptr) {
        roofSurf* after = next->mNextInChain;
        next->mNextInChain = nullptr;
        next->mChainHead = nullptr;
        // Already out of the chain: it must not look for its head.
        next->mSurfFlags &= ~kContinuation;
        delete next;
        next = after;
    }
}

void roofSurf::resetMembers()
{
    // Puts the surface into its starting state: a plane constant of 0, both side lines along x
    // from the origin, no edges and no links. The constructors call it before anything else is
    // set.
    mPlaneD = 0.0;
    mNormal = Location3(1.0, 0.0, 0.0);
    mStartLine = segment3(Location3(), Location3(1.0, 0.0, 0.0));
    mEndLine = mStartLine;
    mPitchAngle = 0.0;
    mBaseHeight = 0.0;
    mEdges.reset();
    mEdgeCapacity = 0;
    mNumEdges = 0;
    mSurfFlags = 0;
    // The flags have just been cleared, so the preference is looked up for each new surface;
    // changing it later does not alter surfaces that already exist.
    if (!getPrefMgr().getFlag(kPrefSurfaceOption)) {
        mSurfFlags |= kPreference137Off;
    }
    mStopHeightFine = -1;
    mBaselineShift = 0.0;
    mRunFine = -1;
    mEdgeOffset = 0.0;
    mGableOverhangRefused = false;
    mUpperPitch = -1;
    mChainHead = nullptr;
    mNextNeighbour = nullptr;
    mPrevNeighbour = nullptr;
    mNextInChain = nullptr;
    mLastBaseEdge = 0;
    mRoofPlane.reset();
    mSideFlags = {0, 0};
    mMaterials.fill(kDefaultMaterial);
    mStyle = 0;
    // The low bit is set for a newly built surface, cleared in one that is copied by construction
    // or read, and never written as set.
    mSurfBits = 1;
    // The skylight frame starts at 2 inches wide and 4 inches high, turned into steps and stored
    // in 16 bits.
    mSkylightFrameWidth = int16_t(2 * gStepsPerInch);
    mSkylightFrameHeight = int16_t(4 * gStepsPerInch);
    mColor = 0;
}

void roofSurf::copyValues(const roofSurf& other)
{
    // Shared by the copy constructor and the assignment. Edges, links, the roof plane and the
    // surface bits are left to the caller, because the two treat them differently; a new plain
    // value member belongs here.
    mBaseHeight = other.mBaseHeight;
    mPlaneD = other.mPlaneD;
    mNormal = other.mNormal;
    mPitchAngle = other.mPitchAngle;
    mStopHeightFine = other.mStopHeightFine;
    mUpperPitch = other.mUpperPitch;
    mWallIndex = other.mWallIndex;
    mRunFine = other.mRunFine;
    mFloor = other.mFloor;
    mSurfFlags = other.mSurfFlags;
    mStartLine = other.mStartLine;
    mEndLine = other.mEndLine;
    mSideFlags = other.mSideFlags;
    mMaterials = other.mMaterials;
    mStyle = other.mStyle;
    mSkylightFrameHeight = other.mSkylightFrameHeight;
    mSkylightFrameWidth = other.mSkylightFrameWidth;
    mColor = other.mColor;
    mBaselineShift = other.mBaselineShift;
    mLastBaseEdge = other.mLastBaseEdge;
    mEdgeOffset = other.mEdgeOffset;
    mGableShift = other.mGableShift;
    mGableOverhangRefused = other.mGableOverhangRefused;
}

void roofSurf::linkNextNeighbour(roofSurf* next)
{
    // Keeps every link mutual by releasing both old partners first. With A-B and C-D paired,
    // linking A to D leaves B without a previous and C without a next neighbour. Null just
    // releases the old next one.
    if (mNextNeighbour != nullptr && mNextNeighbour->mPrevNeighbour == this) {
        mNextNeighbour->mPrevNeighbour = nullptr;
    }
    mNextNeighbour = next;
    if (next != nullptr) {
        if (next->mPrevNeighbour != nullptr && next->mPrevNeighbour != this) {
            next->mPrevNeighbour->mNextNeighbour = nullptr;
        }
        next->mPrevNeighbour = this;
    }
}

void roofSurf::setRoofPlane(std::unique_ptr<Roof> plane)
{
    // Takes ownership, and a plane held before is destroyed here; takeRoofPlane hands the plane
    // out and leaves the surface without one.
    mRoofPlane = std::move(plane);
}

std::unique_ptr<Roof> roofSurf::takeRoofPlane()
{
    return std::move(mRoofPlane);
}

// --- Stream -----------------------------------------------------------------------------

// The part of one surface before its continuation byte (answering the
// byte), and the part after its continuations.
struct SurfaceStream {
    static bool readHead(roofSurf& s, baseIOStream& stream);
    static void readTail(roofSurf& s, baseIOStream& stream);
};

baseIOStream& roofSurf::read(baseIOStream& stream)
{
    // The version is checked before anything is changed, so a refused stream leaves the surface
    // and its chain as they were.
    if (stream.getVersion() < kVersionRoofSurfaceCurrent) {
        throw baseIOStream::exception(baseIOStream::kBadData, "a roof surface of this old layout cannot be read");
    }
    // The continuations held so far are deleted, as the stream brings its own and overwriting the
    // link would lose them.
    deleteChain();
    // A chain is read without recursion: the surfaces' parts before their
    // continuation byte in order, then the parts after it in reverse.
    std::vector<roofSurf*> chain{this};
    bool more = SurfaceStream::readHead(*this, stream);
    // The surface read first heads the chain and each one read after it
    // continues it, whatever their stored flags say: a head marked as a
    // continuation would not delete the chain it owns.
    mSurfFlags &= ~kContinuation;
    mChainHead = this;
    while (more) {
        auto* next = new roofSurf();
        next->mChainHead = this;
        // The new surface joins the chain before its data is read, so if the stream throws, the
        // head still owns it and deletes it later.
        chain.back()->mNextInChain = next;
        chain.push_back(next);
        more = SurfaceStream::readHead(*next, stream);
        next->mSurfFlags |= kContinuation;
        // Set a second time because readHead makes a surface its own head when its stored flags
        // lack the continuation bit.
        next->mChainHead = this;
    }
    // For a chain A, B, C the stream holds the first parts of A, B and C, then the last parts of
    // C, B and A. Reading the last parts in any other order would give values to the wrong
    // surface.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        SurfaceStream::readTail(**it, stream);
    }
    return stream;
}

bool SurfaceStream::readHead(roofSurf& s, baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    s.Line::read(stream);
    s.mBaseHeight = stream.readDouble();
    s.mPlaneD = stream.readDouble();
    if (version >= kVersionRoofSurfaceNormal) {
        s.mNormal.read(stream);
    } else {
        Vector3 legacy;
        legacy.read(stream);
        const double length = legacy.length;
        s.mNormal = Location3(legacy.dx * length, legacy.dy * length, legacy.dz * length);
    }
    s.mSurfBits = stream.readInt16();
    s.mPitchAngle = stream.readDouble();
    s.mStopHeightFine = stream.readInt32();
    s.mUpperPitch = stream.readInt16();
    s.mRunFine = stream.readInt32();
    // Older layouts have one more 16-bit word here, which is read and dropped so that the fields
    // after it line up.
    if (version < kVersionRoofSurfaceWordGone) {
        stream.readInt16();
    }
    s.mFloor = stream.readInt16();
    s.mSurfFlags = stream.readUInt32();
    s.mSideFlags[0] = stream.readInt16();
    s.mSideFlags[1] = stream.readInt16();
    // The older layout has four materials; the fifth then keeps the default filled in before the
    // loop.
    const int materials = version >= kVersionRoofSurfaceMaterials ? 5 : 4;
    s.mMaterials.fill(roofSurf::kDefaultMaterial);
    for (int i = 0; i < materials; ++i) {
        s.mMaterials[size_t(i)] = stream.readInt16();
    }
    s.mSurfBits = int16_t(s.mSurfBits & ~1);
    const int32_t count = stream.readInt32();
    s.mEdges.reset();
    s.mEdgeCapacity = 0;
    s.mNumEdges = 0;
    if (count > 0) {
        // The stored count is checked against the smallest size of a record before it decides how
        // much memory is taken. A count of zero or less leaves the surface without edges.
        stream.checkCount(count, version >= kVersionRoofSurfaceNormal ? kEdgeBytesCurrent : kEdgeBytesOldest);
        s.allocateEdges(count);
        for (int32_t i = 0; i < count; ++i) {
            s.mEdges[size_t(i)].read(stream);
        }
        // Set after the last record is in, so a stream that throws halfway leaves a surface that
        // counts no edges rather than half-read ones.
        s.mNumEdges = count;
    }
    if (!s.isContinuation()) {
        s.mChainHead = &s;
    }
    return stream.readUInt8() != 0;
}

void SurfaceStream::readTail(roofSurf& s, baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    s.mSkylightFrameHeight = stream.readInt16();
    s.mSkylightFrameWidth = stream.readInt16();
    // Exactly one version has these four bytes, hence the test for equality where the other fields
    // test for a version and everything after it.
    if (version == kVersionRoofSurfacePadded) {
        stream.skip(4);
    }
    if (version >= kVersionRoofSurfaceShift) {
        s.mBaselineShift = stream.readDouble();
    }
    if (version >= kVersionRoofSurfaceEdgeOffset) {
        s.mEdgeOffset = stream.readDouble();
    }
}

baseIOStream& roofSurf::write(baseIOStream& stream)
{
    std::vector<roofSurf*> chain;
    // Starts at this surface, not at its head, so a continuation written by itself is stored with
    // what follows it and becomes a head when read.
    for (roofSurf* s = this; s != nullptr; s = s->mNextInChain) {
        chain.push_back(s);
    }
    for (roofSurf* s : chain) {
        s->Line::write(stream);
        stream.writeDouble(s->mBaseHeight);
        stream.writeDouble(s->mPlaneD);
        s->mNormal.write(stream);
        // The lowest bit lives only in memory: reading always clears it.
        stream.writeInt16(int16_t(s->mSurfBits & ~1));
        stream.writeDouble(s->mPitchAngle);
        stream.writeInt32(s->mStopHeightFine);
        stream.writeInt16(s->mUpperPitch);
        stream.writeInt32(s->mRunFine);
        stream.writeInt16(s->mFloor);
        stream.writeUInt32(s->mSurfFlags);
        stream.writeInt16(s->mSideFlags[0]);
        stream.writeInt16(s->mSideFlags[1]);
        // The length of the array is part of the format: the reader takes five materials in the
        // current layout.
        for (int16_t material : s->mMaterials) {
            stream.writeInt16(material);
        }
        stream.writeInt32(s->mNumEdges);
        for (int32_t i = 0; i < s->mNumEdges; ++i) {
            s->mEdges[size_t(i)].write(stream);
        }
        // Tells the reader whether another surface's first part follows; without it the reader
        // goes on to the last parts.
        stream.writeUInt8(s->mNextInChain != nullptr ? 1 : 0);
    }
    // Backward, as read expects it: the last surface of the chain comes first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        stream.writeInt16((*it)->mSkylightFrameHeight);
        stream.writeInt16((*it)->mSkylightFrameWidth);
        stream.writeDouble((*it)->mBaselineShift);
        stream.writeDouble((*it)->mEdgeOffset);
    }
    return stream;
}

void roofSurf::addToBounds(TovelView* view, BoundingBox& box) const
{
    Line::addToBounds(view, box);
    if (mRoofPlane != nullptr) {
        mRoofPlane->addToBounds(view, box);
    }
}

// --- Mirror -----------------------------------------------------------------------------

void roofSurf::mirror(const pvector& axis)
{
    // Mirroring does not touch the roof plane, so it has to be taken off the surface beforehand.
    if (mRoofPlane != nullptr) {
        getMessagingSystem().assertionFailed(kRoofSurfSource, __LINE__, -1, "roofPoly == NULL");
    }
    const Vector2 unit = axis.getDirection(STARTV);
    const Location2 direction(unit.dx, unit.dy);
    Line::mirror(axis);
    const pvector& line = getPvector();
    // A mirror image turns the other way round, so the ends are exchanged to give the line its old
    // side again: the inside stays on its right.
    setFromPoints(line.getEndPoint(ENDV), line.getEndPoint(STARTV));
    for (int32_t i = 0; i < mNumEdges; ++i) {
        roofEdge& e = mEdges[size_t(i)];
        e.mSegment = surfaceMirroredSegment(e.mSegment, axis, direction).getReversed();
    }
    // Every segment has been reversed, so the ring must run backward too for each edge to end
    // where the next begins. Edge 0 keeps its place: edges 0, 1, 2, 3 become 0, 3, 2, 1.
    for (int32_t low = 1, high = mNumEdges - 1; low < high; ++low, --high) {
        std::swap(mEdges[size_t(low)], mEdges[size_t(high)]);
    }
    mNormal = surfaceMirroredVector(mNormal, direction);
    const Location2& start = getStart();
    // The plane holds the points whose dot product with the normal equals mPlaneD. The constant is
    // worked out again from the new start at the base height, since mirroring moves the plane.
    mPlaneD = mNormal.dot(Location3(start, mBaseHeight));
    // The head alone passes the mirroring on. If continuations did so too, those further down the
    // chain would be mirrored several times.
    if (!isContinuation()) {
        for (roofSurf* s = mNextInChain; s != nullptr; s = s->mNextInChain) {
            s->mirror(axis);
        }
    }
}

// --- Edges ------------------------------------------------------------------------------

roofEdge* roofSurf::edge(int32_t i) const
{
    // All access by index goes through this check. An index outside the ring is reported and gives
    // null, on which the getters answer a neutral value and the setters do nothing.
    if (i < 0 || i >= mNumEdges) {
        getMessagingSystem().assertionFailed(kRoofSurfSource, __LINE__, -1, "0 <= edNo && edNo < numEdges");
        return nullptr;
    }
    return &mEdges[size_t(i)];
}

const segment3& roofSurf::edgeSegment(int32_t i) const
{
    // The result is a reference, so a bad index needs an object that outlives the call.
    static const segment3 none;
    const roofEdge* e = edge(i);
    return e != nullptr ? e->mSegment : none;
}

int32_t roofSurf::edgeKind(int32_t i) const
{
    const roofEdge* e = edge(i);
    return e != nullptr ? e->mKind : 0;
}

roofSurf* roofSurf::edgeNeighbour(int32_t i) const
{
    const roofEdge* e = edge(i);
    return e != nullptr ? e->mNeighbour : nullptr;
}

void roofSurf::setEdgeSegment(int32_t i, const segment3& segment)
{
    if (roofEdge* e = edge(i)) {
        e->mSegment = segment;
    }
}

void roofSurf::setEdgeSavedSegment(int32_t i, const segment3& segment)
{
    if (roofEdge* e = edge(i)) {
        e->mSavedSegment = segment;
    }
}

void roofSurf::setEdgeKind(int32_t i, int32_t kind)
{
    if (roofEdge* e = edge(i)) {
        e->mKind = kind;
    }
}

bool roofSurf::isEdgeEaveMatched(int32_t i) const
{
    const roofEdge* e = edge(i);
    return e != nullptr && e->mEaveMatched != 0;
}

void roofSurf::setEdgeEaveMatched(int32_t i, bool value)
{
    if (roofEdge* e = edge(i)) {
        e->mEaveMatched = value ? 1 : 0;
    }
}

bool roofSurf::isEdgeCornerCollapsed(int32_t i) const
{
    const roofEdge* e = edge(i);
    return e != nullptr && e->mCornerCollapsed != 0;
}

void roofSurf::setEdgeCornerCollapsed(int32_t i, bool value)
{
    if (roofEdge* e = edge(i)) {
        e->mCornerCollapsed = value ? 1 : 0;
    }
}

void roofSurf::setEdge(int32_t i, const roofEdge& record)
{
    if (roofEdge* e = edge(i)) {
        e->copyValuesFrom(record);
    }
}

void roofSurf::allocateEdges(int32_t n)
{
    // Discards the old records and sets the capacity but not mNumEdges, which the caller must set
    // to match. A size of zero or less leaves no buffer.
    mEdges.reset();
    mEdgeCapacity = 0;
    if (n > 0) {
        mEdges = std::make_unique<roofEdge[]>(size_t(n));
        mEdgeCapacity = n;
    }
}

void roofSurf::setEdgesFromNodes(std::span<SurfaceOutlineNode> nodes)
{
    const auto size = int32_t(nodes.size());
    if (size == 0) {
        return;
    }
    const auto valid = [size](int32_t index) { return index >= 0 && index < size; };
    // Unlinks short nodes and counts the rest; a list that does not close
    // within its own size is broken and leaves the surface as it is.
    int32_t count = 1;
    int32_t previous = 0;
    int32_t steps = 0;
    // Follows the ring from node 0, which is kept whatever its length. With 0-1-2-3-4 and node 2
    // only 0.004 long, node 1 is linked to 3 and four edges remain. The caller's nodes are changed
    // by this, and the tiny gap left is not closed.
    for (int32_t index = nodes[0].next; index != 0; index = nodes[size_t(previous)].next) {
        // A proper ring is back at node 0 in fewer steps than there are nodes. The step limit
        // catches lists such as 0-1-2-1, which never return there and would loop forever.
        if (!valid(index) || ++steps > size) {
            reportInternalErrorCode(__FILE_NAME__, __LINE__, 314000446);
            return;
        }
        if (nodes[size_t(index)].segment.getOffset().magnitude() < kShortestNode) {
            nodes[size_t(previous)].next = nodes[size_t(index)].next;
            continue;
        }
        ++count;
        previous = index;
    }
    // Fewer than three edges enclose no area, so the surface is left with none.
    if (count < 3) {
        mEdges.reset();
        mEdgeCapacity = 0;
        mNumEdges = 0;
        return;
    }
    // A buffer that is large enough is used again, so the capacity can be greater than the number
    // of edges.
    if (mEdgeCapacity < count) {
        allocateEdges(count);
    }
    mNumEdges = count;
    int32_t index = 0;
    for (int32_t k = 0; k < count; ++k) {
        const SurfaceOutlineNode& node = nodes[size_t(index)];
        roofEdge& e = mEdges[size_t(k)];
        e.mSegment = node.segment;
        e.mKind = node.kind;
        e.mNeighbour = node.surface;
        e.mEaveMatched = 0;
        e.mCornerCollapsed = 0;
        e.mLowerOffset = 0;
        index = node.next;
    }
}

void roofSurf::setEdgeLength(roofEdge& record, double length)
{
    // Keeps start and direction and moves the end.
    const Location3 unit = record.mSegment.getOffset().normalized();
    record.mSegment = segment3(record.mSegment.getStart(), unit.scaled(length));
}

void roofSurf::setEdgeStart(roofEdge& record, const Location3& point)
{
    // Keeps the offset, so the end moves along with the start; a caller who wants another end must
    // set the length afterwards.
    record.mSegment = segment3(point, record.mSegment.getOffset());
}

int32_t roofSurf::splitEdgeAlong(roofSurf* other, const roofEdge& record)
{
    const double d = 0.1 * gRoundUnitsPerInch;
    const segment3& s = record.mSegment;
    const Location3 sStart = s.getStart();
    const Location3 sEnd = s.getEndPoint(ENDV);
    for (int32_t i = 0; i < mNumEdges; ++i) {
        const segment3& e = mEdges[size_t(i)].mSegment;
        const double length = e.getOffset().magnitude();
        // Such an edge could not share more than d with the record, so it is passed over early.
        if (length <= d) {
            continue;
        }
        // Both ends of the edge must lie within d of the record's line in space, which means that
        // the two run along one line, though they need not overlap yet.
        if (s.distanceToLine(e.getStart()) >= d || s.distanceToLine(e.getEndPoint(ENDV)) >= d) {
            continue;
        }
        // The record is expected to run against the edge, as a shared border does in two rings of
        // the same sense. On an edge of 10 inches, a record from 7 to 3 gives a = 7 and b = 3. One
        // running from 3 to 7 gives a - b = -4 and is passed over.
        const double a = std::min(length, e.distanceAlong(sStart, STARTV));
        const double b = std::max(0.0, e.distanceAlong(sEnd, STARTV));
        if (a - b <= d) {
            continue;
        }
        // A rest no longer than d gets no piece of its own. In the example above both rests are 3
        // inches, so the edge becomes three pieces: 0 to 3, 3 to 7 and 7 to 10.
        const int32_t before = b > d ? 1 : 0;
        const int32_t after = length - a > d ? 1 : 0;
        // An edge covered from end to end is not split and keeps its neighbour; the search goes on
        // with the next edge.
        if (before + after == 0) {
            continue;
        }
        const int32_t count = mNumEdges + before + after;
        auto records = std::make_unique<roofEdge[]>(size_t(count));
        int32_t k = 0;
        for (int32_t j = 0; j < i; ++j) {
            records[size_t(k++)].copyValuesFrom(mEdges[size_t(j)]);
        }
        const roofEdge& source = mEdges[size_t(i)];
        if (before != 0) {
            roofEdge& piece = records[size_t(k++)];
            piece.copyValuesFrom(source);
            setEdgeLength(piece, b);
        }
        {
            roofEdge& piece = records[size_t(k++)];
            piece.copyValuesFrom(source);
            // Without a piece before it the covered piece keeps the edge's
            // start, and runs on to a so that the outline stays closed.
            if (before != 0) {
                setEdgeStart(piece, e.getPointAlong(b, STARTV));
                setEdgeLength(piece, a - b);
            } else {
                setEdgeLength(piece, a);
            }
            piece.mNeighbour = other;
            // The covered piece is named after the edge the other surface forms in its outline, or
            // -1 when there is no other surface or it stands in no outline.
            piece.mKind = other != nullptr ? other->edgeIndexInSection() : -1;
            piece.mEaveMatched = 0;
            piece.mCornerCollapsed = 0;
            piece.mLowerOffset = 0;
        }
        if (after != 0) {
            roofEdge& piece = records[size_t(k++)];
            piece.copyValuesFrom(source);
            const Location3 from = e.getPointAlong(a, STARTV);
            // Measured to the old end point rather than by length, so the ring still meets the
            // next edge exactly.
            piece.mSegment = segment3(from, e.getEndPoint(ENDV).difference(from));
        }
        for (int32_t j = i + 1; j < mNumEdges; ++j) {
            records[size_t(k++)].copyValuesFrom(mEdges[size_t(j)]);
        }
        // Replaces the array that the references to the split edge point into, so nothing may use
        // them after this. One edge is split per call, and 1 reports it.
        mEdges = std::move(records);
        mEdgeCapacity = count;
        mNumEdges = count;
        return 1;
    }
    return 0;
}

Location3 roofSurf::vectorArea() const
{
    Location3 sum;
    for (int32_t i = 0; i < mNumEdges; ++i) {
        // Uses the start points alone, the last joined to the first. The length of the result is
        // the area of a flat outline, and its z is positive when the outline runs clockwise seen
        // from above: a unit square run counterclockwise gives z = -1. Without edges it is zero.
        const Location3& p = mEdges[size_t(i)].mSegment.getStart();
        const Location3& q = mEdges[size_t(i + 1 < mNumEdges ? i + 1 : 0)].mSegment.getStart();
        sum.x += (p.z + q.z) * (q.y - p.y);
        sum.y += (q.z - p.z) * (p.x + q.x);
        sum.z += (p.y + q.y) * (q.x - p.x);
    }
    return sum.scaled(0.5);
}

// --- The section ------------------------------------------------------------------------

int32_t roofSurf::edgeIndexInSection() const
{
    const polyLine* owner = getOwnerPolyLine();
    if (owner == nullptr) {
        return -1;
    }
    for (int32_t i = 0; i < owner->numEdges(); ++i) {
        // Compares addresses, not geometry, and tests for an empty slot first because there is no
        // line to refer to in one.
        if (!owner->isEdgeSlotEmpty(i) && &owner->getLine(i) == this) {
            return i;
        }
    }
    return -1;
}

roofSec* roofSurf::neighbourSection() const
{
    // A continuation is reached through its head, which is the surface that stands in the outline.
    // The answer is null when the outline is missing or is not a roof section.
    const roofSurf* base = isContinuation() && mChainHead != nullptr ? mChainHead : this;
    return dynamic_cast<roofSec*>(base->getOwnerPolyLine());
}

roofSec* roofSurf::sectionFirstLoop() const
{
    roofSec* section = neighbourSection();
    return section != nullptr ? section->firstLoop() : nullptr;
}

roofSurf* roofSurf::adjacentSurface(int32_t which) const
{
    const polyLine* owner = getOwnerPolyLine();
    const int32_t index = edgeIndexInSection();
    if (owner == nullptr || index < 0) {
        return nullptr;
    }
    const int32_t n = owner->numEdges();
    // Wraps round the closed outline: 1 asks for the following edge and any other value for the
    // one before. Adding n keeps the index from going negative, so with four edges the one before
    // edge 0 is (0 + 4 - 1) % 4 = 3.
    const int32_t next = which == 1 ? (index + 1) % n : (index + n - 1) % n;
    if (owner->isEdgeSlotEmpty(next)) {
        return nullptr;
    }
    return dynamic_cast<roofSurf*>(&owner->getLine(next));
}

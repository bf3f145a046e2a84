/*
 * Finds pairs of face edges that run opposite ways along one line, sorts each pair by the angle
 * between the face normals, and then hides or draws the edges and links the faces as neighbours.
 * addFace turns every edge into a record of the base engine; areApart discards pairs cheaply and
 * handlePair joins the rest. Seams covering both edges are joined in the first pass, partial ones
 * are marked and split in the second, when `prepared` is set. A table of face snapshots, indexed
 * by list position, spares reading the faces and holds edge flag changes until applyHeldEdgeFlags
 * writes them. reserveFaceTable has to run before addFace, which fills only slots that exist.
 */
#include "view3d/plan3DAdjacentVertEngine.h"

#include <algorithm>
#include <cmath>

#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "foundation/segment3.h"
#include "roof/roofParms.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

constexpr double kPiValue = 3.14159265358979323846;

} // namespace

// The largest angle in degrees between two normals, exclusive, at which faces of a kind still
// count as one smooth surface. Kinds 70 and 73 drop from 11 to 2 when the flag is set, so a 5
// degree bend is smooth in one case and not in the other.
double creaseThresholdOfKind(int32_t kind, bool roofAcrossObjects)
{
    switch (kind) {
    case 29:
    case 32:
    case 67:
        return 15.0;
    case 30:
    case 48:
    case 50:
    case 60:
        return 48.0;
    case 55:
    case 106:
        return 60.0;
    case 70:
    case 73:
        return roofAcrossObjects ? 2.0 : 11.0;
    default:
        return 28.0;
    }
}

plan3DAdjacentVertEngine::plan3DAdjacentVertEngine(plan3D& model)
    : PointAdjacentEngine(true), mModel(model),
      mDocument(model.getFloorPlan() != nullptr ? model.getFloorPlan()->getDocument() : nullptr)
{
    // A seam needs two edges that meet along their line.
    ordersAlongLines = true;
    prefetchesRecords = true;
}

// Edge changes still held in the table would be lost with it, so they are written now. The faces
// the table points to must therefore outlive the engine.
plan3DAdjacentVertEngine::~plan3DAdjacentVertEngine()
{
    applyHeldEdgeFlags();
}

void plan3DAdjacentVertEngine::prefetchRecord(int32_t position) const
{
    const AdjacentPointRecord& record = records[size_t(position)];
    if (const SeamFace* slot = tableSlotOf(record)) {
        __builtin_prefetch(slot);
        // The entry may straddle a cache line, so its last byte is fetched as well as its first.
        __builtin_prefetch(reinterpret_cast<const char*>(slot) + sizeof(SeamFace) - 1);
        return;
    }
    // Without a table slot only faces of this model are fetched; finding another floor's face
    // would mean going through the document.
    if (record.id != mModel.getFloorNumber() || record.index < 0) {
        return;
    }
    const auto& faces = mModel.getFaces();
    if (size_t(record.index) < faces.size()) {
        if (const Face* face = faces[size_t(record.index)].get()) {
            __builtin_prefetch(&face->mMaterialIndex);
            __builtin_prefetch(&face->getNormal());
        }
    }
}

// Makes one slot for each list position from `first` to `last`, both included. A range much wider
// than the number of faces gets no table: with 10 faces the limit is 4 * 10 + 64 = 104, so 0 to
// 104 is accepted and 0 to 105 is not. The engine then reads faces directly and writes edge flags
// at once.
void plan3DAdjacentVertEngine::reserveFaceTable(int32_t first, int32_t last, size_t faceCount)
{
    // Must come before the clear, because the pending bits live in the entries.
    applyHeldEdgeFlags();
    mFaceTable.clear();
    if (first < 0 || last < first || size_t(last - first) > 4 * faceCount + 64) {
        return;
    }
    mFaceTable.resize(size_t(last - first) + 1);
    mFaceTableFirst = first;
    mHoldsEdgeFlags = true;
}

// Writes the held edge changes into the faces and ends the holding, so a second call does nothing
// and later changes go straight to the faces.
void plan3DAdjacentVertEngine::applyHeldEdgeFlags()
{
    if (!mHoldsEdgeFlags) {
        return;
    }
    mHoldsEdgeFlags = false;
    // In slot order, which is mostly the order of the faces in memory.
    constexpr size_t kAhead = 8;
    const size_t count = mFaceTable.size();
    for (size_t k = 0; k < count; ++k) {
        if (k + kAhead < count) {
            const SeamFace& next = mFaceTable[k + kAhead];
            if (next.face != nullptr && (next.drawnBits | next.hiddenBits) != 0) {
                __builtin_prefetch(&next.face->mEdgeFlags, 1);
            }
        }
        SeamFace& seam = mFaceTable[k];
        if (seam.face != nullptr && (seam.drawnBits | seam.hiddenBits) != 0) {
            // Edges in neither mask keep the face's own state. Flags 0110 with drawn 0001 and
            // hidden 0100 become 0011.
            seam.face->mEdgeFlags = (seam.face->mEdgeFlags | seam.drawnBits) & ~seam.hiddenBits;
        }
        seam.drawnBits = 0;
        seam.hiddenBits = 0;
    }
}

// Copies what the seam tests need from the face. The copy does not follow later changes, which is
// why splitFaceEdge refreshes the normal in the table.
plan3DAdjacentVertEngine::SeamFace plan3DAdjacentVertEngine::seamFaceFrom(Face& face)
{
    SeamFace seam;
    seam.face = &face;
    const Vector3& n = face.getNormal();
    seam.normal = Location3(n.dx, n.dy, n.dz);
    seam.kind = face.mKind;
    seam.floor = face.mFloor;
    seam.materialIndex = face.mMaterialIndex;
    return seam;
}

// The slot may still be unfilled, with a null face; tableEntryOf screens those out. Records of
// other floors have no slot, since their indices count in another model's list.
const plan3DAdjacentVertEngine::SeamFace* plan3DAdjacentVertEngine::tableSlotOf(const AdjacentPointRecord& record) const
{
    if (mFaceTable.empty() || record.id != mModel.getFloorNumber()) {
        return nullptr;
    }
    // Widened to 64 bits so that the subtraction cannot overflow. With a first index of 100,
    // record index 103 gives slot 3 and 99 gives -1, which is refused.
    const int64_t slot = int64_t(record.index) - mFaceTableFirst;
    return slot >= 0 && size_t(slot) < mFaceTable.size() ? &mFaceTable[size_t(slot)] : nullptr;
}

plan3DAdjacentVertEngine::SeamFace* plan3DAdjacentVertEngine::tableEntryOf(const AdjacentPointRecord& record)
{
    auto* slot = const_cast<SeamFace*>(tableSlotOf(record));
    return slot != nullptr && slot->face != nullptr ? slot : nullptr;
}

// Answers the table entry where there is one, otherwise `scratch` filled from the face. The result
// may thus point to the caller's scratch and must not be kept beyond it; null means the record has
// no face.
plan3DAdjacentVertEngine::SeamFace* plan3DAdjacentVertEngine::seamFaceOf(const AdjacentPointRecord& record,
                                                                       SeamFace& scratch)
{
    if (SeamFace* entry = tableEntryOf(record)) {
        return entry;
    }
    Face* face = faceOfRecord(record);
    if (face == nullptr) {
        return nullptr;
    }
    scratch = seamFaceFrom(*face);
    return &scratch;
}

const plan3DAdjacentVertEngine::SeamFace* plan3DAdjacentVertEngine::seamFaceOf(const AdjacentPointRecord& record,
                                                                             SeamFace& scratch) const
{
    return const_cast<plan3DAdjacentVertEngine*>(this)->seamFaceOf(record, scratch);
}

void plan3DAdjacentVertEngine::addFace(const Face& face)
{
    const auto count = face.getVertexCount();
    for (int32_t edge = 0; edge < count; ++edge) {
        AdjacentPointRecord record;
        remakeRecord(record, face, edge);
        records.push_back(record);
    }
    if (count > 0) {
        // The model's own slot gives the face to change later.
        const auto& faces = mModel.getFaces();
        // The records of one face share index and floor, so the last one finds the slot for them
        // all.
        auto* slot = const_cast<SeamFace*>(tableSlotOf(records.back()));
        if (slot != nullptr && size_t(face.mListIndex) < faces.size()) {
            Face* held = faces[size_t(face.mListIndex)].get();
            // The slot is filled only if the model's list holds this very face at that position; a
            // face that merely carries the same index is left to the lookup through faceOfRecord.
            if (held == &face) {
                *slot = seamFaceFrom(*held);
                slot->inTable = true;
            }
        }
    }
}

// Sets the record to one edge of the face as its vertices stand now. The vertex numbers wrap, so
// edge 3 of a four-sided face runs from vertex 3 back to vertex 0; the face must have at least one
// vertex.
void plan3DAdjacentVertEngine::remakeRecord(AdjacentPointRecord& record, const Face& face, int32_t edge) const
{
    const std::vector<Location3>& v = face.getVertices();
    const size_t n = v.size();
    const Location3& start = v[size_t(edge) % n];
    const Location3& end = v[(size_t(edge) + 1) % n];
    const int16_t flags = record.flags;
    const double key1 = record.key1;
    const double key2 = record.key2;
    record.set(start, face.mListIndex, static_cast<int16_t>(edge), end.difference(start), face.mFloor);
    // A record remade for a piece of the same line keeps its place in the
    // sweep order and its mark.
    record.flags = flags;
    record.key1 = key1;
    record.key2 = key2;
}

// The record's id is a floor number: this model answers for its own floor, the document's floor
// plans for the others. Null when that floor has no model, the index is out of range or the list
// slot is empty.
Face* plan3DAdjacentVertEngine::faceOfRecord(const AdjacentPointRecord& record) const
{
    const plan3D* model = &mModel;
    if (record.id != mModel.getFloorNumber()) {
        plan* floorPlan = mDocument != nullptr ? mDocument->getFloorPlan(record.id) : nullptr;
        model = floorPlan != nullptr ? floorPlan->getPlan3D() : nullptr;
    }
    if (model == nullptr || record.index < 0) {
        return nullptr;
    }
    const auto& faces = const_cast<plan3D*>(model)->getFaces();
    return size_t(record.index) < faces.size() ? faces[size_t(record.index)].get() : nullptr;
}

bool plan3DAdjacentVertEngine::areApart(int32_t i, int32_t j) const
{
    // What the records alone tell, first: a seam needs two edges running
    // opposite ways whose stretches along the line meet. Edges of one line
    // (a row of walls) share their sort keys, so most pairs of a window end
    // here, without reading their faces.
    const AdjacentPointRecord& first = records[size_t(i)];
    const AdjacentPointRecord& second = records[size_t(j)];
    // For unit directions this lets through only edges within about 2.6 degrees of exactly
    // opposite.
    if (first.direction.dot(second.direction) > -0.999) {
        return true;
    }
    const double from = first.point.dot(first.direction);
    const double otherStart = second.point.dot(first.direction);
    // The second edge runs backwards along the first, so its end usually projects below its start;
    // hence the fmax and fmin. If the first covers 0 to 10 and the second starts at 15 with length
    // 4, it covers 11 to 15 and the pair is apart.
    const double otherEnd = otherStart + second.length * second.direction.dot(first.direction);
    if (std::fmax(otherStart, otherEnd) < from - kTolerance ||
        std::fmin(otherStart, otherEnd) > from + first.length + kTolerance) {
        return true;
    }
    SeamFace scratchA;
    SeamFace scratchB;
    const SeamFace* a = seamFaceOf(first, scratchA);
    const SeamFace* b = seamFaceOf(second, scratchB);
    // A face never joins itself, and a change of material keeps its dividing edge.
    if (a == nullptr || b == nullptr || a->face == b->face || a->materialIndex != b->materialIndex) {
        return true;
    }
    if (a->kind != b->kind &&
        !faceKindsAdjoin(a->kind, b->kind, Vector3(Location3(), a->normal), Vector3(Location3(), b->normal))) {
        return true;
    }
    return PointAdjacentEngine::areApart(i, j);
}

int plan3DAdjacentVertEngine::classifyJoin(const Face& a, const Face& b) const
{
    return classifySeam(seamFaceFrom(const_cast<Face&>(a)), seamFaceFrom(const_cast<Face&>(b)));
}

int plan3DAdjacentVertEngine::classifySeam(const SeamFace& a, const SeamFace& b) const
{
    const Location3 na = a.normal.normalized();
    const Location3 nb = b.normal.normalized();
    // Rounding can push the dot product of two unit normals slightly past 1, where acos would give
    // NaN; the clamp prevents that.
    const double angle = std::acos(std::clamp(na.dot(nb), -1.0, 1.0)) * 180.0 / kPiValue;
    double threshold = mCreaseAngle;
    // A negative crease angle means the threshold goes by face kind. Only the kind of `a` is
    // asked, so for faces of different kinds the order of the pair can matter.
    if (threshold < 0.0) {
        bool roofAcross = false;
        if (mDocument != nullptr && (a.kind == 70 || a.kind == 73)) {
            roofAcross = (mDocument->getRoofParms().getFlagWord() & 0x80u) != 0 &&
                         a.face->mObjectNumber != b.face->mObjectNumber;
        }
        threshold = creaseThresholdOfKind(int32_t(a.kind), roofAcross);
    }
    // At a threshold of 28, normals 0.01 degrees apart are coplanar and 20 degrees apart smooth,
    // while 40 degrees gives a crease if edges are marked and no join otherwise.
    if (angle < threshold) {
        return std::fabs(angle) < 0.03 ? kCoplanar : kSmooth;
    }
    if (180.0 - angle < 0.03) {
        return kBackToBack;
    }
    return mEdgeMarking ? kCrease : kNoJoin;
}

// Records the change in the table entry while flags are held, otherwise sets it on the face. A
// scratch copy has to take the direct way, because nothing would write its bits back.
void plan3DAdjacentVertEngine::setEdgeDrawn(SeamFace& seam, int32_t edge, bool drawn) const
{
    if (!mHoldsEdgeFlags || !seam.inTable) {
        seam.face->setEdgeDrawn(edge, drawn);
        return;
    }
    // As Face::setEdgeDrawn: edges without a bit of their own keep theirs.
    if (edge < 0 || edge >= Face::kFlaggedEdges) {
        return;
    }
    const uint32_t bit = 1u << edge;
    // Each call clears the opposite mask, so an edge is in at most one of them and the last call
    // wins.
    seam.drawnBits = drawn ? (seam.drawnBits | bit) : (seam.drawnBits & ~bit);
    seam.hiddenBits = drawn ? (seam.hiddenBits & ~bit) : (seam.hiddenBits | bit);
}

void plan3DAdjacentVertEngine::applyJoin(SeamFace& sa, int32_t edgeA, SeamFace& sb, int32_t edgeB, int joinClass,
                                         bool link)
{
    const bool sameFloor = sa.floor == sb.floor;
    // Neighbours are stored as indices into one model's face list, so faces of different floors
    // are never linked.
    bool linkThem = link && sameFloor;
    switch (joinClass) {
    case kCoplanar:
    case kBackToBack:
        setEdgeDrawn(sa, edgeA, false);
        setEdgeDrawn(sb, edgeB, false);
        break;
    case kSmooth:
        // On one floor without edge marking, a smooth seam leaves the edge flags alone and only
        // links the faces.
        if (!sameFloor || mEdgeMarking) {
            setEdgeDrawn(sa, edgeA, false);
            setEdgeDrawn(sb, edgeB, false);
        }
        linkThem = linkThem || sameFloor;
        break;
    case kCrease:
        setEdgeDrawn(sa, edgeA, true);
        setEdgeDrawn(sb, edgeB, true);
        break;
    default:
        break;
    }
    Face& a = *sa.face;
    Face& b = *sb.face;
    // Links are made only when both edges are still free, so the first join of an edge stays and
    // the links are set in pairs.
    if (linkThem && a.getNeighbour(edgeA) == -1 && b.getNeighbour(edgeB) == -1 && edgeA < a.getVertexCount() &&
        edgeB < b.getVertexCount()) {
        a.setNeighbour(edgeA, b.mListIndex);
        b.setNeighbour(edgeB, a.mListIndex);
        a.setFlag(Face::kNeighboursValid, 1);
        b.setFlag(Face::kNeighboursValid, 1);
    }
}

// Joins one pair of edges if they share a stretch and their angle makes a seam. While `prepared`
// is false, whole seams are joined and partial ones only marked; once it is true, the edges are
// split first. `window` lists record numbers up to a negative one, and may be null.
void plan3DAdjacentVertEngine::handlePair(int32_t i, int32_t j, const int32_t* window)
{
    AdjacentPointRecord& recA = records[size_t(i)];
    AdjacentPointRecord& recB = records[size_t(j)];
    if (recA.direction.dot(recB.direction) > -0.999) {
        return;
    }
    SeamFace scratchA;
    SeamFace scratchB;
    SeamFace* a = seamFaceOf(recA, scratchA);
    SeamFace* b = seamFaceOf(recB, scratchB);
    if (a == nullptr || b == nullptr) {
        return;
    }
    const double unit = gRoundUnitsPerInch;
    const segment3 segA(recA.point, recA.direction.scaled(recA.length));
    const segment3 segB(recB.point, recB.direction.scaled(recB.length));
    bool none = false;
    const segment3 overlap = segA.overlapWith(segB, none);
    const double overlapLength = overlap.getOffset().magnitude();
    // Edges that only touch at a corner, or share less than a twentieth of the unit, make no seam.
    if (none || overlapLength < 0.05 * unit) {
        return;
    }
    const int joinClass = classifySeam(*a, *b);
    if (joinClass == kNoJoin) {
        return;
    }
    if (!prepared) {
        // A seam is whole when the overlap falls short of neither edge by more than half a unit.
        // In those units, edges of 96 and 95.7 overlapping by 95.7 are joined as they are; edges
        // of 96 and 48 are not, since 95.5 exceeds 48. An edge already marked also waits, as it is
        // due to be split.
        if (!recA.isKept() && !recB.isKept() && recA.length - 0.5 * unit <= overlapLength &&
            recB.length - 0.5 * unit <= overlapLength) {
            applyJoin(*a, recA.vertex, *b, recB.vertex, joinClass, false);
            return;
        }
        // A partial seam: both edges, and the window's records along the
        // same stretch, wait for the second pass.
        recA.setKept(true);
        recB.setKept(true);
        mMarkedRecords = true;
        const segment3 unitA(recA.point, recA.direction);
        const segment3 unitB(recB.point, recB.direction);
        bool noPart = false;
        const segment3 part = unitA.overlapWith(unitB, noPart);
        const double partLength = part.getOffset().magnitude();
        for (const int32_t* k = window; k != nullptr && *k >= 0; ++k) {
            if (*k == i || *k == j) {
                continue;
            }
            AdjacentPointRecord& other = records[size_t(*k)];
            const segment3 unitOther(other.point, other.direction);
            bool noCover = false;
            const segment3 cover = unitOther.overlapWith(part, noCover);
            if (!noPart && !noCover && cover.getOffset().magnitude() > 0.8 * partLength) {
                other.setKept(true);
            }
        }
        return;
    }
    // Second pass: both edges are split along the seam and joined there.
    bool noneB = false;
    // Taken again from B's side, because splitFaceEdge needs the start and end in the direction of
    // the edge it splits.
    const segment3 overlapB = segB.overlapWith(segA, noneB);
    std::vector<AdjacentPointRecord> made;
    const int32_t edgeA = splitFaceEdge(i, overlap, made);
    const int32_t edgeB = noneB ? -1 : splitFaceEdge(j, overlapB, made);
    if (edgeA >= 0 && edgeB >= 0) {
        applyJoin(*a, edgeA, *b, edgeB, joinClass, false);
    }
    recA.setKept(false);
    recB.setKept(false);
    if (!made.empty()) {
        // Into the processed slots just before i, and the sweep goes back
        // to the lowest one written.
        const int32_t count = std::min<int32_t>(static_cast<int32_t>(made.size()), i);
        for (int32_t k = 0; k < count; ++k) {
            // The pieces were copied from marked records and still carry the mark.
            made[size_t(k)].setKept(false);
            records[size_t(i - count + k)] = made[size_t(k)];
        }
        if (count > 0) {
            setRestartIndex(i - count);
        }
    }
}

// Puts the seam's ends into the face as vertices where needed, turns the record into the span
// between them and adds the leftover pieces to newRecords. Answers the span's edge number, or -1
// when the record has no face. If edge 2 gets both points, the pieces are edges 2 and 4, the span
// is edge 3 and the former edge 3 becomes 5.
int32_t plan3DAdjacentVertEngine::splitFaceEdge(int32_t recordNumber, const segment3& segment,
                                                std::vector<AdjacentPointRecord>& newRecords)
{
    AdjacentPointRecord& record = records[size_t(recordNumber)];
    Face* face = faceOfRecord(record);
    if (face == nullptr) {
        return -1;
    }
    int32_t edge = record.vertex;
    const uint32_t result = face->insertEdgePoints(edge, segment.getStart(), segment.getEndPoint(ENDV), -1, false,
                                                   gRoundUnitsPerInch);
    // New vertices give the face its normal anew.
    if (SeamFace* entry = tableEntryOf(record)) {
        const Vector3& n = face->getNormal();
        entry->normal = Location3(n.dx, n.dy, n.dz);
    }
    // A vertex put in at the seam's start: the piece before it keeps edge
    // `edge`, and this record moves on to the span.
    if ((result & (1u << 3)) != 0) {
        AdjacentPointRecord piece = record;
        remakeRecord(piece, *face, edge);
        newRecords.push_back(piece);
        // The edges after the new vertex have moved up by one, so the waiting records of this face
        // must follow or they would name the wrong edge.
        shiftEdgeNumbers(recordNumber, record.index, record.id, edge);
        ++edge;
    }
    // One at the seam's end: the piece after it is edge + 1.
    if ((result & (1u << 4)) != 0) {
        AdjacentPointRecord piece = record;
        remakeRecord(piece, *face, edge + 1);
        newRecords.push_back(piece);
        shiftEdgeNumbers(recordNumber, record.index, record.id, edge + 1);
    }
    // Needed even when no vertex was added, since the record's start, direction and length must
    // match the face's present vertices.
    remakeRecord(record, *face, edge);
    return edge;
}

// Raises by one the edge numbers from `fromEdge` up in the records of one face, matched by list
// index and floor together because each floor numbers its own faces. Records before `first` are
// not touched.
void plan3DAdjacentVertEngine::shiftEdgeNumbers(int32_t first, int32_t faceIndex, int32_t floor, int32_t fromEdge)
{
    for (size_t k = size_t(std::max(first, 0)); k < records.size(); ++k) {
        AdjacentPointRecord& r = records[k];
        if (r.index == faceIndex && r.id == floor && r.vertex >= fromEdge) {
            ++r.vertex;
        }
    }
}

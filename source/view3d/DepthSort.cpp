// The depth sort: faces in painter's order, farthest first. A face is put out
// once no face it overlaps in depth lies behind it on the screen; a face that
// lies behind is moved ahead, and faces that hide each other in a cycle are
// split until an order exists.
#include "view3d/DepthSort.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "cad/SegmentsCross.h"
#include "edit/DebugStream.h"
#include "error/MessagingSystem.h"
#include "foundation/GeometryMath.h"
#include "host/TickCount.h"
#include "view3d/Face.h"
#include "view3d/viewScene.h"

// What one run of the sort made and gave up: pieces it made are deleted
// when the user cancels; faces it replaced are deleted when it ends.
struct DepthSortRun {
    // Every piece is entered here as soon as it is kept or given up, so a cancel can find them
    // all.
    std::vector<Face*> made;
    // Faces given up during the run. They are only queued, because the lists and local pointers of
    // the step in hand may still refer to them.
    std::vector<Face*> retired;
    // The faces the caller passed in; a cancel must leave these alive.
    std::unordered_set<Face*> input;

    void retire(Face* face)
    {
        if (face != nullptr) {
            retired.push_back(face);
        }
    }
    // Deletes each face of the list once, but never a face of the input the
    // caller gets back.
    static void deleteOnce(std::vector<Face*>& faces, const std::unordered_set<Face*>& keep)
    {
        // A face may be listed more than once; the set makes sure that it is deleted once.
        std::unordered_set<Face*> done;
        for (Face* face : faces) {
            if (face != nullptr && keep.count(face) == 0 && done.insert(face).second) {
                delete face;
            }
        }
        faces.clear();
    }
};

namespace {

// Faces the sort has moved ahead come before all others whatever their depth; the rest follow by
// rising minimum z, farthest first.
bool depthOrderLess(const Face* a, const Face* b)
{
    const bool movedA = a->hasFlag(Face::kMovedBySort);
    const bool movedB = b->hasFlag(Face::kMovedBySort);
    if (movedA != movedB) {
        return movedA;
    }
    return a->getProjectedMinZ() < b->getProjectedMinZ();
}

void sortDepthOrder(std::deque<Face*>& work, size_t count)
{
    // Only the leading entries are sorted, with the count held to the list's size. The sort is
    // stable, so faces of equal depth keep their order.
    std::stable_sort(work.begin(), work.begin() + long(std::min(count, work.size())), depthOrderLess);
}

// The projected boxes overlap with some area (touching is apart).
bool screenBoxesOverlap(const Face& s, const Face& q)
{
    return !(s.getProjectedMinX() >= q.getProjectedMaxX() || s.getProjectedMaxX() <= q.getProjectedMinX() ||
             s.getProjectedMinY() >= q.getProjectedMaxY() || s.getProjectedMaxY() <= q.getProjectedMinY());
}

double projectedNz(const Face& face)
{
    // The callers use only the sign, which tells which way the projected face is turned.
    return face.mProjectedPlane[2];
}

Location2 screenPoint(const Location3& p)
{
    return {p.x, p.y};
}

// Tries vertices, then edge midpoints, then edge crossings, and stops at the first hit. The last
// test is needed for shapes that cross with no such point inside: a bar over x 0 to 10, y 4 to 6
// and one over x 1 to 2, y 0 to 20 meet only in their edges.
bool projectedPolygonsOverlap(const Face& s, const Face& q)
{
    const std::vector<Location3>& ps = s.getProjected();
    const std::vector<Location3>& pq = q.getProjected();
    for (const Location3& v : ps) {
        if (q.containsProjectedPoint(screenPoint(v))) {
            return true;
        }
    }
    for (const Location3& v : pq) {
        if (s.containsProjectedPoint(screenPoint(v))) {
            return true;
        }
    }
    auto midpointsInside = [](const std::vector<Location3>& edges, const Face& other) {
        const size_t n = edges.size();
        for (size_t i = 0; i < n; ++i) {
            const Location3& a = edges[i];
            const Location3& b = edges[(i + 1) % n];
            if (other.containsProjectedPoint(Location2((a.x + b.x) / 2.0, (a.y + b.y) / 2.0))) {
                return true;
            }
        }
        return false;
    };
    if (midpointsInside(ps, q) || midpointsInside(pq, s)) {
        return true;
    }
    const size_t ns = ps.size();
    const size_t nq = pq.size();
    for (size_t i = 0; i < ns; ++i) {
        for (size_t j = 0; j < nq; ++j) {
            if (segmentsCross(screenPoint(ps[i]), screenPoint(ps[(i + 1) % ns]), screenPoint(pq[j]),
                              screenPoint(pq[(j + 1) % nq]))) {
                return true;
            }
        }
    }
    return false;
}

// The triangle through a and b whose plane holds the face's normal: a
// cutting face through the line a-b across the face.
Face* makeCutterThrough(const Face& face, const Location3& a, const Location3& b, viewScene& scene)
{
    const Vector3& n = face.getNormal();
    // At least one unit, so that close points do not make the triangle a needle.
    const double reach = std::max(1.0, a.distanceTo(b));
    // The caller owns the cutter and deletes it after the split; the work list never holds it.
    auto* cutter = new Face(3);
    cutter->getVertices()[0] = a;
    cutter->getVertices()[1] = b;
    cutter->getVertices()[2] = a + Location3(n.dx, n.dy, n.dz).scaled(reach);
    cutter->updateBounds();
    // Coinciding points give no plane. Written as a negation, the test rejects a length that is
    // not a number as well.
    if (!(cutter->getNormal().length > 0.0)) {
        delete cutter;
        return nullptr;
    }
    cutter->projectParallel(*scene.getConv3DMutable(), scene.projectionTransform());
    return cutter;
}

double edgeLength(const Face& face, int32_t e)
{
    const int32_t n = face.getVertexCount();
    return face.getVertices()[size_t(e)].distanceTo(face.getVertices()[size_t((e + 1) % n)]);
}

Location3 edgeUnit(const Face& face, int32_t e)
{
    const int32_t n = face.getVertexCount();
    return face.getVertices()[size_t((e + 1) % n)].difference(face.getVertices()[size_t(e)]).normalized();
}

void writeProgress(size_t left, size_t sorted)
{
    debugstream out;
    out << "Faces left to sort " << left << "; Faces sorted " << sorted << std::endl;
}

// The pieces of a split that meet the rectangle; the others are given up
// (to the run, which deletes them at its end, or at once without one).
std::vector<Face*> piecesInRect(DepthSortRun* run, Face* first, Face* second, const double rect[4])
{
    std::vector<Face*> survivors;
    for (Face* piece : {first, second}) {
        if (run != nullptr) {
            run->made.push_back(piece);
        }
        if (piece->overlapsRect(rect, 0.0)) {
            survivors.push_back(piece);
        } else if (run != nullptr) {
            // The piece is already in the made list, so deleting it here would leave a dangling
            // pointer there for a cancel to delete again.
            run->retire(piece);
        } else {
            delete piece;
        }
    }
    return survivors;
}

// Pushes the pieces on the front of the work list and puts the leading
// entries back in depth order, as far as the deepest piece (or the other
// face, when given and further) belongs.
void pushPiecesInDepthOrder(std::deque<Face*>& work, const std::vector<Face*>& pieces, const Face* other)
{
    const Face* deepest = nullptr;
    for (Face* piece : pieces) {
        // A marked piece would sort ahead of everything; cleared, it takes its place by depth and
        // may be moved once itself.
        piece->setFlag(Face::kMovedBySort, 0);
        if (deepest == nullptr || piece->getProjectedMinZ() > deepest->getProjectedMinZ()) {
            deepest = piece;
        }
    }
    // Positions are taken before the pieces go in, so the sorted range is widened by their number:
    // position 3 and two pieces sort the first five entries. Without pieces or another face the
    // count is zero and nothing moves.
    size_t upTo = deepest != nullptr ? depthInsertPosition(*deepest, work) : 0;
    if (other != nullptr) {
        upTo = std::max(upTo, depthInsertPosition(*other, work));
    }
    for (Face* piece : pieces) {
        work.push_front(piece);
    }
    sortDepthOrder(work, upTo + pieces.size());
}

} // namespace

// Pieces name their source in mObjectNumber, whole faces in mListIndex, so two pieces of one face
// match each other and the face itself: list index 12 and a piece with object number 12 on the
// same floor are the same source. A negative number matches nothing but the very same object.
bool isSameSourceFace(const Face& a, const Face& b)
{
    if (&a == &b) {
        return true;
    }
    auto source = [](const Face& f) {
        return f.hasFlag(Face::kViewPiece) || f.hasFlag(Face::kCutPiece) ? f.mObjectNumber : f.mListIndex;
    };
    const int32_t sa = source(a);
    return sa >= 0 && sa == source(b) && a.mFloor == b.mFloor;
}

// Goes from cheap tests to costly ones, and each can only rule the pair out; true means that none
// did. b holds the result for s against q and c the one for q against s. The caller uses them to
// choose between moving and splitting, but they are mere zeros when the screen boxes are apart.
bool mayObscure(const Face& s, const Face& q, const viewScene& view, int& b, int& c)
{
    b = 0;
    c = 0;
    if (!screenBoxesOverlap(s, q)) {
        return false;
    }
    int side = 0;
    b = view.classifyFace(s, const_cast<Face*>(&q), side);
    c = view.classifyFace(q, const_cast<Face*>(&s), side);
    if (b == 3 || c == 3) {
        return false;
    }
    const double qz = projectedNz(q);
    const double sz = projectedNz(s);
    // The same side result means the opposite order once the face is turned the other way, so it
    // is read together with the sign of z. With qz = 0.5 a b of 1 rules the pair out; with qz =
    // -0.5 it does not, but a b of 0 does.
    if ((qz >= 0.0 && b == 1) || (qz <= 0.0 && b == 0)) {
        return false;
    }
    if ((sz >= 0.0 && c == 0) || (sz <= 0.0 && c == 1)) {
        return false;
    }
    return projectedPolygonsOverlap(s, q);
}

// Takes charge of both pieces: on any code but 0 they are deleted and the caller's pointers set to
// null. The first failing check gives the code: 2 for a piece without area or no different from
// the source, 3 for a changed normal, 4 for more than 10 vertices. Both pointers must be set on
// entry.
int acceptSplitPair(const Face& source, Face*& a, Face*& b, bool limitVertices, bool requireSameNormal)
{
    int code = 0;
    if (!a->hasArea() || !b->hasArea() || !a->differsFrom(source) || !b->differsFrom(source)) {
        code = 2;
    } else if (requireSameNormal && (a->normalDiffers(source) || b->normalDiffers(source))) {
        code = 3;
    } else if (limitVertices && (a->getVertexCount() > 10 || b->getVertexCount() > 10)) {
        code = 4;
    }
    if (code != 0) {
        delete a;
        delete b;
        a = nullptr;
        b = nullptr;
    }
    return code;
}

// The index of the first unmarked face that starts nearer than the given one, or the list's size
// when there is none. Marked faces are skipped because they stand at the front regardless of depth
// and say nothing about the order.
size_t depthInsertPosition(const Face& face, const std::deque<Face*>& work)
{
    for (size_t i = 0; i < work.size(); ++i) {
        if (!work[i]->hasFlag(Face::kMovedBySort) && work[i]->getProjectedMinZ() > face.getProjectedMinZ()) {
            return i;
        }
    }
    return work.size();
}

// Answers 0 when the face was replaced by its pieces, 1 when the cutter's plane does not split it,
// 2 to 4 from acceptSplitPair, and 5 or 6 when the face or the cutter is not flat enough. On any
// code but 0 the work list is as it was. The face may also be one already taken out of the list.
int viewScene::splitAndReinsert(Face* face, Face* cutter, uint32_t options, const double rect[4],
                                std::deque<Face*>& work)
{
    if ((options & kSplitCheckPlanarity) != 0) {
        if (face->getPlanarSpread() > kDepthSortPlanarityLimit) {
            return 5;
        }
        if (cutter->getPlanarSpread() > kDepthSortPlanarityLimit) {
            return 6;
        }
    }
    Face* piece1 = nullptr;
    Face* piece2 = nullptr;
    if (!splitFaceByPlane(face, resolveFace(cutter), (options & kSplitPartnerCut) != 0 ? 1 : 0, &piece1, &piece2,
                          1)) {
        return 1;
    }
    // The split has to yield new objects: a rejected pair is deleted, and a piece that was the
    // face itself would take the face with it.
    if (piece1 == face) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "newFace1 != P");
    }
    if (piece2 == face) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "newFace2 != P");
    }
    const int code = acceptSplitPair(*face, piece1, piece2, true, (options & kSplitCheckNormal) != 0);
    if (code != 0) {
        return code;
    }
    std::vector<Face*> survivors = piecesInRect(mSortRun, piece1, piece2, rect);
    // The first surviving piece takes the face's slot and the others are pushed on the front. A
    // face in hand is not in the list, so then all its pieces are pushed.
    const auto place = std::find(work.begin(), work.end(), face);
    if (place != work.end()) {
        if (survivors.empty()) {
            work.erase(place);
        } else {
            *place = survivors.front();
            survivors.erase(survivors.begin());
        }
    }
    // Only a face that is itself a cut piece is given up; any other still belongs to someone
    // outside the sort. During a run the deletion waits for the end, since the caller still holds
    // the pointer.
    if (face->hasFlag(Face::kCutPiece)) {
        if (mSortRun != nullptr) {
            mSortRun->retire(face);
        } else {
            delete face;
        }
    }
    pushPiecesInDepthOrder(work, survivors, nullptr);
    return 0;
}

// Cuts a face between two of its corners, which needs at least four of them. False means that no
// usable diagonal was found or that the split was refused.
bool viewScene::cutAlongDiagonal(Face* face, bool inList, const double rect[4], std::deque<Face*>& work)
{
    const int32_t n = face->getVertexCount();
    if (n <= 3) {
        return false;
    }
    int32_t longest = 0;
    for (int32_t e = 1; e < n; ++e) {
        if (edgeLength(*face, e) > edgeLength(*face, longest)) {
            longest = e;
        }
    }
    const Location3 longestUnit = edgeUnit(*face, longest);
    int32_t found = -1;
    // Starts two edges after the longest one, as the edge right after it shares a corner and would
    // give no diagonal. Very short edges and edges running the same way as the longest are passed
    // over.
    for (int32_t k = 2; k < n; ++k) {
        const int32_t e = (longest + k) % n;
        if (edgeLength(*face, e) > kDepthSortEdgeLengthTolerance &&
            !nearlyEqual(edgeUnit(*face, e).dot(longestUnit), 1.0, 10000000.0)) {
            found = e;
            break;
        }
    }
    if (found < 0) {
        return false;
    }
    // The diagonal joins the two edges; when the found edge ends where the
    // longest one starts, it starts at the longest edge's end instead.
    const std::vector<Location3>& v = face->getVertices();
    // In a quad with longest edge 0, found edge 2 gives the diagonal from corner 0 to corner 2.
    // Found edge 3 would give corners 0 and 3, which is an edge already, so the cut runs from
    // corner 1 to corner 3.
    const int32_t from = found == (longest + n - 1) % n ? (longest + 1) % n : longest;
    Face* cutter = makeCutterThrough(*face, v[size_t(from)], v[size_t(found)], *this);
    if (cutter == nullptr) {
        return false;
    }
    (void)inList;
    // No options: the face may be here just because it is not flat, so neither flatness nor an
    // unchanged normal is asked for.
    const int code = splitAndReinsert(face, cutter, 0, rect, work);
    delete cutter;
    return code == 0;
}

// True means that s was not halved and is still whole, not that the step succeeded. What happened
// to q is not reported.
bool viewScene::halveBoth(Face* s, Face* q, const double rect[4], std::deque<Face*>& work)
{
    auto halvingCutter = [&](const Face& face) -> Face* {
        const int32_t n = face.getVertexCount();
        if (n < 3) {
            return nullptr;
        }
        int32_t first = -1;
        int32_t second = -1;
        // Finds the two longest edges in one pass: for lengths 4, 9, 7 the first becomes edge 1
        // and the second drops to edge 0, then edge 2 replaces it. With three or more edges both
        // are set.
        for (int32_t e = 0; e < n; ++e) {
            const double length = edgeLength(face, e);
            if (first < 0 || length > edgeLength(face, first)) {
                second = first;
                first = e;
            } else if (second < 0 || length > edgeLength(face, second)) {
                second = e;
            }
        }
        // Both edges must exceed the limit, otherwise repeated halving could go on into ever
        // smaller pieces.
        if (edgeLength(face, first) <= kDepthSortCutterLengthLimit ||
            edgeLength(face, second) <= kDepthSortCutterLengthLimit) {
            return nullptr;
        }
        const std::vector<Location3>& v = face.getVertices();
        auto midpoint = [&](int32_t e) { return (v[size_t(e)] + v[size_t((e + 1) % n)]).scaled(0.5); };
        return makeCutterThrough(face, midpoint(first), midpoint(second), *this);
    };
    bool sHalved = false;
    if (Face* cutter = halvingCutter(*s)) {
        sHalved = splitAndReinsert(s, cutter, kSplitCheckNormal, rect, work) == 0;
        delete cutter;
    }
    // Tried whether or not s was halved, so q may be in pieces even when the answer is true.
    if (Face* cutter = halvingCutter(*q)) {
        splitAndReinsert(q, cutter, kSplitCheckNormal, rect, work);
        delete cutter;
    }
    return !sHalved;
}

// Takes the first face in hand and compares it with those that may conflict, then either puts it
// out or changes the work list and starts over with the new front. The list ends up in one of
// three ways: replaced by the sorted faces, left as given on a cancel, or filled with the unsorted
// remainder when the exception hands over to the BSP ordering. Null entries are dropped from the
// sorted result.
void viewScene::depthSort(std::vector<Face*>& list, const double rect[4])
{
    DepthSortRun run;
    std::deque<Face*> work;
    for (Face* face : list) {
        if (face != nullptr) {
            work.push_back(face);
            run.input.insert(face);
            face->setFlag(Face::kMovedBySort, 0);
        }
    }
    sortDepthOrder(work, work.size());
    mSortRun = &run;
    // The run is a local object, so the scene's pointer to it must be cleared on every way out,
    // including the exception.
    struct RunScope {
        viewScene& scene;
        ~RunScope() { scene.mSortRun = nullptr; }
    } scope{*this};

    std::vector<Face*> output;
    uint32_t lastReport = host::getTickCount();
    uint32_t lastPoll = lastReport;
    size_t countAtReport = 0;
    int stalls = 0;
    auto clearMarks = [](auto& faces) {
        for (Face* face : faces) {
            if (face != nullptr) {
                face->setFlag(Face::kMovedBySort, 0);
            }
        }
    };

    while (!work.empty()) {
        Face* s = work.front();
        work.pop_front();
        const uint32_t now = host::getTickCount();
        // The second condition catches the tick counter starting again from zero.
        if (int32_t(now - lastReport) > kDepthSortReportInterval || now < lastReport) {
            lastReport = now;
            writeProgress(work.size() + 1, output.size());
            if (int32_t(now - lastPoll) > kDepthSortReportInterval || now < lastPoll) {
                lastPoll = now;
                if (isCancelRequested()) {
                    // The list stays as it was given; the pieces made go.
                    mCancelled = true;
                    clearMarks(list);
                    // Retired faces need no pass of their own: those made here are in this list,
                    // and those from the input are still in the caller's list and must live.
                    DepthSortRun::deleteOnce(run.made, run.input);
                    return;
                }
            }
            if (output.size() == countAtReport) {
                // Counts reports in a row without a newly sorted face; the fourth one gives up.
                if (++stalls > 3) {
                    // The faces sorted so far, the face in hand and the work
                    // list (pieces included) go to the BSP ordering.
                    list.assign(output.begin(), output.end());
                    list.push_back(s);
                    list.insert(list.end(), work.begin(), work.end());
                    clearMarks(list);
                    // Nothing is held back here: a retired input face has been replaced by its
                    // pieces and is no longer in the list handed on.
                    DepthSortRun::deleteOnce(run.retired, {});
                    throw SwitchToBSPException();
                }
            } else {
                stalls = 0;
            }
            countAtReport = output.size();
        }

        // The candidates are the faces ahead in the work list up to the first
        // one that is neither marked nor reaches into this face's depth range.
        // The list changes only where the scan stops, so it is read once.
        const double sMaxZ = s->getProjectedMaxZ();
        // Relies on the unmarked faces being in depth order: with sMaxZ = 8 and faces starting at
        // 3, 7 and 9, the scan ends at 9, since all after it start nearer still.
        auto isCandidate = [sMaxZ](const Face* q) {
            return q->hasFlag(Face::kMovedBySort) || q->getProjectedMinZ() < sMaxZ;
        };
        bool stopped = false;
        for (size_t i = 0; i < work.size() && !stopped && isCandidate(work[i]); ++i) {
            Face* q = work[i];
            // Faces apart on the screen are passed over first: the cheapest
            // test, and most candidates fail it.
            if (!screenBoxesOverlap(*s, *q) || isSameSourceFace(*s, *q)) {
                continue;
            }
            int b = 0;
            int c = 0;
            if (!mayObscure(*s, *q, *this, b, c)) {
                continue;
            }
            const double sz = projectedNz(*s);
            const double qz = projectedNz(*q);
            // Where one of the planes shows that q can go first, q moves to the front with s right
            // behind it. The mark allows this once per face, so two faces cannot keep swapping
            // places; a marked face that conflicts again is split instead.
            if (!q->hasFlag(Face::kMovedBySort) &&
                ((sz >= 0.0 && c == 1) || (sz <= 0.0 && c == 0) || (qz >= 0.0 && b == 0) || (qz <= 0.0 && b == 1))) {
                work.erase(work.begin() + long(i));
                work.push_front(s);
                work.push_front(q);
                q->setFlag(Face::kMovedBySort, 1);
                stopped = true;
                break;
            }
            // A cycle, or planes that cut each other: split one of the two.
            const bool splitQ = c == 2 && b != 2;
            // q is split only when it crosses the plane of s while s does not cross its own; in
            // all other cases s is.
            Face* toSplit = splitQ ? q : s;
            Face* cutter = splitQ ? s : q;
            // s was taken off the list, so it is put into q's slot before q's pieces are pushed
            // and would otherwise be lost. When the split fails, q gets the slot back below.
            if (splitQ) {
                work[i] = s;
            }
            int code = 0;
            Face* piece1 = nullptr;
            Face* piece2 = nullptr;
            // The codes are those of splitAndReinsert, so the choice further down can tell which
            // of the two faces is not flat.
            if (toSplit->getPlanarSpread() > kDepthSortPlanarityLimit) {
                code = 5;
            } else if (cutter->getPlanarSpread() > kDepthSortPlanarityLimit) {
                code = 6;
            } else if (!splitFaceByPlane(toSplit, resolveFace(cutter), 1, &piece1, &piece2, 1)) {
                code = 1;
            } else {
                if (piece1 == toSplit) {
                    getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "newFace1 != P");
                }
                if (piece2 == toSplit) {
                    getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "newFace2 != P");
                }
                code = acceptSplitPair(*toSplit, piece1, piece2, true, true);
            }
            if (code == 0) {
                const std::vector<Face*> survivors = piecesInRect(&run, piece1, piece2, rect);
                // A replaced face that is not a cut piece is left to its owner; it only drops out
                // of the order.
                if (toSplit->hasFlag(Face::kCutPiece)) {
                    run.retire(toSplit);
                }
                // When q was split, s is back in the list and is passed along so that the sorted
                // range reaches as far as its depth.
                pushPiecesInDepthOrder(work, survivors, splitQ ? s : nullptr);
                stopped = true;
                break;
            }
            if (splitQ) {
                work[i] = q;
            }
            // The split gave nothing usable, so this pair is left as it stands and s goes on to
            // the next candidate.
            if (code == 2) {
                continue;
            }
            // Code 1 goes straight to halving. Otherwise a diagonal cut is tried on the face that
            // is not flat, or on s for a changed normal or too many vertices.
            if (code != 1) {
                Face* diagonal = code == 5 ? toSplit : code == 6 ? cutter : s;
                const bool inList = diagonal != s;
                if (cutAlongDiagonal(diagonal, inList, rect, work)) {
                    // If the other face was cut, s is still in hand and must go back to the front;
                    // if s was cut, its pieces are already in the list.
                    if (inList) {
                        work.push_front(s);
                    }
                    stopped = true;
                    break;
                }
            }
            // False means that pieces of s have taken its place, so s itself must not be put out.
            if (!halveBoth(s, q, rect, work)) {
                stopped = true;
                break;
            }
            // Nothing could divide s, so it is put out whole although the conflict remains; this
            // keeps the loop moving.
            output.push_back(s);
            stopped = true;
            break;
        }
        // The scan ended without changing the list, so nothing left has to come before s.
        if (!stopped) {
            output.push_back(s);
        }
    }
    // The marks are cleared before the retired faces are deleted, and the list holds none of
    // those, as each was replaced by its pieces.
    list.assign(output.begin(), output.end());
    clearMarks(list);
    DepthSortRun::deleteOnce(run.retired, {});
}

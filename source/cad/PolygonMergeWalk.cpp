/*
 * Unites, intersects and subtracts polylines with holes and tidies the resulting lists.
 * mergeByCrossingWalk is the core: it finds the crossings, has loops traced from them, and then
 * settles by containment the loops that nothing crosses. subtractPolyLine, unitePolyLineList and
 * intersectAndSubtractLists ask usesOldPolylineBooleans whether to work pair by pair through
 * mergePolyLines or to hand over to other operations. Kind 0 is the union, 1 the intersection and
 * 2 the difference; a positive area marks an outline, a negative one a hole. Raw pointers left in
 * a result list are the caller's to delete.
 */
#include "cad/PolygonMergeWalk.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "cad/Line.h"
#include "cad/PolygonMerge.h"
#include "cad/PolylineCrossings.h"
#include "cad/polyLine.h"
#include "cad/polyLineValidate.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "roof/polylineGaps.h"
#include "shell/PrefMgr.h"

namespace {

constexpr long long kErrorNotClosed = 314007265;
constexpr long long kErrorResultsNotEmpty = 314007266;
constexpr long long kErrorOddCrossings = 314000891;
constexpr long long kErrorUnionPieces = 314002883;
constexpr long long kErrorUnionNothing = 314010017;
constexpr int32_t kPrefOldPolylineBooleans = 178;

// A failed check is reported, and the debugger entered if the messaging system asks for it, but
// control then goes on. Callers must test the condition again wherever the next step depends on
// it.
void mergeCheck(bool holds, int line, const char* condition)
{
    if (!holds && getMessagingSystem().assertionFailed("mergePoly", line, -1, condition)) {
        ::host::breakIntoDebugger();
    }
}

// Areas are signed, so holes running against their outline are subtracted: an outline of 100 with
// a hole of -20 gives 80.
double netArea(const polyLine& polyline)
{
    double sum = 0.0;
    for (const polyLine* loop = &polyline; loop != nullptr; loop = loop->getNextLoop()) {
        sum += loop->getArea();
    }
    return sum;
}

// An outline (no holes) of the first polyline's class holding the edges of
// another polyline.
polyLineS* outlineCopyAs(const polyLineS& classOf, const polyLine& source)
{
    // The copy is made in the class of classOf, so that results match the first polyline. If that
    // yields no polyLineS, a plain one is built from the source instead. The caller owns the
    // outline either way.
    polyLine* copy = classOf.copyAsClassOf(source);
    auto* outline = dynamic_cast<polyLineS*>(copy);
    if (outline == nullptr) {
        delete copy;
        polyLineS plain(source);
        return new polyLineS(plain, false, true);
    }
    outline->deleteContainedChain();
    return outline;
}

// The holes of a polyline, in chain order.
std::vector<polyLine*> mergeHolesOf(const polyLine& polyline)
{
    // The list is a snapshot of the chain, so a caller may delete or detach holes while going
    // through it.
    std::vector<polyLine*> holes;
    for (polyLine* loop = polyline.getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        holes.push_back(loop);
    }
    return holes;
}

bool anyHoleContains(const polyLine& polyline, const polyLine& other)
{
    for (const polyLine* hole : mergeHolesOf(polyline)) {
        if (containsPolyLine(*hole, other, true)) {
            return true;
        }
    }
    return false;
}

// Takes over the hole in every case: it either goes into the result's chain or is deleted here, so
// the caller must not touch it afterwards.
void attachHole(polyLine* result, polyLineS* hole)
{
    auto* outline = dynamic_cast<polyLineS*>(result);
    if (outline == nullptr || !outline->addContained(hole, true)) {
        delete hole;
    }
}

} // namespace

namespace {
TracedLoopsHook& tracedLoopsHook()
{
    // One hook serves the whole program; it is created empty on the first call.
    static TracedLoopsHook hook;
    return hook;
}
} // namespace

// The previous hook is handed back so that a caller can put it in place again when done.
TracedLoopsHook setTracedLoopsHook(TracedLoopsHook hook)
{
    TracedLoopsHook previous = std::move(tracedLoopsHook());
    tracedLoopsHook() = std::move(hook);
    return previous;
}

bool usesOldPolylineBooleans() { return getPrefMgr().getFlag(kPrefOldPolylineBooleans); }

// One sample point and a comparison of areas decide the answer. That settles containment only for
// outlines that do not cross, which is why mergeByCrossingWalk also consults its set of crossed
// loops.
bool containsPolyLine(const polyLine& self, const polyLine& other, bool ignoreOrientation)
{
    const std::vector<Line*> edges = other.getEdges();
    if (edges.empty()) {
        return false;
    }
    Location2 test = edges.front()->getEndPoint(STARTV);
    if (edges.size() == 2) {
        const Location2 a = edges[0]->getPosition();
        const Location2 b = edges[1]->getPosition();
        test = Location2((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
    }
    if (!other.isInside(test)) {
        // The middle of the first edge, moved 0.1 to the inside.
        const Line& edge = *edges.front();
        const Location2 middle = edge.pointAtDistance2(edge.getLength() / 2.0, STARTV);
        const Vector2 d = edge.getDirection(STARTV);
        // Outlines run clockwise (positive area): their inside is to the right.
        const double side = other.getArea() >= 0.0 ? -1.0 : 1.0;
        // For a clockwise edge running in direction (1, 0) side is -1, and the point moves by (0,
        // -0.1), to the right of the edge.
        test = Location2(middle.x - side * d.dy * 0.1, middle.y + side * d.dx * 0.1);
    }
    const double selfArea = self.getArea();
    const double otherArea = other.getArea();
    // Equal areas pass, so two outlines of the same size and place can each contain the other; the
    // order in which a caller asks then matters.
    if (!self.isInside(test) || std::fabs(otherArea) > std::fabs(selfArea)) {
        return false;
    }
    // Unless orientation is ignored, both must run the same way, so an outline does not count as
    // holding a hole.
    return ignoreOrientation || (selfArea >= 0.0) == (otherArea >= 0.0);
}

// True means the polyline is gone, either deleted here or null from the start, and the pointer
// must not be used again. The polyline itself is measured by its signed area, so with a minimum of
// 0 one of area -5 is deleted; its holes are measured by magnitude.
bool dropIfSmall(polyLine* polyline, double minimumArea)
{
    if (polyline == nullptr) {
        return true;
    }
    if (polyline->getArea() <= minimumArea) {
        delete polyline;
        return true;
    }
    if (auto* outline = dynamic_cast<polyLineS*>(polyline)) {
        for (polyLine* hole : mergeHolesOf(*outline)) {
            if (std::fabs(hole->getArea()) <= minimumArea) {
                outline->deleteLoop(static_cast<polyLineS*>(hole));
            }
        }
    }
    return false;
}

// The answer is true when the results were replaced, not when they passed. What remains of first
// cannot be smaller than first less second, so results below half of that are taken as failed and
// give way to one copy of first. With areas 100 and 20 and no holes the limit is 40: a total of 30
// is replaced, 50 stays. An empty list is left alone, since second may cover first entirely.
bool isPlausibleDifference(const polyLine& first, const polyLine& second, std::vector<polyLine*>& results)
{
    if (results.empty()) {
        return false;
    }
    double outlines = 0.0;
    double net = 0.0;
    for (const polyLine* result : results) {
        outlines += result->getArea();
        net += netArea(*result);
    }
    if (!(2.0 * outlines < first.getArea() - second.getArea())) {
        return false;
    }
    // Both tests must fall short, the outlines alone and the areas net of holes, before anything
    // is replaced.
    if (!(2.0 * net < netArea(first) - netArea(second))) {
        return false;
    }
    for (polyLine* result : results) {
        delete result;
    }
    results.assign(1, copyPolyLineOf(&first));
    return true;
}

void mergeByCrossingWalk(polyLine* first, polyLine* second, std::vector<polyLine*>& results, int16_t kind)
{
    if (first == nullptr || second == nullptr) {
        return;
    }
    // The walk takes a difference as what lies inside the first and outside
    // the second, so the second must run against the first. Callers hand
    // the second as it is, running with the first: it is walked turned round
    // and without its holes, and what of the first lies in those holes is
    // added afterwards.
    if (kind == 2 && first->getArea() >= 0.0 && second->getArea() >= 0.0) {
        // The recursion goes one level deep: the turned copy has a negative area, so the inner
        // call passes this branch by. Working on a copy also leaves the caller's second as it was.
        std::unique_ptr<polyLineS> turned(copyPolyLineOf(second));
        if (turned == nullptr) {
            return;
        }
        turned->deleteContainedChain();
        turned->reverse();
        // Entries already in the list keep their places; only those added from here on are sorted.
        const auto firstResult = long(results.size());
        mergeByCrossingWalk(first, turned.get(), results, 2);
        for (const polyLine* hole : mergeHolesOf(*second)) {
            std::unique_ptr<polyLineS> inside(copyPolyLineOf(hole));
            if (inside == nullptr) {
                continue;
            }
            // A hole runs against its outline, so it is turned to run like first before the two
            // are intersected.
            inside->reverse();
            // The pieces get a list of their own, because a walk reports a result list that is not
            // empty when it begins.
            std::vector<polyLine*> pieces;
            mergeByCrossingWalk(inside.get(), first, pieces, 1);
            results.insert(results.end(), pieces.begin(), pieces.end());
        }
        std::stable_sort(results.begin() + firstResult, results.end(),
                         [](const polyLine* a, const polyLine* b) { return a->getArea() > b->getArea(); });
        return;
    }
    std::vector<mergePoint> crossings;
    findLoopCrossings(*first, *second, crossings);
    if (!first->isClosed() || !second->isClosed()) {
        reportInternalError("mergePoly", 628, kErrorNotClosed);
    }
    // Open inputs and a list already in use are reported, but the work goes on; firstResult then
    // separates the new results from the old.
    if (!results.empty()) {
        reportInternalError("mergePoly", 630, kErrorResultsNotEmpty);
    }
    if (crossings.size() % 2 != 0) {
        // Reported, and still walked: the loops that close are kept.
        reportInternalError("mergePoly", 636, kErrorOddCrossings);
    }
    // Holds the loops, outlines and holes alike, that have at least one crossing. The traced loops
    // account for these; the rest go into the result whole or not at all, as the containment tests
    // below decide.
    std::set<const polyLine*> crossed;
    for (const mergePoint& crossing : crossings) {
        mergeCheck(crossing.plin[0] != nullptr, __LINE__, "mergeP[ii].plin[0] != NULL");
        mergeCheck(crossing.plin[1] != nullptr, __LINE__, "mergeP[ii].plin[1] != NULL");
        for (const Line* edge : crossing.plin) {
            if (edge != nullptr) {
                crossed.insert(edge->getOwnerPolyLine());
            }
        }
    }
    auto* firstS = dynamic_cast<polyLineS*>(first);
    mergeCheck(firstS != nullptr, __LINE__, "dynamic_cast<polyLineS*>(polylinethis)");
    // Only first has to be a polyLineS, since it is the template for the traced loops and for the
    // copies of uncrossed ones.
    if (firstS == nullptr) {
        return;
    }
    const size_t firstResult = results.size();
    bool traced = false;
    if (!crossings.empty()) {
        std::vector<polyLineS*> outlines;
        std::vector<polyLineS*> holes;
        traceMergedOutlines(*firstS, crossings, false, kind, outlines, holes, true);
        // The hook is given the outlines before holes are attached to them and before gaps are
        // joined.
        if (tracedLoopsHook()) {
            tracedLoopsHook()(kind, outlines);
        }
        traced = !outlines.empty() || !holes.empty();
        // Holes alone can come out when second crosses a hole of first but not its outline. One of
        // them then stands in as the first result, and the candidate step below can hang it in a
        // copy of the whole outline.
        if (outlines.empty() && !holes.empty()) {
            outlines.push_back(holes.back());
            holes.pop_back();
        }
        for (polyLineS* hole : holes) {
            // A single outline takes the holes without a test. With several, a hole goes to the
            // first that contains it, which is the largest such one because outlines come sorted;
            // a hole that none contains is deleted.
            if (outlines.size() == 1) {
                attachHole(outlines.front(), hole);
                continue;
            }
            const auto holder = std::find_if(outlines.begin(), outlines.end(),
                                             [&](const polyLineS* o) { return containsPolyLine(*o, *hole, true); });
            if (holder != outlines.end()) {
                attachHole(*holder, hole);
            } else {
                delete hole;
            }
        }
        for (polyLineS* outline : outlines) {
            joinEdgeGaps(*outline);
            results.push_back(outline);
        }
        // The pieces are reported but stay in the results, so the caller decides what to do with
        // them.
        if (kind == 0 && outlines.size() > 1) {
            reportInternalError("mergePoly", 655, kErrorUnionPieces);
        }
        if (kind == 0 && !traced) {
            reportInternalError("mergePoly", 254, kErrorUnionNothing);
        }
    }

    // The outline when one input holds the other, or when nothing crossed.
    const polyLine* candidate = nullptr;
    bool decided = true;
    // If one input holds the other, the union is the outer outline and the intersection the inner
    // one. A difference starts from first wherever second lies.
    if (kind == 2) {
        candidate = first;
    } else if (containsPolyLine(*second, *first, false) && !anyHoleContains(*second, *first)) {
        candidate = kind == 0 ? second : first;
    } else if (containsPolyLine(*first, *second, false) && !anyHoleContains(*first, *second)) {
        candidate = kind == 0 ? first : second;
    } else if (!(crossed.count(first) != 0 && results.size() > firstResult)) {
        // Neither input holds the other, so traced loops count only if first's own outline was
        // crossed. Otherwise nothing is returned, which also means that two separate outlines have
        // no union here.
        for (size_t i = firstResult; i < results.size(); ++i) {
            delete results[i];
        }
        results.resize(firstResult);
        decided = false;
    }
    if (!decided) {
        return;
    }
    // A crossed candidate is already represented by the traced loops, so only an untouched one is
    // copied whole.
    if (candidate != nullptr && crossed.count(candidate) == 0) {
        const polyLine& other = candidate == first ? *second : *first;
        // Nothing remains of a difference when second holds first, nor of an intersection when the
        // inner outline lies in a hole of the other. A union has no such case.
        const bool insideOthersHole = kind == 2 ? containsPolyLine(*second, *candidate, true)
                                                : (kind == 1 && anyHoleContains(other, *candidate));
        if (!insideOthersHole) {
            polyLineS* copy = outlineCopyAs(*firstS, *candidate);
            if (results.size() == firstResult) {
                results.push_back(copy);
            } else {
                polyLine* previous = results[firstResult];
                // The whole outline takes the place of a traced one, while a loop of negative area
                // is kept as a hole in the copy.
                if (previous->getArea() > 0.0) {
                    delete previous;
                } else if (auto* loop = dynamic_cast<polyLineS*>(previous)) {
                    copy->addContained(loop, true);
                }
                results[firstResult] = copy;
            }
        }
    }
    // Holes: of second (for the difference second itself) that first does
    // not hold, of first (not for the difference) that second does not
    // hold, and the inner one of nested pairs.
    const std::vector<polyLine*> firstHoleList = mergeHolesOf(*first);
    std::vector<const polyLine*> firstHoles(firstHoleList.begin(), firstHoleList.end());
    std::vector<const polyLine*> secondHoles;
    if (kind == 2) {
        // Second itself acts as the hole it cuts. Taking an uncrossed square of 20 out of the
        // middle of one of 100 leaves it unlisted below, so it is attached to the copy of first
        // and the net area is 80.
        secondHoles.push_back(second);
    } else {
        for (const polyLine* hole : mergeHolesOf(*second)) {
            secondHoles.push_back(hole);
        }
    }
    // The list is used in opposite ways: a union attaches the holes on it, the other two kinds
    // leave them out.
    std::vector<const polyLine*> listed;
    for (const polyLine* hole : secondHoles) {
        if (crossed.count(hole) == 0 && !containsPolyLine(*first, *hole, true)) {
            listed.push_back(hole);
        }
    }
    if (kind != 2) {
        for (const polyLine* hole : firstHoles) {
            if (crossed.count(hole) == 0 && !containsPolyLine(*second, *hole, true)) {
                listed.push_back(hole);
            }
        }
    }
    // What stays open in a union must be open in both inputs, so of two nested holes the inner one
    // counts. For an intersection or a difference the outer one already covers it, so the inner
    // one is left out.
    for (const polyLine* a : firstHoles) {
        for (const polyLine* b : secondHoles) {
            if (crossed.count(a) != 0 || crossed.count(b) != 0) {
                continue;
            }
            if (containsPolyLine(*a, *b, false)) {
                listed.push_back(b);
            } else if (containsPolyLine(*b, *a, false)) {
                listed.push_back(a);
            }
        }
    }
    auto isListed = [&](const polyLine* hole) { return std::find(listed.begin(), listed.end(), hole) != listed.end(); };
    if (kind == 0) {
        mergeCheck(results.size() > firstResult, __LINE__, "retPoly[0]");
        if (results.size() > firstResult) {
            for (const polyLine* hole : listed) {
                attachHole(results[firstResult], outlineCopyAs(*firstS, *hole));
            }
        }
    } else {
        std::vector<const polyLine*> candidates = firstHoles;
        candidates.insert(candidates.end(), secondHoles.begin(), secondHoles.end());
        // Crossed holes are skipped because the traced loops already contain their edges.
        for (const polyLine* hole : candidates) {
            if (crossed.count(hole) != 0 || isListed(hole)) {
                continue;
            }
            for (size_t m = firstResult; m < results.size(); ++m) {
                if (containsPolyLine(*results[m], *hole, true)) {
                    // Each result that holds the hole needs a copy of its own, since attachHole
                    // takes over what it is given.
                    attachHole(results[m], outlineCopyAs(*firstS, *hole));
                }
            }
        }
    }
    // This waits until the loops are all in place, so that results made by tracing and by copying
    // get the same treatment.
    for (size_t i = firstResult; i < results.size(); ++i) {
        results[i]->closeGaps(false, 0.1, false);
        results[i]->attachAllEdges(false);
    }
    std::stable_sort(results.begin() + long(firstResult), results.end(),
                     [](const polyLine* a, const polyLine* b) { return a->getArea() > b->getArea(); });
}

// The answer is true only when isPlausibleDifference put a copy of self in place of the results;
// false is the ordinary outcome, not a failure. A null other adds nothing to the list, not even
// self.
bool subtractPolyLine(polyLine& self, const polyLine* other, std::vector<polyLine*>& results, double minimumArea)
{
    if (other == nullptr) {
        return false;
    }
    const size_t firstResult = results.size();
    if (!usesOldPolylineBooleans()) {
        if (!results.empty()) {
            reportInternalError("mergePoly", 448, kErrorResultsNotEmpty);
        }
        PolyLineSPtrList scratch;
        subtractTwoObjects(&self, other, scratch);
        for (const auto& result : scratch) {
            // scratch holds its loops in smart pointers, so the caller is given copies it can own.
            results.push_back(copyPolyLineOf(result.get()));
        }
    } else {
        if (self.getArea() >= 0.0) {
            std::unique_ptr<polyLineS> clone(copyPolyLineOf(other));
            // Only the outline of other is cut out here, turned to run against self; its holes are
            // dealt with further down.
            clone->deleteContainedChain();
            clone->reverse();
            mergePolyLines(&self, clone.get(), results, 2);
            // The early return skips both the holes of other and the minimum area: the copy of
            // self stands as it is.
            if (isPlausibleDifference(self, *other, results)) {
                return true;
            }
        } else {
            // A hole: its outline, turned round, united with the other and
            // turned back.
            auto turned = std::make_unique<polyLineS>(self);
            turned->reverse();
            std::vector<polyLine*> united;
            mergePolyLines(turned.get(), const_cast<polyLine*>(other), united, 0);
            for (polyLine* result : united) {
                result->reverse();
                results.push_back(result);
            }
        }
        // What lies in a hole of other was never to be removed, so its overlap with self is added
        // back. If other has an outline of 40 and a hole of 10, all within self, a separate piece
        // of 10 comes back.
        for (const polyLine* hole : mergeHolesOf(*other)) {
            std::unique_ptr<polyLineS> turned(copyPolyLineOf(hole));
            turned->reverse();
            mergePolyLines(turned.get(), &self, results, 1);
        }
    }
    // Survivors move down over the dropped entries, which dropIfSmall has already deleted. Entries
    // from before the call are neither measured nor moved.
    size_t kept = firstResult;
    for (size_t i = firstResult; i < results.size(); ++i) {
        if (!dropIfSmall(results[i], minimumArea)) {
            results[kept++] = results[i];
        }
    }
    results.resize(kept);
    return false;
}

bool subtractPolyLineAndTidy(polyLine& self, const polyLine* other, std::vector<polyLine*>& results,
                             double splitValue, double edgeTolerance, double minimumArea)
{
    const bool replaced = subtractPolyLine(self, other, results, minimumArea);
    // The tidying covers the whole list, including entries that were in it before the call.
    tidyPolyLineList(results, splitValue, edgeTolerance);
    return replaced;
}

void tidyPolyLineList(std::vector<polyLine*>& list, double splitValue, double edgeTolerance)
{
    // The count is fixed before the loop, so entries that a split appends are not split again in
    // this pass. The next loop reads the size afresh and does check them for self-intersections.
    const size_t entries = list.size();
    for (size_t i = 0; i < entries && i < list.size(); ++i) {
        if (list[i] != nullptr) {
            list[i]->removeRedundantEdges(edgeTolerance, 0.0001, 0.0);
            polyLineS::splitListEntryAtNecks(list, int32_t(i), splitValue, edgeTolerance, false);
        }
    }
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] != nullptr && list[i]->hasSelfIntersection()) {
            resolveSelfIntersections(list, int32_t(i), false, false);
        }
    }
    // Null slots are removed last because both loops pass entries by index, and erasing earlier
    // would shift them.
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

void unitePolyLineList(std::vector<polyLine*>& list)
{
    if (list.size() < 2) {
        return;
    }
    if (!usesOldPolylineBooleans()) {
        // Copies go to the operation: when it fails the list keeps its own.
        PolyLineSPtrList inputs;
        for (const polyLine* entry : list) {
            if (entry != nullptr) {
                inputs.emplace_back(copyPolyLineOf(entry));
            }
        }
        PolyLineSPtrList united;
        if (!unitePolyLines(inputs, united) || united.empty()) {
            return;
        }
        for (polyLine* entry : list) {
            delete entry;
        }
        list.clear();
        for (const auto& result : united) {
            list.push_back(copyPolyLineOf(result.get()));
        }
        return;
    }
    // Each entry is tried against the later ones, and a union is kept in slot i while slot j
    // becomes null.
    for (size_t i = 0; i < list.size(); ++i) {
        for (size_t j = i + 1; j < list.size(); ++j) {
            if (list[i] == nullptr || list[j] == nullptr) {
                continue;
            }
            std::vector<polyLine*> scratch;
            mergePolyLines(list[j], list[i], scratch, 0);
            if (scratch.empty()) {
                continue;
            }
            if (scratch.size() > 1) {
                // A union of more than one loop is no union (the walk has
                // reported it): the pair stays as it was, or taking the
                // pieces and scanning again could go on for ever.
                for (polyLine* piece : scratch) {
                    delete piece;
                }
                continue;
            }
            delete list[i];
            delete list[j];
            list[i] = scratch[0];
            list[j] = nullptr;
            // The scan for slot i starts over, because the grown outline may now meet an entry
            // that was passed before. With A, B and C, if A joins only C, the result is tried
            // against B again. Each restart uses up one entry, so this ends.
            j = i;
        }
    }
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

void intersectAndSubtractLists(const PolyLineSPtrList& first, const PolyLineSPtrList& second,
                               PolyLineSPtrList& results)
{
    if (!usesOldPolylineBooleans()) {
        intersectAndSubtractPolyLines(first, second, results, 0);
        return;
    }
    if (first.empty()) {
        return;
    }
    // Work begins on a copy, so the input lists stay unchanged. For first {A, B} and second {C}
    // the steps give A, then A with B in common, then that less C.
    std::vector<polyLine*> current{copyPolyLineOf(first.front().get())};
    for (size_t i = 1; i < first.size(); ++i) {
        std::vector<polyLine*> next;
        for (polyLine* result : current) {
            mergePolyLines(result, first[i].get(), next, 1);
            delete result;
        }
        current = std::move(next);
    }
    for (const auto& cut : second) {
        std::vector<polyLine*> next;
        for (polyLine* result : current) {
            // Each subtraction gets an empty list of its own: subtractPolyLine may replace the
            // whole list it is given, which would lose the pieces of the other results.
            std::vector<polyLine*> pieces;
            subtractPolyLine(*result, cut.get(), pieces, 0.0);
            next.insert(next.end(), pieces.begin(), pieces.end());
            delete result;
        }
        current = std::move(next);
    }
    for (polyLine* result : current) {
        results.emplace_back(copyPolyLineOf(result));
        delete result;
    }
}

// Answers 1 when the outline was rebuilt and 0 when it was left alone: it is no polyLineS, has no
// crossings, or no loop closed. The polyline is walked as a union with itself.
int16_t untangleSelfCrossings(polyLine& polyline)
{
    auto* outline = dynamic_cast<polyLineS*>(&polyline);
    if (outline == nullptr) {
        return 0;
    }
    std::vector<mergePoint> crossings;
    findPolyLineCrossings(polyline, &polyline, crossings);
    if (crossings.size() % 2 != 0) {
        reportInternalError("mergePoly", 364, kErrorOddCrossings);
    }
    if (crossings.empty()) {
        return 0;
    }
    std::vector<polyLineS*> loops;
    std::vector<polyLineS*> holes;
    traceMergedOutlines(*outline, crossings, false, 0, loops, holes, true);
    // Outlines come before holes and each list is sorted by size, so the first loop is the largest
    // outline, or the largest hole if there is no outline. The others are given up.
    loops.insert(loops.end(), holes.begin(), holes.end());
    if (loops.empty()) {
        return 0;
    }
    // The outline takes the first loop's edges; its holes stay.
    polyLineS* holesChain = outline->getNextLoop();
    std::vector<polyLineS*> keptHoles;
    for (polyLineS* hole = holesChain; hole != nullptr; hole = hole->getNextLoop()) {
        keptHoles.push_back(hole);
    }
    // The holes are detached before the edges are replaced and attached again in the same order.
    // They were listed first because removing one changes the chain being followed.
    for (polyLineS* hole : keptHoles) {
        hole->removeFromContainer();
    }
    outline->deleteAllEdges();
    // The edges are taken out of the loop, not copied, so they must have left it before the loops
    // are deleted below.
    for (Line* edge : loops.front()->takeAllEdges()) {
        outline->appendEdge(edge);
    }
    for (size_t i = 0; i < loops.size(); ++i) {
        delete loops[i];
    }
    for (polyLineS* hole : keptHoles) {
        outline->addContained(hole, true);
    }
    // The cache still describes the old edges, so it is cleared before the area is asked for
    // again.
    outline->clearCache();
    outline->getSignedArea();
    return 1;
}

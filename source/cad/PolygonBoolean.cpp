// The boolean operations of closed polylines on the polygon engine: each
// attempt copies the inputs, builds one edge list over them, sweeps it into a
// planar subdivision, selects the faces by which inputs contain them and
// writes each face out as a polyline with its holes.
#include "cad/PolygonBoolean.h"
#include "cad/PolygonMergeWalk.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "cad/DCELException.h"
#include "cad/DoublyConnectedEdgeList.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/transform.h"
#include "host/DebugOutput.h"
#include "model/fillStyle.h"
#include "shell/PrefMgr.h"

namespace polyOps {

using polygonEngine::kPointTolerance;

// The values are the codes doPolyLineOp takes from its callers, and its range check relies on
// their running without a gap from kIntersect to kIntersectSubtract. The switches here handle the
// last one under default, so a further code needs a case of its own there.
enum : int16_t { kIntersect = 1, kUnite = 2, kSubtract = 3, kIntersectSubtract = 4 };

// Returned by reference, so setPolyOpAttemptHook replaces the one stored hook in place. It starts
// empty, which is why takeResults tests it before calling.
PolyOpAttemptHook& attemptHook()
{
    static PolyOpAttemptHook hook;
    return hook;
}

// A copy whose spline outline, if any, is replaced by straight segments.
std::shared_ptr<polyLineS> flattenedCopy(const polyLineS& poly)
{
    std::shared_ptr<polyLineS> copy(copyPolyLineOf(&poly));
    if (auto* heights = dynamic_cast<polyLineS2*>(copy.get())) {
        heights->flattenSpline();
    }
    return copy;
}

// Unlike flattenedCopy this leaves a spline outline as it is; workingCopies uses it for
// kIntersectSubtract alone.
std::shared_ptr<polyLineS> plainCopy(const polyLineS& poly)
{
    return std::shared_ptr<polyLineS>(copyPolyLineOf(&poly));
}

// A polyline's bounds hold its edges' chords; an arc reaches further (a
// whole circle's chord is a point).
void extendByArcs(const lobject* object, BoundingBox& box)
{
    // An object that is no polyline gives null here; the loop then does not run and the box stays
    // as it was.
    const auto* poly = dynamic_cast<const polyLine*>(object);
    for (const polyLine* loop = poly; loop != nullptr; loop = loop->getNextLoop()) {
        for (const Line* edge : loop->getEdges()) {
            if (const auto* arc = dynamic_cast<const cirArc*>(edge)) {
                double left = 0.0;
                double top = 0.0;
                double right = 0.0;
                double bottom = 0.0;
                arc->getExactBounds(left, top, right, bottom);
                // Two opposite corners are enough to take in the arc's whole box. A full circle of
                // radius 5 about the origin adds a span from -5 to 5 both ways, where its chord
                // would add a single point.
                box.extendXY(Location2(left, bottom));
                box.extendXY(Location2(right, top));
            }
        }
    }
}

// The pointers are borrowed from the list, so they hold only as long as its polylines live.
PolyObjectList objectsOf(const PolyLineSPtrList& list)
{
    PolyObjectList objects;
    objects.reserve(list.size());
    for (const auto& poly : list) {
        objects.push_back(poly.get());
    }
    return objects;
}

// Only the outline gets afterBooleanOperation; the holes chained behind it are given a default
// fill instead. takeResults calls this last, when the geometry is back in its unrotated position.
void finishPolyOpResults(PolyLineSPtrList& results)
{
    for (const auto& result : results) {
        result->afterBooleanOperation();
        for (polyLineS* hole = result->getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
            hole->setFill(fillStyle());
        }
    }
}

// The working copies of one attempt, turned by its rotation.
PolyLineSPtrList workingCopies(int16_t code, const PolyLineSPtrList& inputs, const transform* rotation)
{
    PolyLineSPtrList working;
    working.reserve(inputs.size());
    for (const auto& input : inputs) {
        // The rotation is applied to the fresh copy and never to the input, so rotations do not
        // add up from one attempt to the next. The copies keep the order of the inputs, which
        // runAttempt relies on when it picks them by index.
        auto copy = code == kIntersectSubtract ? plainCopy(*input) : flattenedCopy(*input);
        if (rotation != nullptr) {
            copy->transform(*rotation);
        }
        working.push_back(copy);
    }
    return working;
}

// The faces the query selects, written out, turned back and finished.
void takeResults(DCEL& list, const AttributeManager& query, int selection, int outputMode, const transform* back,
                 PolyLineSPtrList& results, int32_t attempt)
{
    // The overlay must have been computed before this. Selecting faces anew on each call is what
    // lets runCutAttempt take two different results from one list.
    list.recomputeFaces(query, selection, 1);
    list.createPolyLines(results, outputMode);
    // The hook may throw. The results written so far are then left in the list, and the clear step
    // of retryAttempts empties it.
    if (attemptHook()) {
        attemptHook()(attempt, results);
    }
    if (back != nullptr) {
        for (const auto& result : results) {
            result->transform(*back);
        }
    }
    finishPolyOpResults(results);
}

// One attempt on the working copies; throws what the engine throws.
void runAttempt(int16_t code, const PolyLineSPtrList& inputs, std::size_t firstCount, PolyLineSPtrList& results,
                int32_t attempt)
{
    // Both pointers are null in an unrotated attempt, and the steps that turn the copies and the
    // results back are then skipped.
    const auto rotation = getPolyOpRotation(attempt);
    PolyLineSPtrList working = workingCopies(code, inputs, rotation.first.get());
    results.clear();
    // The counters belong to the class and not to one list, so they are reset before the new list
    // is built.
    DCEL::resetIdCounters();
    DCEL list(working);
    AttributeManager query;
    // These settings serve every code but kUnite, which changes both.
    int selection = 1;
    int outputMode = 0;
    switch (code) {
    case kIntersect:
        query = list.getAttributeList();
        break;
    case kUnite:
        query = list.getAttributeBase();
        selection = 0;
        outputMode = 1;
        break;
    case kSubtract:
        query = list.getAttributeBase();
        // Flipping entry 0 of the base asks for faces inside the first input and outside the
        // others. This relies on entry 0 belonging to the first working copy, so the polyline to
        // subtract from must lead the inputs.
        query.entries[0].outside = !query.entries[0].outside;
        break;
    default:
        query = list.getAttributeList();
        // Inputs from firstCount on are to be subtracted, so their entries are turned to outside.
        // With two polylines to intersect and one to subtract, firstCount is 2 and only working[2]
        // is marked. The entry is looked up by the working copy's pointer, not by its position,
        // and a copy without an entry is passed over.
        for (std::size_t k = firstCount; k < working.size(); ++k) {
            DCELAttribute wanted;
            wanted.polyline = working[k].get();
            const int found = query.find(GeomPtrComparator(wanted));
            if (found >= 0) {
                query.entries[std::size_t(found)].outside = true;
            }
        }
        break;
    }
    // The faces are selected from the overlay, so this has to come before takeResults.
    list.computeOverlay();
    takeResults(list, query, selection, outputMode, rotation.second.get(), results, attempt);
}

// One attempt at both sides of a cut from one overlay of the two outlines:
// inside both, then inside the first only.
void runCutAttempt(const PolyLineSPtrList& inputs, PolyLineSPtrList& inside, PolyLineSPtrList& outside,
                   int32_t attempt)
{
    const auto rotation = getPolyOpRotation(attempt);
    // kIntersect is passed only to get flattened copies, which both sides of the cut share.
    PolyLineSPtrList working = workingCopies(kIntersect, inputs, rotation.first.get());
    inside.clear();
    outside.clear();
    DCEL::resetIdCounters();
    DCEL list(working);
    list.computeOverlay();
    // The inside is written out before the second selection replaces the first. For a piece
    // spanning 0 to 10 in x and a cover of the same height spanning 5 to 15, this gives 5 to 10
    // and the next call 0 to 5. The attempt hook runs once for each side.
    takeResults(list, list.getAttributeList(), 1, 0, rotation.second.get(), inside, attempt);
    AttributeManager firstOnly = list.getAttributeBase();
    firstOnly.entries[0].outside = !firstOnly.entries[0].outside;
    takeResults(list, firstOnly, 1, 0, rotation.second.get(), outside, attempt);
}

// Runs one attempt after another until one succeeds or the last fails; the
// failure is reported and clear() empties what a failed attempt left.
template <typename Attempt, typename Clear>
bool retryAttempts(int32_t attempt, Attempt once, Clear clear)
{
    // Starting from 0 there are at most four tries: unrotated, turned by 19 degrees, by 41
    // degrees, and unrotated again. Starting from 3 there is just one. No exception thrown by an
    // attempt leaves this loop; it leads to the next try or, after the last, to the answer false.
    for (;;) {
        std::string failure;
        try {
            once(attempt);
            return true;
        } catch (const DCELException& e) {
            // Only a DCELException hands on its text. The string is new in each round, so the
            // report describes the last attempt and not the earlier ones.
            failure = e.what();
        } catch (const std::exception&) {
        } catch (...) {
        }
        // Clearing comes before the check for the last attempt, so the results are empty after the
        // final failure too.
        clear();
        if (attempt >= 3) {
            reportPolyOpFailure(failure);
            return false;
        }
        ++attempt;
    }
}

// The attempts of an operation, after its trivial cases.
bool runWithRetries(int16_t code, const PolyLineSPtrList& inputs, std::size_t firstCount, PolyLineSPtrList& results,
                    int32_t attempt)
{
    // The lambdas may capture by reference because retryAttempts has finished with them when it
    // returns.
    return retryAttempts(
        attempt, [&](int32_t at) { runAttempt(code, inputs, firstCount, results, at); }, [&] { results.clear(); });
}

} // namespace polyOps


polyLineS* copyPolyLineOf(const lobject* object)
{
    // The most derived class is tested first. A polyLineS2 would also pass the polyLineS test
    // below and come out as the plainer class.
    if (const auto* heights = dynamic_cast<const polyLineS2*>(object)) {
        return new polyLineS2(*heights, true, true);
    }
    if (const auto* closed = dynamic_cast<const polyLineS*>(object)) {
        return new polyLineS(*closed, true, true);
    }
    if (const auto* open = dynamic_cast<const polyLine*>(object)) {
        auto* copy = new polyLineS(*open);
        // The closed state is carried over explicitly on this path, which makes a polyLineS from a
        // plain polyLine.
        copy->setClosed(open->isClosed());
        return copy;
    }
    // Reached for an object that is no polyline and also for a null pointer, since a dynamic_cast
    // of null gives null.
    return nullptr;
}

std::pair<std::shared_ptr<transform>, std::shared_ptr<transform>> getPolyOpRotation(int32_t attempt)
{
    static std::shared_ptr<transform> forward[3];
    static std::shared_ptr<transform> inverse[3];
    // This also keeps other numbers away from the arrays, whose slot 0 stays unused.
    if (attempt != 1 && attempt != 2) {
        return {};
    }
    // Both rotations are made in this one block on first use and kept, so testing the forward one
    // covers its inverse.
    if (!forward[attempt]) {
        const double degrees = attempt == 1 ? 19.0 : 41.0;
        const double angle = degrees * 3.141592653589793 / 180.0;
        forward[attempt] = std::make_shared<transform>();
        forward[attempt]->setIdentity();
        // The rotation is passed as a cosine and a sine. For attempt 1 the angle is about 0.3316
        // radians, giving 0.9455 and 0.3256; the inverse has the same cosine and a sine of
        // -0.3256.
        forward[attempt]->applyOperation(transform::kRotate, std::cos(angle), std::sin(angle));
        inverse[attempt] = std::make_shared<transform>();
        inverse[attempt]->setIdentity();
        inverse[attempt]->applyOperation(transform::kRotate, std::cos(-angle), std::sin(-angle));
    }
    return {forward[attempt], inverse[attempt]};
}

void reportPolyOpFailure(const std::string& description)
{
    // With the preference off nothing is written, and the operation's answer of false is the only
    // sign of the failure.
    if (!getPrefMgr().getFlag(kPrefDisplayInternalErrors)) {
        return;
    }
    host::outputDebugString(std::string("PolyLine Operation Exception\n\n") +
                            "An error has occurred while performing polyline operations." +
                            "The operation won't be completed, but you may be able to continue.\n\n" +
                            "Description: " + description + "\n");
}

PolyOpAttemptHook setPolyOpAttemptHook(PolyOpAttemptHook hook)
{
    // The old hook is moved out first and its slot filled at once. Passing the returned hook back
    // restores it, and passing an empty one turns the calls off.
    PolyOpAttemptHook previous = std::move(polyOps::attemptHook());
    polyOps::attemptHook() = std::move(hook);
    return previous;
}

bool boundsAreDisjoint(const PolyObjectList& objects)
{
    // A single object has nothing to be apart from, so callers handle that case themselves. An
    // empty list, or one whose entries are all null, runs through the loop and answers true.
    if (objects.size() == 1) {
        return false;
    }
    std::vector<BoundingBox> boxes;
    for (const lobject* object : objects) {
        if (object == nullptr) {
            continue;
        }
        BoundingBox box;
        object->addToBounds(nullptr, box);
        polyOps::extendByArcs(object, box);
        // Each box grows by half the tolerance on every side, so two boxes together close a gap of
        // one full tolerance. Outlines less than kPointTolerance apart thus still go to the
        // engine.
        box.minX -= polyOps::kPointTolerance / 2.0;
        box.maxX += polyOps::kPointTolerance / 2.0;
        box.minY -= polyOps::kPointTolerance / 2.0;
        box.maxY += polyOps::kPointTolerance / 2.0;
        // Comparing each box with all the earlier ones tests every pair once, and the first
        // overlap settles the answer.
        for (const BoundingBox& known : boxes) {
            if (box.overlapsXY(known)) {
                return false;
            }
        }
        boxes.push_back(box);
    }
    return true;
}

bool intersectPolyLines(const PolyLineSPtrList& inputs, PolyLineSPtrList& results, int32_t attempt)
{
    // The list is emptied before the inputs are read, so results must not be the same list as
    // inputs. The same goes for the other operations on polyline lists.
    results.clear();
    if (inputs.empty()) {
        return true;
    }
    if (inputs.size() == 1) {
        results.push_back(polyOps::flattenedCopy(*inputs[0]));
        return true;
    }
    if (boundsAreDisjoint(polyOps::objectsOf(inputs))) {
        // True with an empty list means the inputs have no area in common; a failure also leaves
        // the list empty but answers false. If A and B overlap and C lies apart, the boxes are not
        // all disjoint and the engine finds the empty result itself.
        return true;
    }
    return polyOps::runWithRetries(polyOps::kIntersect, inputs, inputs.size(), results, attempt);
}

bool unitePolyLines(const PolyLineSPtrList& inputs, PolyLineSPtrList& results, int32_t attempt)
{
    results.clear();
    if (inputs.empty()) {
        return true;
    }
    if (inputs.size() == 1) {
        results.push_back(polyOps::flattenedCopy(*inputs[0]));
        return true;
    }
    if (boundsAreDisjoint(polyOps::objectsOf(inputs))) {
        // Outlines that lie apart cannot merge, so the union is one separate copy of each input.
        for (const auto& input : inputs) {
            results.push_back(polyOps::flattenedCopy(*input));
        }
        return true;
    }
    return polyOps::runWithRetries(polyOps::kUnite, inputs, inputs.size(), results, attempt);
}

bool subtractPolyLines(const std::shared_ptr<polyLineS>& first, const PolyLineSPtrList& others,
                       PolyLineSPtrList& results, int32_t attempt)
{
    results.clear();
    if (first == nullptr) {
        return true;
    }
    if (others.empty()) {
        results.push_back(polyOps::flattenedCopy(*first));
        return true;
    }
    // The polyline to subtract from goes first because runAttempt flips entry 0.
    PolyLineSPtrList inputs{first};
    inputs.insert(inputs.end(), others.begin(), others.end());
    // The test covers all pairs, so two overlapping polylines in others send the operation to the
    // engine even when neither comes near first.
    if (boundsAreDisjoint(polyOps::objectsOf(inputs))) {
        results.push_back(polyOps::flattenedCopy(*first));
        return true;
    }
    return polyOps::runWithRetries(polyOps::kSubtract, inputs, 1, results, attempt);
}

bool cutPolyLine(const std::shared_ptr<polyLineS>& piece, const std::shared_ptr<polyLineS>& cover,
                 PolyLineSPtrList& inside, PolyLineSPtrList& outside, int32_t attempt)
{
    inside.clear();
    outside.clear();
    if (piece == nullptr) {
        return true;
    }
    if (cover == nullptr) {
        outside.push_back(polyOps::flattenedCopy(*piece));
        return true;
    }
    // The piece must come before the cover, since the outside is selected by flipping entry 0.
    const PolyLineSPtrList inputs{piece, cover};
    if (boundsAreDisjoint(polyOps::objectsOf(inputs))) {
        outside.push_back(polyOps::flattenedCopy(*piece));
        return true;
    }
    // Both lists are emptied together after a failed attempt, so an inside from one attempt is
    // never paired with an outside from another.
    return polyOps::retryAttempts(
        attempt, [&](int32_t at) { polyOps::runCutAttempt(inputs, inside, outside, at); },
        [&] {
            inside.clear();
            outside.clear();
        });
}

bool intersectAndSubtractPolyLines(const PolyLineSPtrList& first, const PolyLineSPtrList& second,
                                   PolyLineSPtrList& results, int32_t attempt)
{
    results.clear();
    if (first.empty()) {
        return true;
    }
    if (first.size() == 1 && second.empty()) {
        results.push_back(polyOps::flattenedCopy(*first[0]));
        return true;
    }
    // Only the first list is tested: if its polylines share nothing, there is nothing to subtract
    // from, whatever second holds. A single polyline in first answers false here and goes on to
    // the engine.
    if (boundsAreDisjoint(polyOps::objectsOf(first))) {
        return true;
    }
    PolyLineSPtrList inputs = first;
    inputs.insert(inputs.end(), second.begin(), second.end());
    return polyOps::runWithRetries(polyOps::kIntersectSubtract, inputs, first.size(), results, attempt);
}

namespace polyOps {

// Null entries and objects without a polyline outline are left out, so the copies may be fewer
// than the objects and their positions may differ.
PolyLineSPtrList copiesOf(const PolyObjectList& objects)
{
    PolyLineSPtrList copies;
    for (const lobject* object : objects) {
        if (object != nullptr) {
            if (polyLineS* copy = copyPolyLineOf(object)) {
                copies.emplace_back(copy);
            }
        }
    }
    return copies;
}

// Null when the object has no outline, so callers test the result before storing it.
std::shared_ptr<polyLineS> flattenedCopyOf(const lobject* object)
{
    std::shared_ptr<polyLineS> copy(copyPolyLineOf(object));
    if (auto* heights = dynamic_cast<polyLineS2*>(copy.get())) {
        heights->flattenSpline();
    }
    return copy;
}

} // namespace polyOps

bool doPolyLineOp(const PolyObjectList& first, const PolyObjectList& second, int16_t code, PolyLineSPtrList& results)
{
    results.clear();
    dcelAssert(code >= polyOps::kIntersect && code <= polyOps::kIntersectSubtract,
               "doPolyLineOp() - can't use this function to perform the requested operation.");
    const PolyLineSPtrList firstCopies = polyOps::copiesOf(first);
    const PolyLineSPtrList secondCopies = polyOps::copiesOf(second);
    switch (code) {
    case polyOps::kIntersect:
        return intersectPolyLines(firstCopies, results, 0);
    case polyOps::kUnite:
        return unitePolyLines(firstCopies, results, 0);
    case polyOps::kSubtract:
        // This counts the copies, not the objects passed in, and must come before firstCopies[0]
        // is read. A single object without an outline fails here as well.
        dcelAssert(firstCopies.size() == 1, "doPolyLineOp() - expected exactly one polyline to subtract from.");
        return subtractPolyLines(firstCopies[0], secondCopies, results, 0);
    default:
        return intersectAndSubtractPolyLines(firstCopies, secondCopies, results, 0);
    }
}

// Pass an empty results list: the short cases only append to it, while the way through
// doPolyLineOp clears it first.
bool intersectObjects(const PolyObjectList& objects, PolyLineSPtrList& results)
{
    if (objects.empty()) {
        return true;
    }
    if (objects.size() == 1) {
        if (auto copy = polyOps::flattenedCopyOf(objects[0])) {
            results.push_back(copy);
        }
        return true;
    }
    if (boundsAreDisjoint(objects)) {
        return true;
    }
    return doPolyLineOp(objects, {}, polyOps::kIntersect, results);
}

bool intersectObjectsToValues(const PolyObjectList& objects, std::vector<polyLineS>& values)
{
    PolyLineSPtrList results;
    const bool done = intersectObjects(objects, results);
    for (const auto& result : results) {
        // Each value is built as a polyLineS, so a result of the derived class polyLineS2 keeps
        // only its polyLineS part. Values are appended to what the caller already has, and a
        // failed operation adds none.
        values.emplace_back(*result, true, true);
    }
    return done;
}

bool intersectTwoObjects(const lobject* a, const lobject* b, PolyLineSPtrList& results)
{
    const PolyObjectList both{a, b};
    // With one of the two null only one box is left, so the answer is true and results stays
    // untouched.
    if (boundsAreDisjoint(both)) {
        return true;
    }
    return intersectObjects(both, results);
}

bool uniteObjects(const PolyObjectList& objects, PolyLineSPtrList& results)
{
    if (objects.empty()) {
        return true;
    }
    // The single object is named separately because boundsAreDisjoint answers false for it.
    if (objects.size() == 1 || boundsAreDisjoint(objects)) {
        for (const lobject* object : objects) {
            if (auto copy = polyOps::flattenedCopyOf(object)) {
                results.push_back(copy);
            }
        }
        return true;
    }
    return doPolyLineOp(objects, {}, polyOps::kUnite, results);
}

bool uniteTwoObjects(const lobject* a, const lobject* b, PolyLineSPtrList& results)
{
    return uniteObjects({a, b}, results);
}

bool subtractObjects(const lobject* object, const PolyObjectList& others, PolyLineSPtrList& results)
{
    results.clear();
    if (object == nullptr) {
        return true;
    }
    PolyObjectList all{object};
    all.insert(all.end(), others.begin(), others.end());
    // Null entries in others have no box, so subtracting nothing but nulls ends here with a copy
    // of the whole object.
    if (others.empty() || boundsAreDisjoint(all)) {
        if (auto copy = polyOps::flattenedCopyOf(object)) {
            results.push_back(copy);
        }
        return true;
    }
    return doPolyLineOp({object}, others, polyOps::kSubtract, results);
}

bool subtractTwoObjects(const lobject* a, const lobject* b, PolyLineSPtrList& results)
{
    return subtractObjects(a, {b}, results);
}

bool objectsOverlap(const lobject* a, const lobject* b)
{
    PolyLineSPtrList scratch;
    // This runs the full intersection, not just a test of boxes. The success flag is not looked
    // at: a failed operation leaves scratch empty and so counts as no overlap.
    intersectTwoObjects(a, b, scratch);
    return !scratch.empty();
}

namespace {

// The same length decides whether a plain polyline needs cleaning and which edges are then
// removed, so the two steps agree. The test is strict: an edge of exactly 1e-8 does not call for a
// copy.
constexpr double kShortestMergedEdge = 1e-8;

// A polyline with an edge shorter than the merge accepts: its cleaned copy
// (the caller owns it); null when it needs none.
polyLine* cleanedCopyOf(const polyLine& poly)
{
    if (const auto* loops = dynamic_cast<const polyLineS*>(&poly)) {
        return loops->withoutShortEdges(kShortestMergedEdge);
    }
    const std::vector<Line*> edges = poly.getEdges();
    if (std::none_of(edges.begin(), edges.end(),
                     [](const Line* edge) { return edge->getLength() < kShortestMergedEdge; })) {
        return nullptr;
    }
    auto* copy = dynamic_cast<polyLine*>(poly.clone());
    if (copy != nullptr) {
        copy->removeRedundantEdges(kShortestMergedEdge, 0.0001, 0.0);
    }
    return copy;
}

} // namespace

bool mergePolyLines(polyLine* first, polyLine* second, std::vector<polyLine*>& results, int16_t kind)
{
    if (second == nullptr) {
        return true;
    }
    if (first == nullptr || !first->isClosed() || !second->isClosed()) {
        reportInternalError(__FILE__, __LINE__, 314007265);
    }
    // Edges shorter than 1e-8 upset the crossing searches and the edge
    // list alike: such an input takes part as a copy without them (and with
    // its redundant edges merged), deleted when the combination is done.
    std::unique_ptr<polyLine> cleanFirst(first != nullptr ? cleanedCopyOf(*first) : nullptr);
    // Both copies live until the function returns, so first and second may point to them from here
    // on. The caller's own polylines are not replaced.
    std::unique_ptr<polyLine> cleanSecond(cleanedCopyOf(*second));
    if (cleanFirst != nullptr) {
        first = cleanFirst.get();
    }
    if (cleanSecond != nullptr) {
        second = cleanSecond.get();
    }
    // The older walk appends straight to the caller's list, while the operations below collect in
    // scratch first.
    if (usesOldPolylineBooleans()) {
        const size_t before = results.size();
        mergeByCrossingWalk(first, second, results, kind);
        return results.size() >= before;
    }
    PolyLineSPtrList scratch;
    bool done = true;
    if (kind == 0) {
        done = uniteTwoObjects(first, second, scratch);
    } else if (kind == 1) {
        done = intersectTwoObjects(first, second, scratch);
    } else {
        // Every kind other than 0 and 1 ends up here as a difference, where the order of the two
        // polylines matters.
        done = subtractTwoObjects(first, second, scratch);
    }
    for (const auto& result : scratch) {
        // The polylines in scratch are deleted with their shared pointers at the end of the
        // function, so the caller is handed new copies to own.
        results.push_back(copyPolyLineOf(result.get()));
    }
    return done;
}

double intersectionArea(const polyLine& a, const polyLine* b)
{
    if (b == nullptr) {
        // Signed areas depend on the direction of the outline, so the absolute value is taken here
        // and for each piece below.
        return std::fabs(a.getArea());
    }
    // The combination takes its inputs as it may tidy them: it works on copies.
    const std::unique_ptr<polyLine> first(static_cast<polyLine*>(a.clone()));
    const std::unique_ptr<polyLine> second(static_cast<polyLine*>(b->clone()));
    std::vector<polyLine*> pieces;
    const bool done = mergePolyLines(first.get(), second.get(), pieces, 1);
    double area = 0.0;
    for (polyLine* piece : pieces) {
        // The pieces belong to this function. Wrapping each one deletes it once its area is added,
        // also when the operation has failed; pieces of 3 and 2 square units add up to 5.
        const std::unique_ptr<polyLine> owned(piece);
        area += std::fabs(owned->getArea());
    }
    return done ? area : 0.0;
}

// Which objects a dimension line measures under the plan's display options,
// and runs of candidate points that come in pairs on one object.
#include "cabinets/CounterTop.h"
#include "cabinets/cabinet.h"
#include "cad/BoxInterface.h"
#include "cad/Line.h"
#include "cad/PolyLine3DObject.h"
#include "cad/PolyLineSolid.h"
#include "dimensions/dimenLine.h"
#include "document/basePlan.h"
#include "electrical/Electrical.h"
#include "images/BillBoard.h"
#include "model/DimensionableInterface.h"
#include "model/Visitor.h"
#include "openings/opening.h"
#include "openings/platOpen.h"
#include "openings/whatch.h"
#include "shape/MoldingProfile.h"
#include "shape/moldingObject.h"
#include "text/TextBox.h"
#include "text/textObj.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"
#include "wall/Wallcovering.h"

namespace FindObjectsToDimension {

// Each visit gives the object's dimension face and whether the plan's
// options let it be measured; the most derived listed class of an object
// decides.
class FindDimensionableObjectsVisitor : public BaseVisitor,
                                        public Visitor<lobject>,
                                        public Visitor<opening>,
                                        public Visitor<Wall>,
                                        public Visitor<cabinet>,
                                        public Visitor<Electrical>,
                                        public Visitor<BillBoard>,
                                        public Visitor<textObj>,
                                        public Visitor<TextBox>,
                                        public Visitor<whatch>,
                                        public Visitor<Wallcovering>,
                                        public Visitor<platOpen>,
                                        public Visitor<BoxInterface>,
                                        public Visitor<Line>,
                                        public Visitor<PolyLine3DObject> {
public:
    // The plan may be null: every option test then answers no, and walls are the one class still
    // measured. The pointer is not owned.
    explicit FindDimensionableObjectsVisitor(const basePlan* plan) : mPlan(plan) {}

    bool visit(lobject&) override { return never(); }
    bool visit(opening& object) override { return take(object, any({7, 6, 51, 17})); }
    bool visit(Wall& object) override { return take(object, true); }
    bool visit(cabinet& object) override
    {
        // Option 88 admits both sorts of cabinet. The other options depend on the symbol, so a
        // cabinet that has one is not measured when just 5 or 4 is set.
        return take(object, object.hasSymbol() ? any({82, 88}) : any({5, 4, 88}));
    }
    bool visit(Electrical& object) override { return take(object, any({10})); }
    bool visit(BillBoard& object) override { return take(object, any({83})); }
    bool visit(textObj& object) override { return take(object, any({79})); }
    bool visit(TextBox& object) override { return take(object, any({79})); }
    // Refused whatever the options are, and with the face cleared, unlike an object whose options
    // are merely off.
    bool visit(whatch&) override { return never(); }
    bool visit(Wallcovering&) override { return never(); }
    bool visit(platOpen&) override { return never(); }
    bool visit(BoxInterface& object) override { return take(object, any({14, 13})); }
    bool visit(Line& object) override { return take(object, any({14, 13})); }
    bool visit(PolyLine3DObject& object) override { return take(object, any({14, 13})); }

    bool mDimensionable = false;
    DimensionableInterface* mInterface = nullptr;

private:
    // One set bit is enough: for an opening, 17 alone answers yes with 7, 6 and 51 clear.
    bool any(std::initializer_list<int> options) const
    {
        if (mPlan == nullptr) {
            return false;
        }
        for (const int option : options) {
            if (mPlan->hasDisplayOptionBit(option)) {
                return true;
            }
        }
        return false;
    }
    template <class T>
    bool take(T& object, bool dimensionable)
    {
        // The face is stored even when the options refuse the object, so a non-null face does not
        // mean that it may be measured. The cast gives null for an object that does not implement
        // the interface.
        mInterface = dynamic_cast<DimensionableInterface*>(&object);
        mDimensionable = dimensionable;
        // True is returned for a refusal too; the verdict is read from mDimensionable.
        return true;
    }
    bool never()
    {
        mInterface = nullptr;
        mDimensionable = false;
        return true;
    }

    const basePlan* mPlan;
};

} // namespace FindObjectsToDimension

namespace FindObjectsToDimension {

// Whether the visited object, which owns a face in front of a point of the
// marked object, hides that point in an elevation view.
class HiddenMarksVisitor : public BaseVisitor,
                           public Visitor<lobject>,
                           public Visitor<Wall>,
                           public Visitor<PolyLineSolid>,
                           public Visitor<MoldingProfile>,
                           public Visitor<opening>,
                           public Visitor<CounterTop> {
public:
    // The eye is kept by reference and must outlive the visitor. A null marked object is allowed:
    // the casts in the visits then yield null and nothing is reported hidden.
    HiddenMarksVisitor(const lobject* marked, const dimenLine::ElevationEye& eye) : mMarkedObject(marked), mEye(eye)
    {
    }

    // A face owner of no listed class leaves mHidden false and so hides nothing.
    bool visit(lobject&) override { return true; }
    bool visit(Wall& wall) override
    {
        if (const auto* placed = dynamic_cast<const opening*>(mMarkedObject)) {
            // An opening's points are hidden by the wall it is placed in and by no other wall; the
            // eye's position plays no part in this case.
            mHidden = placed->getWall() == &wall;
            return true;
        }
        const auto* marked = dynamic_cast<const Wall*>(mMarkedObject);
        if (marked == nullptr) {
            return true;
        }
        // The whole wall must stand in front of the eye: at or beyond it
        // along the view.
        for (int16_t end = 0; end < 2; ++end) {
            const Location2 p = wall.getEndPoint(end);
            const Location3 toEye(mEye.eye.x - p.x, mEye.eye.y - p.y, mEye.eye.z);
            // A positive product means that this end lies behind the eye, and one such end rules
            // the wall out. With the eye at (0, 0, 0) looking along (0, 1, 0), an end at y = -5
            // gives 5 and stops the test, while y = 5 gives -5 and passes.
            if (toEye.dot(mEye.direction) > 0.0) {
                return true;
            }
        }
        for (int16_t end = 0; end < 2; ++end) {
            const WallVertex* vertex = wall.getEndVertex(end);
            if (vertex == nullptr) {
                continue;
            }
            // A wall that passed the eye test hides the marked wall when the two meet at one of
            // its end vertices.
            for (const Wall* joined : vertex->getWalls()) {
                if (joined == marked) {
                    mHidden = true;
                    return true;
                }
            }
        }
        return true;
    }
    bool visit(PolyLineSolid& slab) override
    {
        const auto* edge = dynamic_cast<const Line*>(mMarkedObject);
        // A slab hides the points of the lines of its own outline; a line that belongs to no
        // polyline is not matched. Both pointers are converted to lobject so that they compare as
        // the same object despite their different types.
        mHidden = edge != nullptr && edge->getOwnerPolyLine() != nullptr &&
                  static_cast<const lobject*>(edge->getOwnerPolyLine()) == static_cast<const lobject*>(&slab);
        return true;
    }
    bool visit(MoldingProfile& profile) override
    {
        // A molding drawn from the profile along the cabinet hides the
        // cabinet's points behind it.
        const auto* box = dynamic_cast<const cabinet*>(mMarkedObject);
        // Stays null when the marked object is not a cabinet, and the loop condition then ends the
        // search at once.
        const SparsePtrArray<lobject*>* parts = box != nullptr ? box->getMemberArray() : nullptr;
        mHidden = false;
        for (int32_t i = 0; parts != nullptr && i < parts->size(); ++i) {
            const auto* molding = dynamic_cast<const moldingObject*>(parts->getAt(i));
            if (molding != nullptr && molding->getProfileSource() == &profile) {
                mHidden = true;
                break;
            }
        }
        return true;
    }
    bool visit(opening& placed) override
    {
        const Wall* host = placed.getWall();
        mHidden = host != nullptr && mMarkedObject != nullptr && host->getOwner() == mMarkedObject;
        return true;
    }

    bool visit(CounterTop& top) override
    {
        // A countertop hides the cabinet it sits on.
        const auto* box = dynamic_cast<const cabinet*>(mMarkedObject);
        // The index must be non-negative as well as equal, so a countertop with a negative index
        // matches no cabinet, even one with the same negative number.
        mHidden = box != nullptr && top.getCabinetIndex() >= 0 && top.getCabinetIndex() == box->getSequenceNumber();
        return true;
    }

    bool mHidden = false;

private:
    const lobject* mMarkedObject;
    const dimenLine::ElevationEye& mEye;
};

} // namespace FindObjectsToDimension

bool dimenLine::hidesMark(lobject* faceOwner, const DimensionPoint& candidate, const ElevationEye& eye)
{
    if (faceOwner == nullptr) {
        return false;
    }
    FindObjectsToDimension::HiddenMarksVisitor visitor(candidate.object, eye);
    faceOwner->accept(visitor);
    return visitor.mHidden;
}

// The face is overwritten on each call and may be set although the result is false, so the result
// has to be checked before the face is used.
bool dimenLine::isObjectToDimension(lobject& object, const basePlan* plan, DimensionableInterface*& face)
{
    FindObjectsToDimension::FindDimensionableObjectsVisitor visitor(plan);
    object.accept(visitor);
    face = visitor.mInterface;
    return visitor.mDimensionable;
}

// Trims first and last in place, and the trimmed values stay even when the answer is false. For
// objects A A B B C C with first 0 and last 5, first becomes 1 and last 4, and the pair checked
// between them is B B at 2 and 3.
bool dimenLine::isRunOfEqualPairs(const std::vector<DimensionPoint>& points, int32_t& first, int32_t& last)
{
    const auto count = static_cast<int32_t>(points.size());
    const auto sameObject = [&](int32_t a, int32_t b) {
        // An index outside the list counts as a different object, so a neighbour beyond either end
        // simply answers no.
        return a >= 0 && b >= 0 && a < count && b < count && points[size_t(a)].object == points[size_t(b)].object;
    };
    if (sameObject(first, first + 1)) {
        ++first;
    }
    if (sameObject(last, last - 1)) {
        --last;
    }
    // A run on a single object collapses here: for A A, first becomes 1 and last 0, which is
    // refused. Two points on different objects pass with nothing between them to check.
    if (last - first < 1) {
        return false;
    }
    for (int32_t pair = first + 1; pair <= last - 2; pair += 2) {
        if (!sameObject(pair, pair + 1)) {
            return false;
        }
    }
    return true;
}

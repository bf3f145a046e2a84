// The dimensions an edit shows while it runs: where it places them, how it
// lets go of them, how they follow what they measure, the arrow ends that
// stay on their targets, and the mouse button state edits read.
#include <memory>
#include <vector>

#include "EditTestSupport.h"
#include "cad/Line.h"
#include "dimensions/dimenLine.h"
#include "draw/DrawFixture.h"
#include "draw/windContext.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "host/KeyState.h"
#include "model/ArrowRecord.h"
#include "model/RelativeReference.h"

namespace {

// A dimension that counts its deletions.
class CountedDimension : public dimenLine {
public:
    // The counter is held by reference and written in the destructor, so it must outlive the
    // dimension. Tests that own a dimension through a unique_ptr declare the counter first for
    // that reason.
    explicit CountedDimension(int& deaths) : dimenLine(nullptr, nullptr), mDeaths(deaths) {}
    ~CountedDimension() override { ++mDeaths; }

private:
    int& mDeaths;
};

// A point object a dimension mark can be tied to.
class Spot : public lobject {
public:
    explicit Spot(const Location2& at) : mAt(at) {}
    // Marks tied to a spot read their place from here, so a test moves the measured object by
    // assigning mAt.
    Location2 getPosition() const override { return mAt; }
    Location2 mAt;
};

// One that can be copied for a drag.
class MovableSpot : public Spot {
public:
    using Spot::Spot;
    // Returns the full type, so that the drag test can find the copy again with a dynamic_cast and
    // move it by hand.
    lobject* clone() const override { return new MovableSpot(*this); }
};

class TempDimensions : public edittest::EditFixture {
protected:
    TempDimensions() { mEdit = new edit(mView); }
    ~TempDimensions() override { edit::destroy(mEdit); }

    // A temporary dimension between two device points.
    dimenLine* temporaryBetween(const Location2& from, const Location2& to, int& deaths)
    {
        // Returned as a raw pointer for the edit to take: kind 5 is one of the two kinds that the
        // edit's list deletes when it is cleared, so the caller must not free it as well.
        auto* dimension = new CountedDimension(deaths);
        dimension->setDimensionKind(5);
        // The tests think in window pixels, but a dimension keeps plan coordinates, so both ends
        // are converted.
        dimension->setBaseSegment(pvector(mEdit->toPlanPoint(from), mEdit->toPlanPoint(to)));
        return dimension;
    }
    // The window's middle in plan coordinates.
    Location2 middle() const { return mEdit->toPlanPoint(Location2(200.0, 150.0)); }
};

// Adds one dimension per case and compares its segment before and after. What counts is whether
// the line itself crosses the window, not whether its ends lie inside.
TEST_F(TempDimensions, OnlyADimensionTheWindowDoesNotShowIsMovedThroughItsMiddle)
{
    // The corner case shows why testing the ends is not enough: from (-40, 60) to (60, -40) the
    // line follows x + y = 20, so it is visible between (0, 20) and (20, 0) although both ends are
    // outside.
    struct Case {
        const char* what;
        Location2 from;
        Location2 to;
        bool moved;
    };
    // The window is 400 x 300 device pixels.
    const Case cases[] = {
        {"both ends left of the window", {-80.0, 40.0}, {-20.0, 260.0}, true},
        {"both ends below the window", {50.0, 340.0}, {350.0, 360.0}, true},
        {"both ends above, running along the top", {-50.0, -30.0}, {450.0, -30.0}, true},
        {"crossing the window with both ends outside", {-50.0, 100.0}, {450.0, 120.0}, false},
        {"crossing a corner, both ends outside on different sides", {-40.0, 60.0}, {60.0, -40.0}, false},
        {"inside the window", {100.0, 100.0}, {300.0, 200.0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int deaths = 0;
        dimenLine* dimension = temporaryBetween(c.from, c.to, deaths);
        // A copy, because adding the dimension may shift the segment it holds.
        const pvector before = dimension->getBaseSegment();
        mEdit->addTempDimension(dimension);
        ASSERT_EQ(mEdit->getTempDimensions().back(), dimension);
        const pvector& after = dimension->getBaseSegment();
        // Direction and length stay in every case.
        EXPECT_DOUBLE_EQ(after.getVector().dx, before.getVector().dx);
        EXPECT_DOUBLE_EQ(after.getVector().dy, before.getVector().dy);
        EXPECT_DOUBLE_EQ(after.getLength(), before.getLength());
        if (c.moved) {
            // A side value of zero means that the line now runs through the window's middle. The
            // tolerance grows with the length of the line.
            EXPECT_NEAR(dimension->pointSide(middle()), 0.0, 1e-9 * before.getLength());
            // Moved straight across its own direction.
            const Vector2 shift(before.getStart(), after.getStart());
            // A dot product of zero means that the shift has no part along the line.
            EXPECT_NEAR(shift.dx * before.getVector().dx + shift.dy * before.getVector().dy, 0.0, 1e-9);
        } else {
            EXPECT_EQ(after.getStart(), before.getStart());
        }
        // Clearing deletes the dimension, which writes to the counter, so it has to happen before
        // the counter leaves scope at the end of the pass.
        mEdit->clearTempDimensions();
        EXPECT_EQ(deaths, 1);
    }
}

TEST_F(TempDimensions, ReleasingTheListDeletesTemporaryDimensionsAndOnlyUnflagsThePlansOwn)
{
    // Declared before planOwn and so destroyed after it: the plan's own dimension still counts its
    // death when the test ends.
    int deaths = 0;
    auto* own = new CountedDimension(deaths);
    own->setBaseSegment(pvector(middle(), Location2(middle().x + 1.0, middle().y)));
    const std::unique_ptr<dimenLine> planOwn(own);
    // Both temporary kinds are tried. The helper makes kind 5, and the second pass changes its
    // dimension to 6 once it is in the list.
    for (const int16_t kind : {5, 6}) {
        mEdit->addTempDimension(temporaryBetween(Location2(100, 100), Location2(200, 100), deaths));
        static_cast<dimenLine*>(mEdit->getTempDimensions().back())->setDimensionKind(kind);
    }
    mEdit->addTempDimension(own);
    // The flag marks a dimension that is merely on loan from the plan; a temporary one does not
    // get it.
    EXPECT_TRUE(own->isShownByEdit());
    EXPECT_FALSE(mEdit->getTempDimensions().front()->isShownByEdit());
    ASSERT_EQ(mEdit->getTempDimensions().size(), 3u);

    mEdit->clearTempDimensions();
    EXPECT_TRUE(mEdit->getTempDimensions().empty());
    // Three were listed and two died: the temporary ones are deleted, the third still belongs to
    // planOwn.
    EXPECT_EQ(deaths, 2);
    EXPECT_FALSE(own->isShownByEdit());
    // Removing one that is no longer listed, or none, changes nothing.
    mEdit->removeTempDimension(own);
    mEdit->removeTempDimension(nullptr);
    EXPECT_EQ(deaths, 2);
}

// Selects one of the two measured spots and follows the plan's dimension through reset, a move of
// the spot and the end of the edit, at which it must be unflagged but alive.
TEST_F(TempDimensions, ThePlansDimensionsOfASelectedObjectShowWithItAndGoBackWhenTheEditEnds)
{
    plan sheet(&mDocument);
    mView.setBasePlanPtr(&sheet);
    Spot start(Location2(0, 0));
    Spot end(Location2(4, 0));
    Spot elsewhere(Location2(9, 9));
    int deaths = 0;
    auto* tied = new CountedDimension(deaths);
    tied->setBaseSegment(pvector(start.mAt, end.mAt));
    tied->getMarks().push_back(dimenLine::makeMark(&start, dimenLine::kStartMark));
    tied->getMarks().push_back(dimenLine::makeMark(&end, dimenLine::kEndMark));
    tied->rebuild();
    auto* other = new CountedDimension(deaths);
    // Tied to a spot that is not selected, so a reset must not bring this one in.
    other->getMarks().push_back(dimenLine::makeMark(&elsewhere, dimenLine::kStartMark));
    sheet.getDimensionList() = {tied, other};

    // An edit apart from the fixture's, so that the test can end it and look at the dimensions
    // afterwards.
    edit* selected = new edit(mView);
    selected->setObject(&end);
    selected->reset();
    selected->reset();
    // Once, however often the edit resets; the one that measures another
    // object stays out.
    EXPECT_EQ(selected->getTempDimensions(), (std::vector<dimenLine*>{tied}));
    EXPECT_TRUE(tied->isShownByEdit());

    // The marks move with what they are tied to, and the line with them.
    end.mAt = Location2(7, 0);
    // Two steps: after the recompute the end mark stands at 7, measured from the line's start at
    // (0, 0); after the update the line itself has grown from 4 to 7.
    selected->recomputeTempDimensions();
    ASSERT_EQ(tied->getMarks().size(), 2u);
    EXPECT_DOUBLE_EQ(tied->getMarks()[1].mPosition, 7.0);
    selected->updateTempDimensions();
    EXPECT_DOUBLE_EQ(tied->getLength(), 7.0);

    edit::destroy(selected);
    EXPECT_EQ(deaths, 0);
    EXPECT_FALSE(tied->isShownByEdit());
    ASSERT_EQ(sheet.getDimensionList().size(), 2u);
    // The list is emptied before the dimensions are deleted, so that the plan is not left with
    // pointers to them when it goes out of scope.
    sheet.getDimensionList().clear();
    delete tied;
    delete other;
    // The view outlives this local plan and must not keep pointing at it.
    mView.setBasePlanPtr(nullptr);
}

// Starts a drag through a press on a handle, moves the dragged copy by hand, draws the feedback
// into a bitmap and looks for ink along the row where the line should run.
TEST_F(TempDimensions, APlanDimensionTiedToADraggedObjectIsDrawnWhereTheDraggedCopyStands)
{
    useFlatTransform();
    // The plan's settings give the line its number and terminators.
    mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument));
    plan sheet(&mDocument);
    mView.setBasePlanPtr(&sheet);
    // The fixture's edit was made before the flat transform, the settings and the base plan were
    // in place, so a new one takes over.
    edit::destroy(mEdit);
    mEdit = new edit(mView);
    // A line along the screen's row 250, from the anchor to the object.
    MovableSpot moving(at(200, 250));
    Spot anchor(at(100, 250));
    dimenLine tied(nullptr, nullptr);
    tied.joinPlan(&sheet);
    tied.setBaseSegment(pvector(anchor.mAt, moving.mAt));
    tied.getMarks().push_back(dimenLine::makeMark(&anchor, dimenLine::kStartMark));
    tied.getMarks().push_back(dimenLine::makeMark(&moving, dimenLine::kEndMark));
    tied.rebuild();
    sheet.getDimensionList() = {&tied};
    mEdit->setObject(&moving);
    mEdit->addTempDimension(&tied);
    auto behavior = std::make_unique<edittest::RecordingBehavior>(mLog);
    // The handle sits where the object stands, so that the press at the same point hits it and
    // starts the drag.
    behavior->addHandle(200.0, 250.0);
    edittest::RecordingBehavior& recording = *behavior;
    mEdit->pushBehavior(std::move(behavior));
    info().setMoveEdit(mEdit);
    ASSERT_TRUE(press(200, 250));
    auto* copy = dynamic_cast<MovableSpot*>(recording.getEditObjectRecord().getFirst().get());
    ASSERT_NE(copy, nullptr);
    // Only the copy goes to x = 300; the real object stays at 200. The stretch between them tells
    // which of the two the drawn line follows.
    copy->mAt = at(300, 250);

    draw_test::Target target(400, 300);
    windContext context(&mView, target.holder);
    mEdit->drawEditFeedback(context);
    // Counts the pixels that are not white in a square of 7 by 7 around a point. The mask drops
    // the top byte, so just the three colour bytes are compared. The centre must lie at least 3
    // pixels inside the bitmap.
    const auto inkNear = [&](int cx, int cy) {
        int count = 0;
        for (int y = cy - 3; y <= cy + 3; ++y) {
            for (int x = cx - 3; x <= cx + 3; ++x) {
                count += (target.at(x, y) & 0x00FFFFFFu) != 0x00FFFFFFu ? 1 : 0;
            }
        }
        return count;
    };
    // The dimension runs from the anchor on to the copy, past the object,
    // and no further.
    EXPECT_GT(inkNear(150, 250), 0);
    // x = 260 lies beyond the real object and short of the copy, so ink here proves that the line
    // was drawn to the copy. x = 340 lies past the copy and must stay blank.
    EXPECT_GT(inkNear(260, 250), 0);
    EXPECT_EQ(inkNear(340, 250), 0);
    // The plan's own dimension stays where it was.
    EXPECT_NEAR(tied.getEndPoint().distanceTo(moving.mAt), 0.0, 1e-9);

    edit::destroy(mEdit);
    EXPECT_FALSE(tied.isShownByEdit());
    // The listed dimension is a local of this test and is destroyed before the plan, so the list
    // must let go of it first.
    sheet.getDimensionList().clear();
    mView.setBasePlanPtr(nullptr);
}

TEST_F(TempDimensions, ADimensionWhoseEndsMetLeavesTheListOnUpdate)
{
    Spot a(Location2(0, 0));
    Spot b(Location2(3, 0));
    int deaths = 0;
    // Builds a dimension of length 3 between the two spots. The result has no owner yet: the
    // caller gives it to the edit or to a unique_ptr, depending on its kind.
    const auto tiedTo = [&](int16_t kind) {
        auto* dimension = new CountedDimension(deaths);
        dimension->setDimensionKind(kind);
        dimension->setBaseSegment(pvector(a.mAt, b.mAt));
        dimension->getMarks().push_back(dimenLine::makeMark(&a, dimenLine::kStartMark));
        dimension->getMarks().push_back(dimenLine::makeMark(&b, dimenLine::kEndMark));
        dimension->rebuild();
        return dimension;
    };
    dimenLine* temporary = tiedTo(5);
    const std::unique_ptr<dimenLine> own(tiedTo(0));
    mEdit->addTempDimension(temporary);
    mEdit->addTempDimension(own.get());
    // While the spots are 3 apart an update keeps both dimensions, which shows that the later
    // removal comes from the ends meeting.
    mEdit->updateTempDimensions();
    EXPECT_EQ(mEdit->getTempDimensions().size(), 2u);
    b.mAt = a.mAt;
    // Both marks now stand at (0, 0) and the length is 0. The update notices this by itself, with
    // no recompute called before it.
    mEdit->updateTempDimensions();
    EXPECT_TRUE(mEdit->getTempDimensions().empty());
    // The temporary one is deleted, the plan's own only let go.
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(own->isShownByEdit());
}

TEST_F(TempDimensions, ExactlyOneMouseButtonDownCountsAllFiveButtons)
{
    using host::Key;
    // The second flag is narrower than the first: with no button down both are false, with two or
    // more only the first is true.
    struct Case {
        std::vector<Key> down;
        bool any;
        bool exactlyOne;
    };
    const Case cases[] = {
        {{}, false, false},
        {{Key::LeftButton}, true, true},
        {{Key::ExtraButton2}, true, true},
        {{Key::LeftButton, Key::RightButton}, true, false},
        {{Key::MiddleButton, Key::ExtraButton1}, true, false},
        {{Key::LeftButton, Key::RightButton, Key::MiddleButton}, true, false},
        // Keys are no buttons.
        {{Key::Control, Key::RightButton}, true, true},
    };
    for (const Case& c : cases) {
        // Key state is shared between the passes. Without this the left button of the second case
        // would still be down in the third, which expects exactly one.
        host::releaseAllKeys();
        for (const Key key : c.down) {
            host::setKeyDown(key, true);
        }
        EXPECT_EQ(anyMouseButtonDown(), c.any) << c.down.size();
        EXPECT_EQ(exactlyOneMouseButtonDown(), c.exactlyOne) << c.down.size();
    }
}

// A line on the document's floor.
class DimensionedFloorLine : public Line {
public:
    using Line::Line;
    // Lets a line name a floor plan without being inserted into one. It answers null until a test
    // sets placedOn.
    basePlan* getBasePlanPtr() const override { return placedOn; }
    basePlan* placedOn = nullptr;
};

class ArrowEnds : public TempDimensions {
protected:
    ArrowEnds()
    {
        mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument));
        // The document takes ownership of the plan, so the lines fetch a plain pointer to it with
        // getFloorPlan.
        mDocument.setFloorPlan(0, std::make_unique<plan>(&mDocument));
        mTarget.setDocument(mDocument);
        mTarget.placedOn = mDocument.getFloorPlan(0);
    }
    // A line with arrows from (5, 8) down to the target's point (5, 0), its
    // end tied to the target there.
    void attach(DimensionedFloorLine& holder)
    {
        holder.setDocument(mDocument);
        holder.placedOn = mDocument.getFloorPlan(0);
        // Arrows are turned on before the end record is used. Only the end is tied, so the start
        // has no target to follow.
        holder.setHasArrows(true, mDocument.getFloorPlan(0));
        holder.getEndRecord()->getEnd().attach(mTarget, holder, Location2(5, 0), false);
    }

    DimensionedFloorLine mTarget{pvector(Location2(0, 0), Location2(10, 0))};
};

TEST_F(ArrowEnds, AnEndThatDriftedByRoundingIsPutBackOntoItsTargetAndAFartherOneIsLeftAlone)
{
    struct Case {
        const char* what;
        double dx;
        bool follows;
    };
    // The spacing of doubles just above 5, 2^-50 or about 8.9e-16. So 900 units are about 8e-13,
    // while the 1e-6 of the third case is more than a billion units and counts as a real distance.
    const double ulp = std::nextafter(5.0, 6.0) - 5.0;
    const Case cases[] = {
        {"a few units of the last place", 7 * ulp, true},
        {"just within 1000 units", 900 * ulp, true},
        {"far beyond rounding", 1e-6, false},
        {"a plain distance", 0.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DimensionedFloorLine holder(pvector(Location2(5, 8), Location2(5, 0)));
        attach(holder);
        // The expected point comes from the reference itself and not from the literal (5, 0),
        // because the reference may work it out with a rounding error of its own.
        const Location2 target = holder.getEndRecord()->getEnd().getPosition();
        ASSERT_NEAR(target.x, 5.0, 1e-12);
        // The end is put off its target's point without the reference
        // knowing.
        const Location2 off(target.x + c.dx, target.y);
        holder.setPvector(pvector(Location2(5, 8), off));
        mEdit->updateArrowAttachments(holder, mDocument, true);
        const Location2 end = holder.getPvector().getEndPoint(ENDV);
        if (c.follows) {
            EXPECT_EQ(end, target);
        } else {
            // A larger gap is not closed: the end keeps the place it was given, although it is
            // still attached.
            EXPECT_EQ(end, off);
        }
        // The start had nothing to follow.
        EXPECT_EQ(holder.getPvector().getStart(), Location2(5, 8));
    }
}

TEST_F(ArrowEnds, LinesWithoutArrowsAndEndsWithoutTargetsAreLeftAlone)
{
    // Arrows were never turned on for this line, so the update has no ends to work on.
    DimensionedFloorLine plain(pvector(Location2(5, 8), Location2(5, 0)));
    plain.setDocument(mDocument);
    const pvector before = plain.getPvector();
    mEdit->updateArrowAttachments(plain, mDocument, true);
    EXPECT_EQ(plain.getPvector().getEndPoint(ENDV), before.getEndPoint(ENDV));

    // This one has arrows, but neither end was attached, so there is no target to pull the end
    // away from (5, 0).
    DimensionedFloorLine loose(pvector(Location2(5, 8), Location2(5, 0)));
    loose.setDocument(mDocument);
    loose.setHasArrows(true, mDocument.getFloorPlan(0));
    mEdit->updateArrowAttachments(loose, mDocument, true);
    EXPECT_EQ(loose.getPvector().getEndPoint(ENDV), Location2(5, 0));

    // Detached ends point at nothing any more.
    DimensionedFloorLine tied(pvector(Location2(5, 8), Location2(5, 0)));
    attach(tied);
    // Makes sure that the end is tied beforehand; otherwise the check after detaching would pass
    // without proving anything.
    ASSERT_TRUE(tied.getEndAttachment().isAttached());
    detachArrowEnds(tied);
    EXPECT_FALSE(tied.getEndAttachment().isAttached());
    EXPECT_FALSE(tied.getStartAttachment().isAttached());
}

} // namespace

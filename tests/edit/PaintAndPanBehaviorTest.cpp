// The paint-tool base keeps the status bar telling what is painted onto
// what lies under the pointer and never snaps; the pan behaviour made for
// Pan Window and for the sticky pan shows the open or the closed hand and
// ends with its gesture or goes on.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "edit/AbstractPaintBehavior.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/MaterialPainterBehavior.h"
#include "edit/PainterSettings.h"
#include "edit/PanEditBehavior.h"
#include "host/KeyState.h"
#include "materials/matDesc.h"
#include "model/SnapAlgorithm.h"

namespace {

using edittest::EditFixture;

// A painter of a named material onto the object named for a point left of
// x = 100; to the right lies nothing.
class TestPainter : public AbstractPaintBehavior {
public:
    TestPainter(edit& owner, std::string material) : AbstractPaintBehavior(owner, false), mMaterial(std::move(material)) {}
    std::string describePaintSource() const override { return mMaterial; }
    std::string describePaintTarget(const Location2& point) const override
    {
        // An empty name stands for no target, and statusText then leaves out the target part.
        return point.x < 100.0 ? "Wall 3" : std::string();
    }
    bool mouseUp(std::vector<lobject*>&, lobject*, lobject*) override { return true; }

private:
    std::string mMaterial;
};

class PaintAndPanBehavior : public EditFixture {};

} // namespace

TEST_F(PaintAndPanBehavior, APainterTellsWhatItPaintsOntoWhatAndNeverSnaps)
{
    mEdit = new edit(mView);
    auto owned = std::make_unique<TestPainter>(*mEdit, "Red Brick");
    // The reference is taken before ownership moves to the edit. It stays usable only until the
    // edit is destroyed.
    TestPainter& painter = *owned;
    mEdit->pushBehavior(std::move(owned));
    painter.rebuildHandles();

    struct Case {
        int x;
        std::string status;
    };
    // The two positions lie on either side of the painter's limit of 100, so the same painter
    // reports first with a target and then without one.
    for (const Case& hover : {Case{50, "Painting: Red Brick - Target: Wall 3"}, Case{150, "Painting: Red Brick"}}) {
        // Emptying the list first makes sure that the text checked comes from this hover and not
        // from an earlier one.
        mStatus.clear();
        EXPECT_TRUE(painter.tryHandles(hover.x, 40)) << hover.x;
        ASSERT_FALSE(mStatus.empty());
        EXPECT_EQ(mStatus.back(), hover.status);
    }
    EXPECT_EQ(AbstractPaintBehavior::statusText("", ""), "Painting: ");

    // The list starts with two algorithms, so finding it empty shows that the painter removed
    // them.
    SnapAlgorithmList algorithms{std::make_shared<ClosestPointSnapAlgorithm>(Location3(1, 2, 0)),
                                 std::make_shared<ClosestPointSnapAlgorithm>(Location3(3, 4, 0))};
    painter.adjustSnapAlgorithms(algorithms);
    EXPECT_TRUE(algorithms.empty());

    // The right button paints nothing; the left one does.
    painter.setMouseButton(kMouseRight - 1);
    EXPECT_FALSE(painter.mouseDown(nullptr));
    painter.setMouseButton(kMouseLeft - 1);
    EXPECT_TRUE(painter.mouseDown(nullptr));

    // Destroying the edit also ends the painter it owns, and that must clear the status bar. The
    // recorded texts are emptied first so that the last one can only come from this step.
    mStatus.clear();
    edit::destroy(mEdit);
    ASSERT_FALSE(mStatus.empty());
    EXPECT_EQ(mStatus.back(), "");
}

TEST_F(PaintAndPanBehavior, ThePanOfEachCommandShowsItsHandAndEndsOrGoesOnAfterItsGesture)
{
    mEdit = new edit(mView);
    struct Case {
        int32_t behaviorId;
        int32_t command;
        bool finished;
    };
    for (const Case& made : {Case{PanEditBehavior::kPanWindowBehaviorId, kPanWindowCommand, true},
                             Case{PanEditBehavior::kStickyPanBehaviorId, kStickyPanCommand, false}}) {
        // The behaviour is not pushed onto the edit, so this pointer owns it and frees it at the
        // end of each pass, while the edit it refers to still exists.
        const std::unique_ptr<EditBehavior> behavior = EditBehaviorFactory::create(made.behaviorId, *mEdit);
        auto* pan = dynamic_cast<PanEditBehavior*>(behavior.get());
        ASSERT_NE(pan, nullptr) << made.behaviorId;
        EXPECT_EQ(pan->getCommandId(), made.command);
        EXPECT_EQ(pan->isFinished(), made.finished);
        EXPECT_FALSE(pan->changesDocument());
        // The cursor follows the key state at the moment it is asked for: the same pan object
        // changes hands with no mouse event in between.
        host::setKeyDown(host::Key::LeftButton, false);
        EXPECT_EQ(pan->getCursorId(), PanEditBehavior::kOpenHandCursor);
        host::setKeyDown(host::Key::LeftButton, true);
        EXPECT_EQ(pan->getCursorId(), PanEditBehavior::kClosedHandCursor);
        // Without a button down a drag step scrolls nothing and is refused.
        host::setKeyDown(host::Key::LeftButton, false);
        EXPECT_FALSE(pan->mouseDrag(nullptr));
        // The pointer is taken as it is.
        Location2 out;
        // Fractional coordinates would reveal any rounding or snapping to a grid.
        pan->snapPoint(Location2(12.25, -3.5), out);
        EXPECT_EQ(out, Location2(12.25, -3.5));
    }
    edit::destroy(mEdit);
}

TEST_F(PaintAndPanBehavior, InAPlanViewThePainterNamesItsPaintShowsItsBrushAndPaintsNothing)
{
    // The blend setting and the painter's material live outside the fixture's edit, so the test
    // remembers the setting and restores it at the end; otherwise later tests would start from the
    // last case.
    const bool blending = isBlendingColors();
    auto blue = std::make_shared<matDesc>();
    blue->setName("Blue");
    auto brick = std::make_shared<matDesc>();
    brick->setName("Brick");
    brick->setTexture("brick.jpg", false);
    struct Case {
        std::shared_ptr<matDesc> paint;
        bool blend;
        std::string status;
        int32_t cursor;
    };
    // Cursor 68 needs both blending and a plain colour. Blue without blending, the textured brick
    // and the default material each get 25, the last two even with blending on.
    const std::vector<Case> cases{
        {blue, true, "Painting: Blue", 68},
        {blue, false, "Painting: Blue", 25},
        {brick, true, "Painting: Brick", 25},
        {getPainterNoMaterial(), true, "Painting: Use default material", 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // The setting can only be flipped here, so it is compared first; an unconditional toggle
        // would give the wrong state whenever it already matched.
        if (isBlendingColors() != c.blend) {
            toggleBlendColors();
        }
        setPainterMaterial(c.paint);
        mEdit = new edit(mView);
        mEdit->setMode(23478);
        std::unique_ptr<EditBehavior> made = EditBehaviorFactory::create(MaterialPainterBehavior::kBehaviorCode, *mEdit);
        // The typed pointer is taken before the move below empties the owner; from then on the
        // edit keeps the painter alive.
        auto* painter = dynamic_cast<MaterialPainterBehavior*>(made.get());
        ASSERT_NE(painter, nullptr);
        mEdit->pushBehavior(std::move(made));
        painter->rebuildHandles();
        EXPECT_EQ(painter->getPaintingMaterial(), c.paint);
        mStatus.clear();
        painter->tryHandles(50, 40);
        ASSERT_FALSE(mStatus.empty());
        EXPECT_EQ(mStatus.back(), c.status) << "no target in a plan view";
        EXPECT_EQ(painter->getCursorId(), c.cursor);
        std::vector<lobject*> changed;
        EXPECT_FALSE(painter->mouseUp(changed, nullptr, nullptr)) << "a click in a plan view paints nothing";
        edit::destroy(mEdit);
        mEdit = nullptr;
    }
    if (isBlendingColors() != blending) {
        toggleBlendColors();
    }
    setPainterMaterial(nullptr);
}

TEST_F(PaintAndPanBehavior, InAPlanViewTheEyedropperTakesNothingUpAndLeavesAnEmptyStatusBar)
{
    auto blue = std::make_shared<matDesc>();
    blue->setName("Blue");
    // A known material is set beforehand so that the later comparison can tell an untouched choice
    // from one replaced or cleared by the click.
    setPainterMaterial(blue);
    mEdit = new edit(mView);
    mEdit->setMode(20041);
    std::unique_ptr<EditBehavior> made = EditBehaviorFactory::create(MaterialPickerBehavior::kBehaviorCode, *mEdit);
    auto* picker = dynamic_cast<MaterialPickerBehavior*>(made.get());
    ASSERT_NE(picker, nullptr);
    mEdit->pushBehavior(std::move(made));
    picker->rebuildHandles();
    EXPECT_EQ(picker->getCursorId(), 40);
    EXPECT_FALSE(picker->changesDocument());
    picker->tryHandles(50, 40);
    std::vector<lobject*> changed;
    EXPECT_FALSE(picker->mouseUp(changed, nullptr, nullptr));
    // This compares pointers, so another material with the same name would not pass.
    EXPECT_EQ(getPainterMaterial(), blue) << "nothing was taken up";
    mStatus.clear();
    edit::destroy(mEdit);
    mEdit = nullptr;
    ASSERT_FALSE(mStatus.empty());
    EXPECT_EQ(mStatus.back(), "") << "leaving the eyedropper empties the status bar";
    setPainterMaterial(nullptr);
}

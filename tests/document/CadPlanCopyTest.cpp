// Copies of CAD plans and the section line a cross section cuts along.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "document/Document.h"
#include "document/cadPlan.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/Vector2.h"
#include "foundation/devTrans3.h"
#include "foundation/pvector.h"
#include "foundation/segment3.h"

namespace {

// Checks that a cloned CAD plan carries its settings and drawing but none of its ties to document,
// view or camera, that a plain assign leaves the target's number alone, and how a cross section
// finds its cutting line. The copy tests fill a source with distinctive values and read them back
// from the other plan. The section test gives a plan a direction and a scene transform, both of
// which have to be set before computeSectionLine is called.
constexpr double kCadPlanCopyTolerance = 1e-9;

TEST(CadPlanCopy, CloneIsDetachedButKeepsTheDrawing)
{
    Document document;
    auto source = std::make_unique<cadPlan>(&document);
    source->setName("Elevation A");
    source->setViewKind(4);
    source->setSaved(1);
    source->setViewFloorNumber(2);
    source->setDisplayOption(77, true);
    source->setEyePoint(Location3(1, 2, 3));
    source->setViewDirection(Location3(0, 1, 0));
    source->setDefaultCalloutSize(12);
    source->setDefaultCalloutFlag(true);
    source->setSpareShort(9);
    cadPlan::CameraSettings camera;
    camera.sectionFlag = 1;
    camera.value = 4.5;
    camera.mode = 1;
    source->takeCameraSettings(camera);
    Line* drawn = new Line(pvector(Location2(0, 0), Location2(5, 5)));
    source->addAnnotation(drawn);
    // Adoption moves the plan into the document and gives it a number; source is empty afterwards,
    // so the rest of the test goes through the returned pointer.
    cadPlan* held = document.adoptCadPlan(std::move(source), true);
    ASSERT_NE(held, nullptr);
    ASSERT_GE(held->getNumber(), 0);

    // clone hands over a bare pointer that the caller must delete, hence the immediate wrapping.
    std::unique_ptr<lobject> cloned(held->clone());
    auto* copy = dynamic_cast<cadPlan*>(cloned.get());
    ASSERT_NE(copy, nullptr);
    // The adopted source has a number of 0 or more; -1 shows that the copy has not taken it over.
    EXPECT_EQ(copy->getNumber(), -1);
    EXPECT_EQ(copy->getCadPlanOwner(), nullptr);
    EXPECT_EQ(copy->getLinkedView(), nullptr);
    // Only the camera object is left behind. Its settings are copied, as the value 4.5 and mode 1
    // below show.
    EXPECT_EQ(copy->getCameraObject(), nullptr);
    EXPECT_EQ(copy->getTypeName(), "Elevation A");
    EXPECT_EQ(copy->getViewKind(), 4);
    EXPECT_EQ(copy->getSaved(), 1);
    EXPECT_EQ(copy->getViewFloorNumber(), 2);
    EXPECT_TRUE(copy->hasDisplayOption(77));
    // The neighbouring option was never set, so a copy that turned on everything would fail here.
    EXPECT_FALSE(copy->hasDisplayOption(76));
    EXPECT_EQ(copy->getEyePoint().y, 2.0);
    EXPECT_EQ(copy->getDefaultCalloutSize(), 12);
    EXPECT_TRUE(copy->getDefaultCalloutFlag());
    EXPECT_EQ(copy->getSpareShort(), 9);
    EXPECT_EQ(copy->getCameraSettings().value, 4.5);
    EXPECT_EQ(copy->getCameraSettings().mode, 1);
    ASSERT_EQ(copy->getAnnotationList().size(), 1u);
    // The line must be a new object with equal geometry, ending at x = 5 like the source's. A
    // shared pointer would tie the two drawings together.
    EXPECT_NE(copy->getAnnotationList().front(), drawn);
    auto* line = dynamic_cast<Line*>(copy->getAnnotationList().front());
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->getPvector().getEndPoint(ENDV).x, 5.0, kCadPlanCopyTolerance);
    // The source keeps its own objects.
    EXPECT_EQ(held->getAnnotationList().front(), drawn);
}

TEST(CadPlanCopy, AssignWithoutDetachKeepsTheOwnNumber)
{
    Document document;
    cadPlan source(&document);
    source.setNumber(4);
    source.setViewKind(6);
    cadPlan target(&document);
    target.setNumber(8);
    // With false the contents are copied but the identity stays: the target takes kind 6 from the
    // source and keeps 8 instead of becoming 4.
    target.assign(source, false);
    EXPECT_EQ(target.getNumber(), 8);
    EXPECT_EQ(target.getViewKind(), 6);
}

// Direction, section and eye are the inputs; start, across and height describe the expected line.
// In both rows the height equals the y of the drawn section, 5 and 2.
struct SectionCase {
    Location3 direction;
    pvector section;
    Location3 eye;
    Location2 start;
    Vector2 across;
    double height;
};

TEST(CadPlanSection, RunsAcrossTheViewSetBackByTheEye)
{
    const SectionCase cases[] = {
        // Looking along +y: the line runs towards -x from the foot of the
        // origin, moved 5 (the eye's distance) to the right of it.
        {Location3(0, 1, 0), pvector(Location2(0, 5), Location2(20, 5)), Location3(3, -4, 0), Location2(0, 5),
         Vector2(-1, 0), 5.0},
        // A section drawn towards -x turns the line round.
        {Location3(0, 1, 0), pvector(Location2(10, 2), Location2(2, 2)), Location3(-10, 7, 0), Location2(-10, -7),
         Vector2(1, 0), 2.0},
    };
    for (const SectionCase& c : cases) {
        Document document;
        cadPlan section(&document);
        section.setViewDirection(c.direction);
        devTrans3 view;
        CameraPlacement placement;
        placement.viewSegment = segment3(c.eye, Location3(0, 1, 0));
        view.placeFromCamera(placement);
        section.setSceneTransform(view);
        // Confirms that the transform really stands at the eye, so a wrong line below can't come
        // from a badly placed view.
        ASSERT_NEAR(section.getSceneTransform().getEyePoint().x, c.eye.x, kCadPlanCopyTolerance);
        double height = 0.0;
        // Gives two results: the line is returned and the height is written through the second
        // argument.
        const pvector line = section.computeSectionLine(c.section, height);
        EXPECT_NEAR(line.getStart().x, c.start.x, kCadPlanCopyTolerance);
        EXPECT_NEAR(line.getStart().y, c.start.y, kCadPlanCopyTolerance);
        EXPECT_NEAR(line.getDirection(STARTV).dx, c.across.dx, kCadPlanCopyTolerance);
        EXPECT_NEAR(line.getDirection(STARTV).dy, c.across.dy, kCadPlanCopyTolerance);
        // Turning or moving the line must not stretch it: the rows keep lengths 20 and 8, the
        // second being drawn from x = 10 to x = 2.
        EXPECT_NEAR(line.getLength(), c.section.getLength(), kCadPlanCopyTolerance);
        EXPECT_EQ(height, c.height);
    }
}

} // namespace

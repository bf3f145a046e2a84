// A polyline dragged with the move edit moves whole: every edge, not only
// its box, and the moved edges are what is saved.
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "cad/polyLine.h"
#include "edit/MoveEditBehavior.h"
#include "model/ObjectStreamTestSupport.h"
#include "model/TaggedObjectStream.h"

namespace {

using edittest::EditFixture;

class PolyLineMoveEditTest : public EditFixture {
protected:
    MoveEditBehavior& moveEditOf(lobject& object)
    {
        mEdit = new edit(mView);
        mEdit->setObject(&object);
        auto behavior = std::make_unique<MoveEditBehavior>(mEdit);
        // The reference is taken before the behaviour is handed over; the edit owns it afterwards,
        // so it must not outlive mEdit.
        MoveEditBehavior& made = *behavior;
        mEdit->pushBehavior(std::move(behavior));
        mEdit->refreshHandles();
        info().setMoveEdit(mEdit);
        return made;
    }
};

// The end points are copied by value, so a list taken before a move keeps the old positions to
// compare with.
std::vector<std::pair<Location2, Location2>> segmentsOfInPolyLineMoveEdit(const polyLine& poly)
{
    std::vector<std::pair<Location2, Location2>> segments;
    for (Line* edge : poly.getEdges()) {
        segments.emplace_back(edge->getStart(), edge->getEndPoint(ENDV));
    }
    return segments;
}

TEST_F(PolyLineMoveEditTest, DraggedPolylineMovesItsEdgesAndSavesThem)
{
    polyLineS poly;
    // Clockwise, as outlines are kept (reading turns the other way round).
    const Location2 points[] = {{1, 1}, {1, 4}, {5, 4}, {5, 1}};
    for (int i = 0; i < 4; ++i) {
        // The modulo joins the last point back to the first: edge 3 runs from (5, 1) to (1, 1).
        poly.appendEdge(new Line(pvector(points[i], points[(i + 1) % 4])));
    }
    poly.setClosed(true);
    poly.recalculate();
    // The expected edges are worked out before the move, shifted by the drag from (3, 2) to (5,
    // 1), which is (+2, -1).
    std::vector<std::pair<Location2, Location2>> expected = segmentsOfInPolyLineMoveEdit(poly);
    for (auto& [a, b] : expected) {
        a = Location2(a.x + 2, a.y - 1);
        b = Location2(b.x + 2, b.y - 1);
    }

    MoveEditBehavior& mover = moveEditOf(poly);
    // The move is the difference between this start point and the edit's plan point, so both must
    // be set before mouseUp applies it.
    mover.setStartPoint(Location2(3, 2));
    mEdit->setPlanPoint(Location2(5, 1));
    std::vector<lobject*> changed{&poly};
    ASSERT_TRUE(mover.mouseUp(changed, &poly, nullptr));

    const auto moved = segmentsOfInPolyLineMoveEdit(poly);
    ASSERT_EQ(moved.size(), expected.size());
    for (size_t i = 0; i < moved.size(); ++i) {
        EXPECT_NEAR(moved[i].first.x, expected[i].first.x, 1e-9) << i;
        EXPECT_NEAR(moved[i].first.y, expected[i].first.y, 1e-9) << i;
        EXPECT_NEAR(moved[i].second.x, expected[i].second.x, 1e-9) << i;
        EXPECT_NEAR(moved[i].second.y, expected[i].second.y, 1e-9) << i;
    }
    // The moved outline spans x from 3 to 7 and y from 0 upwards, so the box starts at the middle
    // of the bottom side, (5, 0). Before the move that was (3, 1).
    EXPECT_NEAR(poly.getBox().getStart().x, 5.0, 1e-9);
    EXPECT_NEAR(poly.getBox().getStart().y, 0.0, 1e-9);

    object_test::FileLikeStream out;
    poly.writeObject(out);
    object_test::FileLikeStream in(out.bytes());
    std::unique_ptr<lobject> back(readObject(in));
    auto* read = dynamic_cast<polyLineS*>(back.get());
    ASSERT_NE(read, nullptr);
    const auto saved = segmentsOfInPolyLineMoveEdit(*read);
    ASSERT_EQ(saved.size(), moved.size());
    for (size_t i = 0; i < saved.size(); ++i) {
        // The stored coordinates must come back exactly, so no tolerance is allowed here, unlike
        // in the check of the move itself.
        EXPECT_EQ(saved[i], moved[i]) << i;
    }
}

} // namespace

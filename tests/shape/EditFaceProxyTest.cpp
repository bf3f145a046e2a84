// The first face of a shape as an editable polyline: its loops, its copies,
// and the edited outline written back into the shape.
#include <gtest/gtest.h>

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <cmath>
#include <memory>
#include <vector>

#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "shape/EditFaceProxy.h"
#include "shape/PolylineFaceBuilder.h"
#include "shape/ShapeObject.h"
#include "shape/Surface.h"

namespace {

// A ShapeObject holding one flat face at height z: the square 0..10 with,
// when asked, a 3..6 square hole.
void makeSquareFace(ShapeObject& object, bool withHole, double z = 0.0)
{
    polyLineS2 outline;
    outline.setFromPoints({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false, true);
    if (withHole) {
        auto* hole = new polyLineS2;
        hole->setFromPoints({{3, 3}, {3, 6}, {6, 6}, {6, 3}}, false, true);
        ASSERT_TRUE(outline.addContained(hole, true));
    }
    const Surface plane(Location3(0, 0, z), Location3(1, 0, 0), Location3(0, 1, 0));
    object.setShape(PolylineFaceBuilder(&outline, plane).getFace());
}

double proxyFaceArea(const TopoDS_Shape& shape)
{
    GProp_GProps properties;
    BRepGProp::SurfaceProperties(shape, properties);
    return properties.Mass();
}

int loopsOf(const polyLineS& outer)
{
    int loops = 0;
    for (const polyLineS* loop = outer.getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        ++loops;
    }
    return loops;
}

} // namespace

TEST(EditFaceProxy, TheOutlineIsTheFacesWiresAndCopiesTakeWhatTheyAreAskedFor)
{
    ShapeObject holed;
    makeSquareFace(holed, true);
    ASSERT_NEAR(std::abs(proxyFaceArea(holed.getShape())), 91.0, 1e-9);
    const EditFaceProxyConst proxy(holed);
    EXPECT_EQ(proxy.numEdges(), 4);
    EXPECT_EQ(loopsOf(proxy), 1);
    ASSERT_NE(proxy.getNextLoop(), nullptr);
    EXPECT_EQ(proxy.getNextLoop()->numEdges(), 4);
    EXPECT_NE(dynamic_cast<const EditFaceProxyConst*>(proxy.getNextLoop()), nullptr);
    // The outer loop spans the square, the hole its middle.
    EXPECT_NEAR(std::abs(const_cast<EditFaceProxyConst&>(proxy).getSignedArea()), 100.0, 1e-9);
    EXPECT_NEAR(std::abs(proxy.getNextLoop()->getSignedArea()), 9.0, 1e-9);
    EXPECT_FALSE(proxy.isBox());
    EXPECT_TRUE(proxy.isFilled());
    EXPECT_FALSE(proxy.allowsCloud());

    std::unique_ptr<lobject> whole(proxy.clone());
    const auto* copy = dynamic_cast<const EditFaceProxyConst*>(whole.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->numEdges(), 4);
    EXPECT_EQ(loopsOf(*copy), 1);
    EXPECT_TRUE(copy->getFace().IsSame(proxy.getFace()));

    std::unique_ptr<polyLine> empty(proxy.cloneEmpty());
    const auto* bare = dynamic_cast<const EditFaceProxyConst*>(empty.get());
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->numEdges(), 0);
    EXPECT_EQ(loopsOf(*bare), 0);

    // A shape without faces gives an empty outline.
    ShapeObject nothing;
    const EditFaceProxyConst none(nothing);
    EXPECT_EQ(none.numEdges(), 0);
    EXPECT_TRUE(EditFaceProxyConst::getFirstFace(nothing).IsNull());
    // A solid's first face is one side of it.
    ShapeObject box;
    box.setShape(BRepPrimAPI_MakeBox(2.0, 3.0, 4.0).Shape());
    const EditFaceProxyConst side(box);
    EXPECT_EQ(side.numEdges(), 4);
}

TEST(EditFaceProxy, AnEditedOutlineIsWrittenBackOnTheSameSurfaceWhenTheProxyGoes)
{
    ShapeObject object;
    makeSquareFace(object, false, 7.5);
    {
        EditFaceProxy proxy(object);
        ASSERT_EQ(proxy.numEdges(), 4);
        // The right side moved out by 5.
        proxy.setFromPoints({{0, 0}, {15, 0}, {15, 10}, {0, 10}}, false, true);
        // Nothing changes while the proxy is being edited.
        EXPECT_NEAR(std::abs(proxyFaceArea(object.getShape())), 100.0, 1e-9);
    }
    EXPECT_NEAR(std::abs(proxyFaceArea(object.getShape())), 150.0, 1e-9);
    Bnd_Box bounds;
    BRepBndLib::Add(object.getShape(), bounds, Standard_False);
    bounds.SetGap(0.0);
    double x0, y0, z0, x1, y1, z1;
    bounds.Get(x0, y0, z0, x1, y1, z1);
    EXPECT_NEAR(x1, 15.0, 1e-7);
    EXPECT_NEAR(z0, 7.5, 1e-7);
    EXPECT_NEAR(z1, 7.5, 1e-7);

    // A hole keeps through the round trip; the hole loop itself writes
    // nothing.
    ShapeObject holed;
    makeSquareFace(holed, true);
    const TopoDS_Shape before = holed.getShape();
    {
        EditFaceProxy proxy(holed);
        auto* hole = dynamic_cast<EditFaceProxy*>(proxy.getNextLoop());
        ASSERT_NE(hole, nullptr);
        EXPECT_TRUE(hole->writeBack());
        EXPECT_TRUE(holed.getShape().IsSame(before));
    }
    EXPECT_NEAR(std::abs(proxyFaceArea(holed.getShape())), 91.0, 1e-9);
}

TEST(EditFaceProxy, AWriteBackThatFailsIsReportedAndNotThrown)
{
    ShapeObject object;
    makeSquareFace(object, false);
    testing_support::ReportWatch watch;
    EXPECT_NO_THROW({
        EditFaceProxy proxy(object);
        // The owner lost its face while the outline was edited.
        object.setShape(TopoDS_Shape());
    });
    EXPECT_TRUE(object.getShape().IsNull());
    EXPECT_EQ(watch.added().size(), 1u);
}

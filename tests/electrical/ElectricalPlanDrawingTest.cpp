// Electrical items in plan: the symbol or its fallback square drawn at the
// anchor, the label in front of it, the pick distance of symbol and label,
// and the item's materials-list row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/ElectricalFloor.h"
#include "draw/DrawFixture.h"
#include "electrical/Electrical.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "materials/matIO.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "model/FindInfo.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "symbols/baseSymbol.h"

namespace {

struct Box {
    int32_t left = 1 << 30;
    int32_t top = 1 << 30;
    int32_t right = -1;
    int32_t bottom = -1;
    bool empty() const { return right < 0; }
};

Box boundsOf(const std::set<std::pair<int32_t, int32_t>>& pixels)
{
    Box box;
    for (const auto& [x, y] : pixels) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
    }
    return box;
}

// A scene of 200 by 200 pixels at 4 pixels to the unit.
struct ItemScene {
    ItemScene()
    {
        devTrans scale;
        scale.scaleBy(4.0, 4.0);
        scene.context.setTransform(scale);
    }
    draw_test::Scene scene{200, 200};
};

double pickDistance(Electrical& item, layerSet& layers, const Location2& point, double tolerance)
{
    FindInfo info(tolerance);
    info.mLayerSet = &layers;
    info.mPoint = point;
    FindInfoResult result(&item);
    item.findHit(info, result);
    return result.mDistance;
}

TEST(ElectricalPlanDrawing, AnItemWithoutASymbolDrawsASixUnitSquare)
{
    UnitSystemGuard imperial(false);
    ElectricalFloor f;
    // The floor owns the item.
    Electrical& item = *new Electrical(nullptr, Location2(20, 20), f.floor, Electrical::skNONE);
    item.setLabelHidden(true);
    ItemScene scene;
    item.drawObject(scene.scene.context);
    const Box box = boundsOf(scene.scene.target.painted());
    ASSERT_FALSE(box.empty()) << "nothing drawn";
    // Six units are 24 pixels each way (the far edges of a rectangle are
    // left out).
    EXPECT_NEAR(box.right - box.left, 24, 1);
    EXPECT_NEAR(box.bottom - box.top, 24, 1);
}

TEST(ElectricalPlanDrawing, AnOutletDrawsItsSymbolOnTheWallFaceAndItsLabelInFront)
{
    UnitSystemGuard imperial(false);
    ElectricalFloor f;
    auto symbol = std::make_unique<baseSymbol>(nullptr);
    symbol->setSymbolName("Duplex");
    symbol->setSymbolFlags(0x10 | 0x40);
    symbol->setDimension(0, 10.0);
    symbol->setDimension(1, 4.0);
    symbol->setDimension(2, 4.0);
    // On the wall from (0, 0) to (100, 0), on its left (upper) side; the
    // wall owns the item.
    Electrical& outlet = *new Electrical(symbol.get(), f.wall, 20.0, 0, f.floor, Electrical::skNONE);
    ASSERT_EQ(outlet.getAttachedWall(), f.wall);
    const Electrical::PlacementFrame frame = outlet.getPlacementFrame();
    EXPECT_NEAR(frame.anchor.x, 20.0, 1e-9);
    EXPECT_NEAR(std::fabs(frame.anchor.y), 3.0, 1e-9);

    ItemScene withLabel;
    outlet.drawObject(withLabel.scene.context);
    outlet.setLabelHidden(true);
    ItemScene symbolOnly;
    outlet.drawObject(symbolOnly.scene.context);
    const auto symbolPixels = symbolOnly.scene.target.painted();
    const Box box = boundsOf(symbolPixels);
    ASSERT_FALSE(box.empty());
    // Ten units along the wall, four out from its face: 40 by 16 pixels,
    // centred on 20 units along it.
    EXPECT_NEAR(box.right - box.left, 40, 1);
    EXPECT_NEAR(box.bottom - box.top, 16, 1);
    EXPECT_NEAR((box.left + box.right) / 2.0, 80.0, 1.5);

    // The label adds pixels of its own, about 16 units in front of the face.
    std::set<std::pair<int32_t, int32_t>> labelPixels;
    for (const auto& pixel : withLabel.scene.target.painted()) {
        if (symbolPixels.count(pixel) == 0) {
            labelPixels.insert(pixel);
        }
    }
    ASSERT_FALSE(labelPixels.empty()) << "no label drawn";
    const Box label = boundsOf(labelPixels);
    const double faceRow = frame.anchor.y * 4.0;
    const double labelRow = outlet.getLabelPosition().y * 4.0;
    EXPECT_NEAR(std::fabs(labelRow - faceRow), 64.0, 1e-9);
    // The text lies nearer the label's row than the wall's face.
    const double middle = (label.top + label.bottom) / 2.0;
    EXPECT_LT(std::fabs(std::fabs(middle) - std::fabs(labelRow)), std::fabs(std::fabs(middle) - std::fabs(faceRow)));
}

TEST(ElectricalPlanDrawing, TheLabelIsHitWithinFiveUnitsAtTheSearchsLimit)
{
    UnitSystemGuard imperial(false);
    ElectricalFloor f;
    Electrical& item = *new Electrical(nullptr, Location2(0, 0), f.floor, Electrical::skNONE);
    layerSet layers;
    const Location2 label = item.getLabelPosition();
    struct Case {
        double away;
        double distance;
    };
    const double tolerance = 3.0;
    const double limit = std::nextafter(tolerance, 0.0);
    // Sideways of the label, so the symbol's own round is farther still.
    for (const Case c : {Case{4.9, limit}, Case{5.0, 5.0}, Case{1.0, 1.0}}) {
        const Location2 point(label.x + c.away, label.y);
        EXPECT_DOUBLE_EQ(pickDistance(item, layers, point, tolerance), c.distance) << c.away;
    }
    // The symbol's round: 4.5 units about its centre.
    const Location2 centre = item.getPlacementFrame().centre;
    EXPECT_DOUBLE_EQ(pickDistance(item, layers, Location2(centre.x - 6.5, centre.y), tolerance), 2.0);
    EXPECT_DOUBLE_EQ(pickDistance(item, layers, Location2(centre.x - 2.0, centre.y), tolerance), 0.0);
}

TEST(ElectricalPlanDrawing, TheMaterialsRowIsElectricalAndNamedAfterTheSymbol)
{
    struct Case {
        const char* symbol;
        const char* row;
    };
    for (const Case c : {Case{"@Outlet@Duplex", "Outlet Duplex"}, Case{"Switch-@Dimmer", "SwitchDimmer"},
                         Case{"Plain", "Plain"}}) {
        EXPECT_EQ(Electrical::makeRowName(c.symbol), c.row) << c.symbol;
    }
    // A name too long for the row is cut between characters.
    std::string longName(254, 'a');
    longName += "\xC3\xA9\xC3\xA9";
    EXPECT_EQ(Electrical::makeRowName(longName), std::string(254, 'a'));

    ElectricalFloor f;
    auto symbol = std::make_unique<baseSymbol>(nullptr);
    symbol->setSymbolName("@Outlet@Duplex");
    symbol->setSymbolFlags(0x10 | 0x40);
    Electrical& outlet = *new Electrical(symbol.get(), f.wall, 20.0, 0, f.floor, Electrical::skNONE);
    matList list;
    outlet.addMaterialListItems(list);
    matRecord row;
    ASSERT_TRUE(list.findCategoryRow(row, Electrical::kMaterialCategory));
    EXPECT_EQ(row.getDescription(), "Outlet Duplex");
    EXPECT_EQ(outlet.getMaterialCategory(), 20);
}

// The row's size text says how the item is mounted: the symbol's mounting
// flag when it has one, else the height the item is measured from.
TEST(ElectricalPlanDrawing, TheMaterialsRowSaysHowTheItemIsMounted)
{
    std::vector<std::string> shipped;
    const int32_t before = readMatFileItem("SERVICE1", 3, shipped, false);
    ASSERT_GE(before, 0) << "the materials data file names the mountings";
    setMatFileFill(before);
    EXPECT_EQ(shipped, (std::vector<std::string>{"Wall Mount", "Floor Mount", "Ceiling Mount"}));

    struct Case {
        uint32_t flags;
        bool onWall;
        const char* size;
    } cases[] = {
        {0x10 | 0x40, true, "Wall Mount"},
        {0x4 | 0x40, false, "Floor Mount"},
        {0x8 | 0x80, false, "Ceiling Mount"},
        {0x2 | 0x40, false, "Floor Mount"},  // on a counter: from the floor
        {0x80, false, "Ceiling Mount"},      // hung from the ceiling
    };
    ElectricalFloor f;
    for (const Case& c : cases) {
        auto symbol = std::make_unique<baseSymbol>(nullptr);
        symbol->setSymbolName("Mounted");
        symbol->setSymbolKind(2);
        symbol->setSymbolFlags(c.flags);
        Electrical& item = c.onWall ? *new Electrical(symbol.get(), f.wall, 20.0, 0, f.floor, Electrical::skNONE)
                                    : *new Electrical(symbol.get(), Location2(60, 60), f.floor, Electrical::skNONE);
        matList list;
        item.addMaterialListItems(list);
        matRecord row;
        ASSERT_TRUE(list.findCategoryRow(row, Electrical::kMaterialCategory)) << c.flags;
        EXPECT_EQ(row.getSize(), c.size) << std::hex << c.flags;
    }
}

} // namespace

namespace {

TEST(ElectricalPlanDrawing, TheFloorsSearchFindsItsItems)
{
    UnitSystemGuard imperial(false);
    ElectricalFloor f;
    auto* item = new Electrical(nullptr, Location2(50, 50), f.floor, Electrical::skNONE);
    layerSet layers;
    FindInfo info(3.0);
    info.mLayerSet = &layers;
    info.mPoint = Location2(50, 50);
    info.mPlan = f.floor;
    f.floor->findOutsideNotes(info);
    FindInfoResult best(nullptr);
    info.takeBest(best);
    EXPECT_EQ(best.mObject, item);
}

} // namespace

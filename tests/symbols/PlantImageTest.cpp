// Plant images: their stored form at the versions where it grew, their
// label's place, the schedule marker text, and the label drawn in plan.
#include <memory>
#include <set>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "draw/DrawFixture.h"
#include "edit/EditCreateObject.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "foundation/drawTextAlongLine.h"
#include "foundation/pvector.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "model/TaggedObjectStream.h"
#include "model/layerSpec.h"
#include "symbols/SymbolObject.h"
#include "symbols/plantImage.h"
#include "symbols/plantSymbol.h"
#include "text/schedule.h"
#include "text/objectLabel.h"

namespace {

using Pixels = std::set<std::pair<int32_t, int32_t>>;

plantImage samplePlantImage()
{
    plantImage image(nullptr);
    image.setScientificName("Acer rubrum");
    image.setCommonName("Red Maple");
    image.setMatureHeight(480);
    image.setPosition({40, 30});
    image.setHeight(160);
    image.setWidth(120);
    image.setImagePath("maple.png");
    image.setMode(2);
    image.setText("Maple by the gate");
    image.setLabelPosition({50, 20});
    return image;
}

// The image stored as a version wrote it: plant data, billboard, label
// settings from 1469 on, label offset from 1455 on.
std::vector<uint8_t> storedAt(const plantImage& image, int32_t version)
{
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    image.writePlant(out);
    image.writeBillboardData(out);
    if (version >= 1469) {
        image.writeLabelInfo(out);
    }
    if (version >= 1455) {
        out.writeDouble(image.getLabelOffset().dx);
        out.writeDouble(image.getLabelOffset().dy);
        out.writeDouble(image.getLabelOffset().length);
    }
    return out.bytes();
}

// A view on a floor of a document, drawing on a white bitmap.
struct PlantScene {
    PlantScene() : floor(&document)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        scene.view.setDocument(&document);
        scene.view.setBasePlanPtr(&floor);
        scene.layers.setLayerDisplayed(plantImage::kPlantLabelLayer, true);
    }
    Document document;
    plan floor;
    draw_test::Scene scene{240, 160};
};

Pixels labelPixels(plantImage& image)
{
    PlantScene s;
    image.joinPlan(&s.floor);
    image.drawPlantLabel(s.scene.context);
    image.joinPlan(nullptr);
    return s.scene.target.painted();
}

} // namespace

TEST(PlantImage, TheStoredFormKeepsPlantLabelAndOffset)
{
    UnitSystemGuard imperial(false);
    const plantImage image = samplePlantImage();
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    const_cast<plantImage&>(image).writeObject(out);
    memoryBufferIOStream in(out.bytes());
    std::unique_ptr<plantImage> read(readTypedObject<plantImage>(in));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(*read == image);
    EXPECT_EQ(read->getLabelPosition(), Location2(50, 20));
    EXPECT_EQ(read->getImagePath(), "maple.png");
    EXPECT_EQ(read->getHeight(), 160);
    EXPECT_EQ(read->getPlantOwner(), read.get());
    EXPECT_EQ(read->which(), 120);
}

TEST(PlantImage, OlderStreamsLackTheLabelSettingsAndThenTheOffset)
{
    UnitSystemGuard imperial(false);
    const plantImage image = samplePlantImage();
    for (const int32_t version : {1460, 1450}) {
        memoryBufferIOStream in(storedAt(image, version));
        in.setVersion(version);
        plantImage read(nullptr);
        read.read(in);
        EXPECT_EQ(in.remaining(), 0u) << version;
        EXPECT_EQ(read.getScientificName(), "Acer rubrum") << version;
        EXPECT_EQ(read.getMode(), 0) << version << ": default label settings";
        EXPECT_EQ(read.getText(), "") << version;
        EXPECT_FALSE(read.isLabelHidden()) << version;
        const Location2 label = read.getLabelPosition();
        if (version == 1460) {
            EXPECT_EQ(label, Location2(50, 20));
        } else {
            EXPECT_EQ(label, Location2(40, 30)) << "no offset: the label stands at the picture";
        }
    }
    // A short record is refused.
    std::vector<uint8_t> bytes = storedAt(image, kVersionNewest);
    bytes.resize(bytes.size() - 5);
    memoryBufferIOStream in(bytes);
    plantImage read(nullptr);
    EXPECT_THROW(read.read(in), baseIOStream::exception);
}

TEST(PlantImage, TheLabelMovesWithThePicture)
{
    plantImage image = samplePlantImage();
    image.setLabelPosition({70, 90});
    EXPECT_EQ(image.getLabelPosition(), Location2(70, 90));
    image.move(Location3(5, -10, 0));
    EXPECT_EQ(image.getPosition(), Location2(45, 20));
    const Location2 moved = image.getLabelPosition();
    EXPECT_NEAR(moved.x, 75, 1e-12);
    EXPECT_NEAR(moved.y, 80, 1e-12);
}

TEST(PlantImage, APlantListedInAScheduleShowsItsNumber)
{
    plantImage image = samplePlantImage();
    objectLabel settings;
    settings.setStyle(5);
    settings.setPrefix("P");
    EXPECT_FALSE(image.getMarkerText(settings).has_value()) << "listed in no schedule";
    image.setScheduleId(4);
    EXPECT_EQ(image.getMarkerText(settings), std::optional<std::string>("P05"));
    settings.setStyle(20);
    EXPECT_FALSE(image.getMarkerText(settings).has_value()) << "style 20 draws the text label";
    settings.setStyle(19);
    image.setScheduleId(11);
    EXPECT_EQ(image.getMarkerText(settings), std::optional<std::string>("P12"));
}

TEST(PlantImage, TheLabelTextFollowsTheSettings)
{
    plantImage image(nullptr);
    image.setScientificName("Acer rubrum");
    EXPECT_EQ(image.getLabel(), "Acer rubrum") << "a new plant image is labelled with its scientific name";
    image.setMode(2);
    image.setText("Gate maple");
    EXPECT_EQ(image.getLabel(), "Gate maple");
    image.setMode(7);
    EXPECT_EQ(image.getLabel(), "");
    image.setMode(0);
    image.setLabelHidden(true);
    EXPECT_EQ(image.getLabel(), "");
}

TEST(PlantImage, ThePlanShowsTheScientificNameAtTheLabel)
{
    UnitSystemGuard imperial(false);
    plantImage image(nullptr);
    image.setScientificName("Acer");
    image.setPosition({60, 80});
    image.setLabelPosition({120, 80});
    const Pixels ink = labelPixels(image);
    ASSERT_FALSE(ink.empty());
    // The same text drawn where the label stands, in the label layer's colour.
    PlantScene expected;
    const rgbColor colour = expected.scene.context.getLayerSpecConst(image.getLabelLayer())->getColor();
    drawTextAlongLine(expected.scene.context, pvector(Location2(120, 80), Vector2(1.0, 0.0, 1.0)), 0.0, 0.0, "Acer",
                      2.5, colour);
    EXPECT_EQ(ink, expected.scene.target.painted());
    // Another name draws other pixels; a hidden label none.
    image.setScientificName("Quercus");
    EXPECT_NE(labelPixels(image), ink);
    image.setLabelHidden(true);
    EXPECT_TRUE(labelPixels(image).empty());
    // Outside a floor plan nothing is drawn.
    image.setLabelHidden(false);
    draw_test::Scene bare(240, 160);
    image.drawPlantLabel(bare.context);
    EXPECT_TRUE(bare.target.painted().empty());
}

TEST(PlantImage, APlacedCopyStandsAtTheClickInTheFloorsPictures)
{
    UnitSystemGuard imperial(false);
    PlantScene s;
    plantImage made = samplePlantImage();
    lobject* placed = placeBillboardAt(s.floor, made, {200, 120});
    auto* image = dynamic_cast<plantImage*>(placed);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(s.floor.getBillboards().size(), 1u);
    EXPECT_EQ(s.floor.getBillboards().front(), image);
    EXPECT_NE(image, &made);
    EXPECT_EQ(image->getPosition(), Location2(200, 120));
    EXPECT_EQ(image->getBasePlanPtr(), &s.floor);
    EXPECT_EQ(image->getScientificName(), "Acer rubrum");
    // The label keeps its place beside the picture.
    EXPECT_EQ(image->getLabelPosition(), Location2(210, 110));
    EXPECT_EQ(made.getPosition(), Location2(40, 30));
}

// One plants row: count 1, the picture's width by its height, the scientific
// name, or "Plant" without one; the label that shows the list's text shows it.
TEST(PlantImage, ItsMaterialsRowCountsThePictureBySizeAndName)
{
    UnitSystemGuard imperial(false);
    plantImage image = samplePlantImage();
    image.setHeight(120 * 16);
    image.setWidth(96 * 16);
    EXPECT_EQ(image.getMaterialCategory(), 26);
    EXPECT_DOUBLE_EQ(image.materialWidth(), 96.0);
    EXPECT_DOUBLE_EQ(image.materialHeight(), 120.0);
    for (const char* name : {"Acer rubrum", ""}) {
        image.setScientificName(name);
        matList list;
        image.addMaterialListItems(list);
        size_t rows = 0;
        for (int32_t category = 0; category < 32; ++category) {
            rows += list.rows(category).size();
        }
        EXPECT_EQ(rows, 1u);
        ASSERT_EQ(list.rows(26).size(), 1u);
        const matRecord& row = list.rows(26).front();
        const std::string description = *name != 0 ? name : "Plant";
        EXPECT_EQ(row.getDescription(), description);
        EXPECT_EQ(row.getSize(), "96\"x120\"");
        EXPECT_EQ(row.getCount(), 1);
        image.setMode(1);
        EXPECT_EQ(image.getLabel(), description);
    }
}

// A changed plant in a plan marks the plant schedules out of date and the
// others not; a plant in no plan, or a document that holds updates, none.
TEST(PlantImage, AnUpdateInAPlanMarksThePlantSchedulesOutOfDate)
{
    PlantScene s;
    schedule plants(&s.document, nullptr);
    schedule doors(&s.document, nullptr);
    plants.setScheduleKind(7);
    doors.setScheduleKind(1);
    for (schedule* table : {&plants, &doors}) {
        table->setDocument(s.document);
        s.document.registerReferenceOwner(*table);
    }
    // Plant images, and plant symbols, which lie in the plan of the object
    // that shows them.
    plantImage image = samplePlantImage();
    plantSymbol loose(nullptr);
    SymbolObject shown(loose, &s.floor);
    const struct {
        lobject* outside;
        lobject* inside;
    } plantsOf[] = {{&image, &image}, {&loose, shown.getLinkedSymbol()}};
    for (const auto& p : plantsOf) {
        SCOPED_TRACE(p.outside->which());
        const auto updated = [&](bool inPlan, bool held) {
            plants.setOutOfDate(false);
            s.document.setSchedulesCurrent(true);
            s.document.setHoldScheduleUpdates(held);
            lobject* plant = inPlan ? p.inside : p.outside;
            plant->joinPlan(inPlan ? &s.floor : nullptr);
            plant->update();
            plant->joinPlan(nullptr);
            return plants.isOutOfDate();
        };
        EXPECT_FALSE(updated(false, false));
        EXPECT_TRUE(s.document.getSchedulesCurrent());
        EXPECT_FALSE(updated(true, true));
        EXPECT_TRUE(s.document.getSchedulesCurrent());
        EXPECT_TRUE(updated(true, false));
        EXPECT_FALSE(s.document.getSchedulesCurrent());
        EXPECT_FALSE(doors.isOutOfDate());
    }
}

// Plant images: their stored form at the versions where it grew, their
// label's place, the schedule marker text, the label drawn in plan, and the
// previews of plant images and plant symbols in a dialog's window.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

#include "app/coreWindow.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "draw/DrawFixture.h"
#include "edit/EditCreateObject.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "foundation/drawTextAlongLine.h"
#include "foundation/pvector.h"
#include "host/DrawDevice.h"
#include "images/imageFiles.h"
#include "materials/matList.h"
#include "materials/materialListAPI.h"
#include "materials/matRecord.h"
#include "model/FindInfo.h"
#include "model/TaggedObjectStream.h"
#include "model/layerSpec.h"
#include "shell/TovelView.h"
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
    // The billboard part; before 1519 its materials-list part has no row
    // count (the sample has no rows), which follows the axis and extra rows.
    memoryBufferIOStream billboard(kVersionNewest, baseIOStream::kAccessWrite, 0);
    const_cast<plantImage&>(image).BillBoard::write(billboard);
    std::vector<uint8_t> part = billboard.bytes();
    if (version < 1519) {
        memoryBufferIOStream extra(kVersionNewest, baseIOStream::kAccessWrite, 0);
        materialListComponentObj().getExtraRows().write(extra);
        const size_t at = 5 * sizeof(double) + extra.bytes().size();
        part.erase(part.begin() + static_cast<std::ptrdiff_t>(at), part.begin() + static_cast<std::ptrdiff_t>(at + 4));
    }
    for (const uint8_t byte : part) {
        out.writeUInt8(byte);
    }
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
    lobject* placed = placeBillboardAt(s.floor, made, {200, 120}, false);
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

// A picture from a library of the other unit system keeps its real size in
// the plan: its width, height, label distance and mature height are
// converted as a fixture's are (an inch is 2.5 cm); one of the plan's own
// units is copied as it stands.
TEST(PlantImage, APictureFromALibraryOfOtherUnitsKeepsItsRealSize)
{
    struct Case {
        bool planMetric;
        bool libraryMetric;
        double scale;
        int32_t height;
        double labelDistance;
        double matureHeight;
    };
    // The sample: 160 fine units high, its label at (+10, -10) from it,
    // mature at 480.
    const double distance = std::sqrt(200.0);
    const Case cases[] = {
        {true, false, 2.5, 250, distance * 2.5, 1200.0},
        {false, true, 0.4, 102, distance / 2.5, 192.0},
        {false, false, 1.0, 160, distance, 480.0},
        {true, true, 1.0, 160, distance, 480.0},
    };
    // A metric plan's settings set their own pick distance.
    const testing_support::PickDistanceGuard pickDistance;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "plan metric " << c.planMetric << ", library metric " << c.libraryMetric);
        UnitSystemGuard units(c.planMetric);
        PlantScene s;
        const plantImage made = samplePlantImage();
        auto* image = dynamic_cast<plantImage*>(placeBillboardAt(s.floor, made, {200, 120}, c.libraryMetric));
        ASSERT_NE(image, nullptr);
        ASSERT_GT(made.getHalfWidth(), 0.0);
        EXPECT_DOUBLE_EQ(image->getHalfWidth(), made.getHalfWidth() * c.scale);
        EXPECT_EQ(image->getHeight(), c.height);
        EXPECT_DOUBLE_EQ(image->getWidthToHeightRatio(), made.getWidthToHeightRatio());
        EXPECT_DOUBLE_EQ(image->getLabelOffset().length, c.labelDistance);
        const Location2 label = image->getLabelPosition();
        EXPECT_NEAR(label.x - 200.0, c.labelDistance / distance * 10.0, 1e-9);
        EXPECT_NEAR(label.y - 120.0, -c.labelDistance / distance * 10.0, 1e-9);
        EXPECT_DOUBLE_EQ(image->getMatureHeight(), c.matureHeight);
        EXPECT_EQ(image->getPosition(), Location2(200, 120));
        // The library's own picture is left as it was.
        EXPECT_EQ(made.getHeight(), 160);
        EXPECT_DOUBLE_EQ(made.getMatureHeight(), 480.0);
    }
}

// A plant picture is bounded by the square of its width round its centre;
// a click reports its distance from the centre, and one inside the half
// width at least the pick tolerance away counts as a hit (t - t / d).
TEST(PlantImage, ItsSquareBoundsItAndAClickInsidePicksIt)
{
    UnitSystemGuard imperial(false);
    plantImage image(nullptr);
    image.setWidthToHeightRatio(1.0);
    image.setHeight(16 * 40);
    image.setPosition(Location2(100.0, 50.0));
    ASSERT_EQ(image.getHalfWidth(), 20.0);
    BoundingBox plan(1);
    image.addToBounds(nullptr, plan);
    ASSERT_TRUE(plan.isValid());
    EXPECT_EQ(plan.minX, 80.0);
    EXPECT_EQ(plan.maxX, 120.0);
    EXPECT_EQ(plan.minY, 30.0);
    EXPECT_EQ(plan.maxY, 70.0);
    const auto distanceAt = [&](const Location2& point) {
        FindInfo info(1.0);
        info.mPoint = point;
        FindInfoResult result(&image);
        image.findHit(info, result);
        return result.mDistance;
    };
    EXPECT_EQ(distanceAt(Location2(100.0, 50.0)), 0.0);
    EXPECT_NEAR(distanceAt(Location2(110.0, 60.0)), 1.0 - 1.0 / std::hypot(10.0, 10.0), 1e-12);
    EXPECT_NEAR(distanceAt(Location2(125.0, 50.0)), 25.0, 1e-9);
    EXPECT_NEAR(distanceAt(Location2(100.0, 27.0)), 23.0, 1e-9);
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
    // A new schedule has yet to make its table: the door schedule is
    // current here, so that a plant's update is seen to leave it so.
    doors.setOutOfDate(false);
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

namespace {

constexpr uint32_t kButtonFacePixel = draw_test::rgb(240, 240, 240);
constexpr uint32_t kLeafPixel = draw_test::rgb(0, 160, 0);

// A window with pixels of its own, as the preview beside a dialog's pages has.
struct PreviewWindow {
    PreviewWindow(int32_t width, int32_t height) { host::setWindowBuffer(&window, width, height); }
    ~PreviewWindow() { host::removeWindowBuffer(&window); }
    PreviewWindow(const PreviewWindow&) = delete;
    PreviewWindow& operator=(const PreviewWindow&) = delete;
    const host::Bitmap& pixels() const { return device->target(); }
    uint32_t at(int32_t x, int32_t y) const { return pixels().pixels[size_t(y) * size_t(pixels().width) + size_t(x)]; }

    coreWindow window;
    // Shares the window's pixels; made after them.
    std::unique_ptr<host::Device> device = nullptr;
};

// A picture 8 wide and 16 high: white but for a green plant 4 wide and 14
// high standing on its bottom edge in the middle.
std::filesystem::path writePlantPicture(const std::filesystem::path& folder)
{
    std::vector<uint32_t> pixels(8 * 16, draw_test::kWhite);
    for (int y = 2; y < 16; ++y) {
        for (int x = 2; x < 6; ++x) {
            pixels[size_t(y) * 8 + size_t(x)] = kLeafPixel;
        }
    }
    const std::filesystem::path path = folder / "plant.png";
    EXPECT_TRUE(savePixelsAsImageFile(8, 16, pixels, path.string()));
    return path;
}

} // namespace

// The preview of a plant image in a dialog is its picture on the button
// face, as large as fits with its shape kept; the transparent pixels (its
// top row's colour, or the chosen colour within the tolerance) are left out,
// and a plant image without a picture shows the button face only.
TEST(PlantImage, ItsPreviewShowsThePictureInItsShapeWithoutTheTransparentPixels)
{
    UnitSystemGuard imperial(false);
    const std::filesystem::path picture = writePlantPicture(testing_support::makeTempFolder("plant-preview"));
    struct Case {
        const char* name;
        bool withPicture;
        bool custom;
        uint32_t leaf;  // at (30, 60), inside the plant
        uint32_t beside; // at (8, 60), inside the picture, beside the plant
    };
    const Case cases[] = {
        {"the top row's white left out", true, false, kLeafPixel, kButtonFacePixel},
        {"a green 10 off each channel within 30", true, true, kButtonFacePixel, draw_test::kWhite},
        {"no picture", false, false, kButtonFacePixel, kButtonFacePixel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plantImage image(nullptr);
        if (c.withPicture) {
            image.setImagePath(picture.string());
        }
        image.setUsesCustomTransparency(c.custom);
        image.setTransparencyColor(rgbColor(10, 170, 10));
        image.setTransparencyTolerance(30);
        PreviewWindow preview(60, 100);
        preview.device = host::getWindowDevice(&preview.window);
        ASSERT_NE(preview.device, nullptr);
        draw_test::Scene asked(10, 10);
        image.drawSymbol(preview.window, asked.context, true);
        EXPECT_EQ(preview.at(0, 0), kButtonFacePixel);
        EXPECT_EQ(preview.at(59, 99), kButtonFacePixel);
        EXPECT_EQ(preview.at(30, 60), c.leaf);
        EXPECT_EQ(preview.at(8, 60), c.beside);
        if (c.leaf != kLeafPixel) {
            continue;
        }
        // The picture is scaled by 99 / 16 both ways: the plant is about 25
        // wide and 87 high, centred across and down to the bottom.
        int32_t left = 60, right = -1, top = 100, bottom = -1;
        for (int32_t y = 0; y < 100; ++y) {
            for (int32_t x = 0; x < 60; ++x) {
                const uint32_t pixel = preview.at(x, y);
                EXPECT_TRUE(pixel == kLeafPixel || pixel == kButtonFacePixel) << x << "," << y;
                if (pixel == kLeafPixel) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        EXPECT_NEAR(right - left + 1, 4 * 99.0 / 16, 1.5);
        EXPECT_NEAR(bottom - top + 1, 14 * 99.0 / 16, 1.5);
        EXPECT_NEAR((left + right) / 2.0, 29.5, 1.5);
        EXPECT_GE(bottom, 97);
    }
}

// A plant symbol's preview is the plan symbol of a symbol object made from
// it, fitted for the front plan inside a margin of the button face; its own
// symbol is left as it was.
TEST(PlantImage, APlantSymbolsPreviewIsItsPlanSymbolInsideTheButtonFace)
{
    UnitSystemGuard imperial(false);
    PlantScene s;
    struct FrontView {
        explicit FrontView(TovelView* view) : previous(getFrontView()) { setFrontView(view); }
        ~FrontView() { setFrontView(previous); }
        TovelView* previous;
    } front(&s.scene.view);
    plantSymbol symbol(nullptr);
    symbol.setDimension(0, 36.0);
    symbol.setDimension(1, 36.0);
    symbol.setDimension(2, 60.0);
    symbol.setMatureHeight(60.0);
    PreviewWindow preview(80, 80);
    preview.device = host::getWindowDevice(&preview.window);
    ASSERT_NE(preview.device, nullptr);
    symbol.drawSymbol(preview.window, s.scene.context, true);
    int drawn = 0;
    int32_t left = 80, right = -1;
    for (int32_t y = 0; y < 80; ++y) {
        for (int32_t x = 0; x < 80; ++x) {
            const bool margin = x < 5 || y < 5 || x >= 75 || y >= 75;
            if (preview.at(x, y) != kButtonFacePixel) {
                ++drawn;
                left = std::min(left, x);
                right = std::max(right, x);
                EXPECT_FALSE(margin) << x << "," << y;
            }
        }
    }
    EXPECT_GT(drawn, 80) << "the outline's lines show";
    EXPECT_GT(right - left, 40) << "the symbol is fitted to the preview";
    EXPECT_EQ(symbol.getDimension(2), 60.0);
    EXPECT_EQ(symbol.getScale(0), 1.0);
}

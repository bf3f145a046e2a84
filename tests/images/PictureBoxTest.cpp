// Picture boxes: their record in the newest and in older layouts, damaged
// records, the picture kept in the plan or read from its file, the storage
// kind, reflection, fitting into a view, and the drawn picture checked by
// its pixels with and without adjustments.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/image.h>

#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "host/SystemMessageBox.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "cad/picture.h"
#include "edit/EditObjectCopy.h"
#include "draw/DrawFixture.h"
#include "foundation/devTrans.h"
#include "foundation/pvector.h"
#include "images/bmpBox.h"
#include "images/ImagePathLookup.h"
#include "images/PictureChooser.h"
#include "images/imageObj.h"
#include "materials/MaterialImageCollector.h"
#include "shell/FileChooser.h"
#include "shell/MissingFileSearch.h"
#include "shell/TovelView.h"
#include "shell/WindowRect.h"

using namespace draw_test;

namespace {

// A picture whose left half is red and right half blue, with a green top
// row in its left half, so that its left, right and top can be told apart.
wxImage boxPictureHalves(int width, int height)
{
    wxImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool left = x < width / 2;
            if (left && y == 0) {
                image.SetRGB(x, y, 0, 255, 0);
            } else if (left) {
                image.SetRGB(x, y, 255, 0, 0);
            } else {
                image.SetRGB(x, y, 0, 0, 255);
            }
        }
    }
    return image;
}

std::string writeBoxPicture(const wxImage& image, const std::string& name)
{
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxInitAllImageHandlers();
    }
    const std::filesystem::path path = testing_support::makeTempFolder("picture-box") / name;
    EXPECT_TRUE(image.SaveFile(wxString::FromUTF8(path.string().c_str()), wxBITMAP_TYPE_PNG)) << name;
    return path.string();
}

std::vector<uint8_t> boxRecordOf(bmpBox& box)
{
    memoryBufferIOStream out;
    box.write(out);
    return out.bytes();
}

std::vector<uint8_t> boxPictureBytes(const imageObj& image)
{
    memoryBufferIOStream out;
    image.write(out);
    return out.bytes();
}

// Bytes of an old record's picture part, field by field.
struct OldBoxRecord {
    memoryBufferIOStream out;
    OldBoxRecord& zeros(size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            out.writeUInt8(0);
        }
        return *this;
    }
    OldBoxRecord& fixedPath(const std::string& path)
    {
        std::vector<char> field(260, '\0');
        std::copy(path.begin(), path.end(), field.begin());
        out.writeBytes(field.data(), field.size());
        return *this;
    }
    std::vector<uint8_t> bytes() { return out.bytes(); }
};

} // namespace

TEST(PictureBoxRecord, AnEmbeddedPictureAndItsAdjustmentsReadBackAsWritten)
{
    bmpBox box;
    box.setAxis(pvector(Location2(10, 20), Vector2(0.0, -1.0, 30.0)));
    box.setWidth(60);
    imageObj picture{boxPictureHalves(4, 2)};
    // Kept without loss, the picture reads back as it was.
    picture.setFileType(15);
    box.setImage(&picture);
    box.setFile("/nowhere/garden.png");
    box.setBlackWhite(true);
    box.setBrightness(-40);
    box.setContrast(25);
    box.setGrey(true);
    box.setMirrored(true);
    const std::vector<uint8_t> bytes = boxRecordOf(box);

    memoryBufferIOStream in(bytes);
    bmpBox back;
    back.read(in);
    EXPECT_EQ(in.tell(), bytes.size());
    EXPECT_EQ(back.getPath(), "/nowhere/garden.png");
    EXPECT_TRUE(back.isEmbedded());
    ASSERT_NE(back.getImage(), nullptr);
    EXPECT_EQ(back.getContentSize(), (std::pair<int32_t, int32_t>(4, 2)));
    EXPECT_TRUE(back.isBlackWhite());
    EXPECT_EQ(back.getBrightness(), -40);
    EXPECT_EQ(back.getContrast(), 25);
    EXPECT_TRUE(back.isGrey());
    EXPECT_TRUE(back.isMirrored());
    EXPECT_DOUBLE_EQ(back.getLength(), 30.0);
    EXPECT_DOUBLE_EQ(back.getWidth(), 60.0);
    const std::vector<uint8_t> again = boxRecordOf(back);
    ASSERT_EQ(again.size(), bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        ASSERT_EQ(again[i], bytes[i]) << "byte " << i << " of " << bytes.size();
    }
}

TEST(PictureBoxRecord, OlderLayoutsReadTheirOwnFieldsAndDefaultTheRest)
{
    const imageObj picture{boxPictureHalves(6, 3)};
    const std::vector<uint8_t> stored = boxPictureBytes(picture);

    // 923: padding, the path, the embedded picture; no adjustments.
    {
        OldBoxRecord r;
        r.zeros(8);
        r.out.writeString("/old/923.png");
        r.out.writeBool(true);
        r.out.writeBytes(stored.data(), stored.size());
        const std::vector<uint8_t> bytes = r.bytes();
        memoryBufferIOStream in(bytes);
        bmpBox box;
        box.setGrey(true);
        box.readPicturePart(in, kVersionPictureBoxEmbedded);
        EXPECT_EQ(in.tell(), bytes.size());
        EXPECT_EQ(box.getPath(), "/old/923.png");
        ASSERT_NE(box.getImage(), nullptr);
        EXPECT_EQ(box.getContentSize(), (std::pair<int32_t, int32_t>(6, 3)));
        EXPECT_FALSE(box.isGrey());
        EXPECT_EQ(box.getBrightness(), 0);
        EXPECT_FALSE(box.isMirrored());
    }
    // 926: the adjustments but no mirror byte.
    {
        OldBoxRecord r;
        r.out.writeString("/old/926.png");
        r.out.writeBool(false);
        r.out.writeBool(true);
        r.out.writeInt32(30);
        r.out.writeInt32(-20);
        r.out.writeBool(true);
        const std::vector<uint8_t> bytes = r.bytes();
        memoryBufferIOStream in(bytes);
        bmpBox box;
        box.setMirrored(true);
        box.readPicturePart(in, 926);
        EXPECT_EQ(in.tell(), bytes.size());
        EXPECT_EQ(box.getPath(), "/old/926.png");
        EXPECT_FALSE(box.isEmbedded());
        EXPECT_TRUE(box.isBlackWhite());
        EXPECT_EQ(box.getBrightness(), 30);
        EXPECT_EQ(box.getContrast(), -20);
        EXPECT_TRUE(box.isGrey());
        EXPECT_FALSE(box.isMirrored());
    }
    // 459: padding and the path in a field of 260 bytes, nothing after it.
    {
        OldBoxRecord r;
        r.zeros(8).zeros(2).fixedPath("C:\\Pictures\\old.bmp");
        const std::vector<uint8_t> bytes = r.bytes();
        memoryBufferIOStream in(bytes);
        bmpBox box;
        box.readPicturePart(in, 459);
        EXPECT_EQ(in.tell(), bytes.size());
        EXPECT_EQ(box.getPath(), "C:\\Pictures\\old.bmp");
        EXPECT_FALSE(box.isEmbedded());
        EXPECT_EQ(box.getImage(), nullptr);
    }
}

TEST(PictureBoxRecord, ATruncatedRecordIsRefusedAndOutOfRangeAdjustmentsAreBounded)
{
    bmpBox box;
    const imageObj picture{boxPictureHalves(4, 2)};
    box.setImage(&picture);
    box.setBrightness(10);
    std::vector<uint8_t> bytes = boxRecordOf(box);
    for (const size_t cut : {bytes.size() - 1, bytes.size() - 8, bytes.size() / 2}) {
        std::vector<uint8_t> shorter(bytes.begin(), bytes.begin() + long(cut));
        memoryBufferIOStream in(shorter);
        bmpBox back;
        EXPECT_ANY_THROW(back.read(in)) << cut;
    }
    // Brightness and contrast beyond their range are brought into it.
    OldBoxRecord r;
    r.out.writeString("");
    r.out.writeBool(false);
    r.out.writeBool(false);
    r.out.writeInt32(5000);
    r.out.writeInt32(-5000);
    r.out.writeBool(false);
    r.out.writeBool(false);
    const std::vector<uint8_t> tail = r.bytes();
    memoryBufferIOStream in(tail);
    bmpBox back;
    back.readPicturePart(in, kVersionNewest);
    EXPECT_EQ(back.getBrightness(), 100);
    EXPECT_EQ(back.getContrast(), -100);
}

TEST(PictureBox, StorageKindQualityAndReflection)
{
    bmpBox empty;
    EXPECT_FALSE(empty.isLossy());
    EXPECT_EQ(empty.getJpegQuality(), 75);
    empty.setJpegQuality(20);
    EXPECT_EQ(empty.getJpegQuality(), 75);

    bmpBox box;
    imageObj picture{boxPictureHalves(4, 2)};
    picture.setFileType(50);
    box.setImage(&picture);
    // A picture of unknown kind counts as lossy.
    EXPECT_TRUE(box.isLossy());
    box.setStoredAsJpeg(false);
    EXPECT_FALSE(box.isLossy());
    box.setStoredAsJpeg(true);
    EXPECT_TRUE(box.isLossy());
    box.setJpegQuality(40);
    EXPECT_EQ(box.getJpegQuality(), 40);

    box.setAxis(pvector(Location2(5, 10), Vector2(0.0, -1.0, 8.0)));
    const pvector line(Location2(0, 0), Location2(0, 10));
    box.mirror(line);
    EXPECT_TRUE(box.isMirrored());
    EXPECT_NEAR(box.getPosition().x, -5.0, 1e-12);
    box.mirror(line);
    EXPECT_FALSE(box.isMirrored());
    EXPECT_NEAR(box.getPosition().x, 5.0, 1e-12);

    // Its file goes with the plan's pictures; a box without a path adds none.
    MaterialImageCollector files;
    empty.collectMaterialImages(files, 0);
    EXPECT_TRUE(files.getFiles().empty());
    box.setFile("/pictures/garden.png");
    box.collectMaterialImages(files, 0);
    EXPECT_EQ(files.getFiles(), std::vector<std::string>{"/pictures/garden.png"});

    // A copy has a picture of its own.
    const bmpBox copy(box);
    ASSERT_NE(copy.getImage(), nullptr);
    EXPECT_NE(copy.getImage(), box.getImage());
    EXPECT_EQ(copy.getJpegQuality(), 40);
}

TEST(PictureBox, AMissingFileKeepsAnEmbeddedPictureButLeavesALinkedBoxWithout)
{
    const std::string real = writeBoxPicture(boxPictureHalves(8, 4), "real.png");
    const std::string missing = (std::filesystem::path(real).parent_path() / "gone.png").string();

    bmpBox embedded;
    const imageObj picture{boxPictureHalves(4, 2)};
    embedded.setImage(&picture);
    embedded.setFile(missing);
    EXPECT_EQ(embedded.getPath(), missing);
    ASSERT_NE(embedded.getImage(), nullptr);
    EXPECT_EQ(embedded.getContentSize(), (std::pair<int32_t, int32_t>(4, 2)));
    // A file that is there replaces it.
    embedded.setFile(real);
    EXPECT_EQ(embedded.getContentSize(), (std::pair<int32_t, int32_t>(8, 4)));

    bmpBox linked;
    linked.setFile(real);
    EXPECT_EQ(linked.getContentSize(), (std::pair<int32_t, int32_t>(8, 4)));
    linked.setFile(missing);
    EXPECT_EQ(linked.getImage(), nullptr);
    EXPECT_EQ(linked.getPath(), missing);

    // Only picture files make picture boxes.
    EXPECT_EQ(createPictureBoxFromFile("/x/plan.emf"), nullptr);
    std::unique_ptr<ImageBox> made(createPictureBoxFromFile(real));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getContentSize(), (std::pair<int32_t, int32_t>(8, 4)));
}

TEST(PictureBox, FittedToAViewItCoversMostOfTheLimitingSideAtTheViewsCentre)
{
    TovelView view;
    view.setTransform(devTrans(1000, 400, 100, 40));
    const double scale = view.getTransform().getDevScale();
    ASSERT_GT(scale, 0.0);
    for (const auto& [w, h, limitedByHeight] : {std::tuple{200, 100, true}, std::tuple{400, 40, false}}) {
        bmpBox box;
        const imageObj picture{wxImage(w, h)};
        box.setImage(&picture);
        box.fitToView(&view);
        const WindowRect device = view.getDeviceRect();
        // The picture's shape is kept.
        EXPECT_NEAR(box.getWidth() / box.getLength(), double(w) / h, 1e-9) << w;
        if (limitedByHeight) {
            EXPECT_NEAR(box.getLength() * scale, 0.85 * device.height(), 1e-6) << w;
        } else {
            EXPECT_NEAR(box.getWidth() * scale, 0.85 * device.width(), 1e-6) << w;
        }
        const Location2 centre = view.getTransform().planToDevice(box.getPosition());
        EXPECT_NEAR(centre.x, device.width() / 2.0, 1e-6);
        EXPECT_NEAR(centre.y, device.height() / 2.0, 1e-6);
    }
}

namespace {

// A box over most of a 200 x 120 scene, the axis pointing down the plan.
struct BoxPictureScene {
    BoxPictureScene()
    {
        const devTrans transform(200, 120, 200, 120);
        scene.view.setTransform(transform);
        scene.context.setTransform(transform);
        const Location2 top = scene.context.deviceToPlan(Location2(100, 10));
        const Location2 bottom = scene.context.deviceToPlan(Location2(100, 110));
        box.setAxis(pvector(top, bottom));
        box.setWidth(scene.context.toPlanLength(160));
        const imageObj picture{boxPictureHalves(4, 2)};
        box.setImage(&picture);
    }
    // The pixel under the plan point at the fraction of the picture's width
    // (from its left) and height (from its top).
    uint32_t at(double across, double down)
    {
        const std::array<Location2, 4> corners = box.getCorners();
        // Top left is the right-hand corner at the start, top right the
        // left-hand one; the bottom left is the right-hand end.
        const Location2 topLeft = corners[3];
        const Location2 topRight = corners[0];
        const Location2 bottomLeft = corners[2];
        const Location2 p(topLeft.x + (topRight.x - topLeft.x) * across + (bottomLeft.x - topLeft.x) * down,
                          topLeft.y + (topRight.y - topLeft.y) * across + (bottomLeft.y - topLeft.y) * down);
        const Location2 d = scene.context.planToDevice(p);
        return scene.target.at(int32_t(d.x), int32_t(d.y));
    }
    Scene scene{200, 120};
    bmpBox box;
};

} // namespace

TEST(PictureBoxDrawing, ThePictureFillsTheBoxTheRightWayRoundAndAdjustmentsChangeItsPixels)
{
    BoxPictureScene s;
    s.box.drawObject(s.scene.context);
    // Red on the left, blue on the right, the green row at the top.
    EXPECT_EQ(s.at(0.25, 0.75), rgb(255, 0, 0));
    EXPECT_EQ(s.at(0.75, 0.75), rgb(0, 0, 255));
    EXPECT_EQ(s.at(0.25, 0.2), rgb(0, 255, 0));
    // Stretched (40 device pixels a picture pixel across, 50 along): the
    // resized copy is drawn.
    EXPECT_EQ(s.box.getPreparedCount(), 1);

    BoxPictureScene mirrored;
    mirrored.box.setMirrored(true);
    mirrored.box.drawObject(mirrored.scene.context);
    EXPECT_EQ(mirrored.at(0.25, 0.75), rgb(0, 0, 255));
    EXPECT_EQ(mirrored.at(0.75, 0.75), rgb(255, 0, 0));

    BoxPictureScene grey;
    grey.box.setGrey(true);
    grey.box.drawObject(grey.scene.context);
    for (const uint32_t pixel : {grey.at(0.25, 0.75), grey.at(0.75, 0.75)}) {
        const uint8_t r = uint8_t(pixel >> 16);
        EXPECT_EQ(uint8_t(pixel >> 8), r) << std::hex << pixel;
        EXPECT_EQ(uint8_t(pixel), r) << std::hex << pixel;
    }
    EXPECT_NE(grey.at(0.25, 0.75), grey.at(0.75, 0.75));

    BoxPictureScene bright;
    bright.box.setBrightness(100);
    bright.box.drawObject(bright.scene.context);
    const uint32_t lighter = bright.at(0.75, 0.75);
    EXPECT_GT(uint8_t(lighter >> 16), 0) << std::hex << lighter;
}

TEST(PictureBoxDrawing, TheAdjustedCopyIsMadeOnceAndAgainOnlyWhenAnAdjustmentChanges)
{
    BoxPictureScene s;
    s.box.setGrey(true);
    s.box.drawObject(s.scene.context);
    s.box.drawObject(s.scene.context);
    EXPECT_EQ(s.box.getPreparedCount(), 1);
    s.box.setContrast(30);
    s.box.drawObject(s.scene.context);
    EXPECT_EQ(s.box.getPreparedCount(), 2);
    s.box.drawObject(s.scene.context);
    EXPECT_EQ(s.box.getPreparedCount(), 2);

    // Without colour the picture is grey unless pictures always keep theirs.
    PrefGuard guard(kPrefAlwaysDisplayImagesInColor);
    BoxPictureScene plain;
    plain.scene.context.setColorOffView(true);
    getPrefMgr().setFlag(kPrefAlwaysDisplayImagesInColor, true);
    EXPECT_FALSE(plain.box.isDrawnGrey(plain.scene.context));
    getPrefMgr().setFlag(kPrefAlwaysDisplayImagesInColor, false);
    EXPECT_TRUE(plain.box.isDrawnGrey(plain.scene.context));
    plain.box.drawObject(plain.scene.context);
    const uint32_t pixel = plain.at(0.25, 0.75);
    EXPECT_EQ(uint8_t(pixel >> 8), uint8_t(pixel >> 16)) << std::hex << pixel;
}

// A box that neither adjusts, turns nor stretches its picture draws the
// picture itself; a stretched or turned one draws a copy that takes only the
// aspect and the turn, so zooming and panning reuse it and a new turn or
// stretch makes it again.
TEST(PictureBoxDrawing, OnlyAnAdjustedTurnedOrStretchedBoxDrawsAPreparedCopyAndZoomingReusesIt)
{
    testing_support::ensureGui();
    Scene scene(200, 120);
    devTrans transform(200, 120, 200, 120);
    scene.view.setTransform(transform);
    scene.context.setTransform(transform);
    bmpBox box;
    // 80 across and 40 along for a 4 x 2 picture: 20 device pixels each way.
    box.setAxis(pvector(scene.context.deviceToPlan(Location2(100, 40)), scene.context.deviceToPlan(Location2(100, 80))));
    box.setWidth(scene.context.toPlanLength(80));
    const imageObj picture{boxPictureHalves(4, 2)};
    box.setImage(&picture);
    EXPECT_NEAR(box.getScaleX(scene.context), 20.0, 1e-9);
    EXPECT_NEAR(box.getScaleY(scene.context), 20.0, 1e-9);
    EXPECT_NEAR(box.getDrawAngle(scene.context), 0.0, 1e-12);
    EXPECT_FALSE(box.needsTransform(scene.context));
    box.drawObject(scene.context);
    EXPECT_EQ(box.getPreparedCount(), 0);
    EXPECT_EQ(scene.target.at(70, 70), rgb(255, 0, 0));
    EXPECT_EQ(scene.target.at(130, 70), rgb(0, 0, 255));

    // Stretched: a copy of the new aspect, drawn at the larger scale.
    box.setWidth(scene.context.toPlanLength(160));
    EXPECT_TRUE(box.needsTransform(scene.context));
    box.drawObject(scene.context);
    EXPECT_EQ(box.getPreparedCount(), 1);
    // Its two rows are made one (the green top row of the left half
    // blended in); the right half stays blue.
    const auto leftHalf = [](uint32_t pixel) { return (pixel >> 16) > 100 && (pixel & 0xFF) == 0; };
    EXPECT_PRED1(leftHalf, scene.target.at(25, 70));
    EXPECT_EQ(scene.target.at(175, 70), rgb(0, 0, 255));
    box.drawObject(scene.context);
    EXPECT_EQ(box.getPreparedCount(), 1) << "an unchanged repaint reuses the copy";

    // Zoomed out by half: the same copy at half the scale.
    Scene zoomed(200, 120);
    devTrans wider(200, 120, 400, 240);
    zoomed.view.setTransform(wider);
    zoomed.context.setTransform(wider);
    box.drawObject(zoomed.context);
    EXPECT_EQ(box.getPreparedCount(), 1) << "zooming reuses the copy";
    const Location2 middle = zoomed.context.planToDevice(box.getPosition());
    EXPECT_PRED1(leftHalf, zoomed.target.at(int(middle.x) - 30, int(middle.y)));
    EXPECT_EQ(zoomed.target.at(int(middle.x) + 30, int(middle.y)), rgb(0, 0, 255));
    EXPECT_EQ(zoomed.target.at(int(middle.x) + 42, int(middle.y)), rgb(255, 255, 255)) << "80 wide now";

    // Turned a quarter: a copy made again.
    box.setAxis(pvector(scene.context.deviceToPlan(Location2(80, 60)), scene.context.deviceToPlan(Location2(120, 60))));
    EXPECT_NEAR(box.getDrawAngle(scene.context), M_PI / 2.0, 1e-12);
    box.drawObject(scene.context);
    EXPECT_EQ(box.getPreparedCount(), 2);
}

// The copy an edit drags shows the box's outline, which the box itself
// does not, and lies in the box's picture.
TEST(PictureBox, TheEditsCopyShowsTheOutlineAndLiesInTheBoxsPicture)
{
    testing_support::ensureGui();
    picture owner;
    BoxPictureScene s;
    s.box.setOwner(&owner, false);
    EXPECT_FALSE(s.box.getBoxFlag4()) << "a new box shows no outline";
    const EditObjectCopy copy = s.box.makeEditCopy();
    auto* dragged = dynamic_cast<bmpBox*>(copy.getFirst().get());
    ASSERT_NE(dragged, nullptr);
    EXPECT_TRUE(dragged->getBoxFlag4());
    EXPECT_FALSE(s.box.getBoxFlag4());
    EXPECT_EQ(dragged->getPicture(), &owner);
    EXPECT_EQ(dragged->getContentSize(), s.box.getContentSize());
    EXPECT_EQ(dragged->getPreparedCount(), 0) << "the copy makes its own drawn copy";

    // Drawn, the copy's outline runs along the box's edge where the box
    // itself leaves the picture's pixels.
    s.box.drawObject(s.scene.context);
    BoxPictureScene other;
    dragged->setOwner(nullptr, false);
    dragged->drawObject(other.scene.context);
    const Location2 edge = s.scene.context.planToDevice(s.box.getCorners()[0]);
    int differing = 0;
    for (int32_t y = 20; y < 100; ++y) {
        for (int32_t x = int32_t(edge.x) - 1; x <= int32_t(edge.x) + 1; ++x) {
            differing += s.scene.target.at(x, y) != other.scene.target.at(x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(differing, 40);
}

namespace {

// The program's search for missing files and the lookup's remembered
// answers, emptied before and after, with every question to the user
// answered and counted: the message box with the answer given, the file
// chooser with the file given.
struct MissingPictureQuestions {
    explicit MissingPictureQuestions(std::string choice)
        : mChosen(std::move(choice)),
          mAnswers(host::setMessageBoxAnswerer,
                   [this](const host::MessageBoxRequest& request) {
                       questions.push_back(request.text);
                       return answer;
                   }),
          mChooser(setFileChooserHook, [this](const FileChoice&, std::string& path) {
              ++chosen;
              path = mChosen;
              return true;
          })
    {
        forget();
    }
    ~MissingPictureQuestions() { forget(); }
    static void forget()
    {
        getMissingFileSearch().clearFileCaches();
        forgetFoundImagePaths();
    }

    std::vector<std::string> questions;
    int chosen = 0;
    int answer = host::kIdYes;

private:
    std::string mChosen;
    MessageModeGuard mMode{kModeMessageBox};
    testing_support::HookGuard<host::MessageBoxAnswerer> mAnswers;
    testing_support::HookGuard<FileChooserHook> mChooser;
};

std::vector<uint8_t> linkedBoxRecord(const std::string& path)
{
    // The picture part of a record of a box linked to the path, nothing
    // embedded and no adjustments.
    OldBoxRecord tail;
    tail.out.writeString(path);
    tail.out.writeBool(false);
    tail.out.writeBool(false);
    tail.out.writeInt32(0);
    tail.out.writeInt32(0);
    tail.out.writeBool(false);
    tail.out.writeBool(false);
    return tail.bytes();
}

} // namespace

TEST(PictureBoxQuestions, AMissingPictureIsAskedAboutOnceAndTheFileTheUserChoosesIsTaken)
{
    testing_support::ensureGui();
    const std::string found = writeBoxPicture(boxPictureHalves(6, 2), "found-elsewhere.png");
    const std::string missing = "/nowhere/at/all/garden-view.png";
    MissingPictureQuestions ask(found);

    bmpBox first;
    first.setFile(missing);
    ASSERT_EQ(ask.questions.size(), 1u);
    EXPECT_NE(ask.questions[0].find("garden-view.png"), std::string::npos) << ask.questions[0];
    EXPECT_EQ(ask.chosen, 1);
    EXPECT_EQ(first.getPath(), found) << "the answer replaces the stored path";
    EXPECT_EQ(first.getContentSize(), (std::pair<int32_t, int32_t>(6, 2)));

    // A second box of the same picture takes the same answer without asking.
    bmpBox second;
    second.setFile(missing);
    EXPECT_EQ(ask.questions.size(), 1u);
    EXPECT_EQ(ask.chosen, 1);
    EXPECT_EQ(second.getPath(), found);
    EXPECT_EQ(second.getContentSize(), (std::pair<int32_t, int32_t>(6, 2)));

    // Loading on demand (drawing, writing) never asks.
    bmpBox onDemand;
    memoryBufferIOStream in(linkedBoxRecord("/nowhere/at/all/porch.png"));
    onDemand.readPicturePart(in, kVersionNewest);
    ASSERT_FALSE(onDemand.isLoaded());
    onDemand.ensureLoaded();
    EXPECT_TRUE(onDemand.isLoaded());
    EXPECT_EQ(ask.questions.size(), 1u);
    EXPECT_EQ(onDemand.getImage(), nullptr);

    // Answered No: asked, nothing chosen, the box keeps its path and has no
    // picture; and it is not asked about again.
    ask.answer = host::kIdNo;
    bmpBox declined;
    declined.setFile("/nowhere/at/all/shed.png");
    EXPECT_EQ(ask.questions.size(), 2u);
    EXPECT_EQ(ask.chosen, 1);
    EXPECT_EQ(declined.getPath(), "/nowhere/at/all/shed.png");
    EXPECT_EQ(declined.getImage(), nullptr);
    bmpBox again;
    again.setFile("/nowhere/at/all/shed.png");
    EXPECT_EQ(ask.questions.size(), 2u);
}

TEST(PictureBoxQuestions, ABoxWithoutAPathAsksForAPictureFileAndTakesTheAnswer)
{
    const std::string chosen = writeBoxPicture(boxPictureHalves(4, 4), "chosen.png");
    int asked = 0;
    std::string answer = chosen;
    bool confirm = true;
    testing_support::HookGuard<PictureFileQuestion> question(setPictureFileQuestion, [&](std::string& path) {
        ++asked;
        path = confirm ? answer : std::string();
        return confirm;
    });
    EXPECT_TRUE(static_cast<bool>(question.previous())) << "the program answers with its file chooser";
    bmpBox box;
    box.setFile("");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(box.getPath(), chosen);
    EXPECT_EQ(box.getContentSize(), (std::pair<int32_t, int32_t>(4, 4)));

    // Cancelled: no picture, no path.
    confirm = false;
    bmpBox cancelled;
    cancelled.setFile("");
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(cancelled.getPath(), "");
    EXPECT_EQ(cancelled.getImage(), nullptr);

    // Loading on demand does not ask.
    confirm = true;
    bmpBox onDemand;
    memoryBufferIOStream in(linkedBoxRecord(""));
    onDemand.readPicturePart(in, kVersionNewest);
    onDemand.ensureLoaded();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(onDemand.getImage(), nullptr);

    // Without an answer installed nothing is asked.
    setPictureFileQuestion({});
    bmpBox unanswered;
    unanswered.setFile("");
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(unanswered.getImage(), nullptr);
}

TEST(PictureBox, LoadedOnDemandItFindsItsPictureBesideItsDocument)
{
    const std::string beside = writeBoxPicture(boxPictureHalves(2, 6), "porch-beside.png");
    MissingPictureQuestions::forget();
    Document document;
    document.setFileName((std::filesystem::path(beside).parent_path() / "house.plan").string());
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan* floor = document.getFloorPlan(1);
    auto* box = new bmpBox;
    // Given up by an earlier search: only the document's own folder holds it.
    getMissingFileSearch().addSkippedFile("C:/Old Disk/Plans/porch-beside.png");
    memoryBufferIOStream in(linkedBoxRecord("C:/Old Disk/Plans/porch-beside.png"));
    box->readPicturePart(in, kVersionNewest);
    // Placed as the program places picture boxes: in the sheet's own list.
    floor->addObject(box);
    box->ensureLoaded();
    EXPECT_EQ(box->getContentSize(), (std::pair<int32_t, int32_t>(2, 6)));
    EXPECT_EQ(box->getPath(), beside);

    // In a picture of the plan, the same.
    auto* inPicture = new bmpBox;
    memoryBufferIOStream again(linkedBoxRecord("C:/Old Disk/Plans/porch-beside.png"));
    inPicture->readPicturePart(again, kVersionNewest);
    floor->getPicture().addObject(inPicture, -1, 0);
    inPicture->setOwner(&floor->getPicture(), false);
    inPicture->ensureLoaded();
    EXPECT_EQ(inPicture->getContentSize(), (std::pair<int32_t, int32_t>(2, 6)));
    MissingPictureQuestions::forget();
}

// The "Define Material" dialog on the test display, driven with the pointer
// and the keyboard: a plan material is edited in place and put back by
// Cancel, names are required, the presets, texture, stretch and angle
// controls write what they show, and a chosen picture gives its colour.
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "MaterialDialogSupport.h"
#include "common/ReportWatch.h"
#include "common/WhenShown.h"
#include "dialogs/FileChooser.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Units.h"
#include "materials/ui/materialEditDialog.h"
#include "shape/ManufacturerTable.h"
#include "view3d/openglPreview.h"

using material_dialogs::makeMaterial;
using material_dialogs::writePicture;
using testing_support::HookGuard;
using Dlg = materialEditDialog;

namespace {

constexpr int16_t kIndex = 50;

class MaterialEditDialogTest : public material_dialogs::MaterialDialogTest {
protected:
    // Opens the plan material of the index as the program does; the action
    // acts on the dialog once it is on screen. Answers the entry's answer.
    bool edit(int16_t index, const std::function<void(Dlg&)>& act)
    {
        bool acted = false;
        testing_support::WhenShown<Dlg> drive([&](Dlg& dialog) {
            if (acted) {
                return;
            }
            acted = true;
            dialog_driving::settle(80);
            act(dialog);
        });
        const bool answer = Dlg::editPlanMaterial(&view, owner.get(), index);
        EXPECT_TRUE(acted) << "the dialog never showed";
        return answer;
    }

    static wxWindow* item(Dlg& dialog, int32_t id) { return dialog.getItemHandle(id, 0); }
    static bool checked(Dlg& dialog, int32_t id) { return dialog.isButtonChecked(id, 0); }
    static std::string text(Dlg& dialog, int32_t id) { return dialog.getItemText(id, 0); }
    void pressOK(Dlg& dialog) { click(item(dialog, IDOK)); }
    void pressCancel(Dlg& dialog) { click(item(dialog, IDCANCEL)); }
};

TEST_F(MaterialEditDialogTest, ATypedNameAndBrightReachThePlanOnOkAndThePlanShowsTheCopyMeanwhile)
{
    const auto original = place(kIndex, makeMaterial("Oak"));
    bool copyInTable = false;
    std::string shownName;
    const bool answer = edit(kIndex, [&](Dlg& dialog) {
        shownName = text(dialog, Dlg::kNameEdit);
        copyInTable = info->getDefaultMaterial(kIndex) == dialog.getMaterial() && dialog.getMaterial() != original;
        type(item(dialog, Dlg::kNameEdit), "Walnut");
        click(item(dialog, Dlg::kBrightRadio));
        pressOK(dialog);
    });
    EXPECT_TRUE(answer);
    EXPECT_EQ(shownName, "Oak");
    EXPECT_TRUE(copyInTable);
    const matDesc* edited = info->getDefaultMatDesc(kIndex);
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->getName(), "Walnut");
    EXPECT_EQ(edited->getAmbient(), 80);
    EXPECT_EQ(edited->getDiffuse(), 80);
    // The material the dialog opened on is left as it was.
    EXPECT_EQ(original->getName(), "Oak");
    EXPECT_EQ(original->getAmbient(), 60);
}

TEST_F(MaterialEditDialogTest, CancelAfterChangesLeavesThePlansMaterialExactlyAsBefore)
{
    const std::string picture = writePicture("grain.png", 2, 1, {0x102030, 0x405060});
    auto material = makeMaterial("Pine", rgbColor(9, 8, 7));
    material->setTexture(picture, false);
    material->setTextureSize(12, 24);
    const auto original = place(kIndex, material);
    const std::unique_ptr<matDesc> before(static_cast<matDesc*>(original->clone()));
    const bool answer = edit(kIndex, [&](Dlg& dialog) {
        type(item(dialog, Dlg::kNameEdit), "Changed");
        click(item(dialog, Dlg::kDarkRadio));
        click(item(dialog, Dlg::kShinyRadio));
        click(item(dialog, Dlg::kStretchBox));
        click(item(dialog, Dlg::kSolidRadio));
        type(item(dialog, Dlg::kTransparencyEdit), "40");
        EXPECT_EQ(dialog.getMaterial()->getTransparency(), 40);
        EXPECT_TRUE(dialog.getMaterial()->hasNoTexture());
        pressCancel(dialog);
    });
    EXPECT_FALSE(answer);
    EXPECT_EQ(info->getDefaultMaterial(kIndex), original);
    EXPECT_TRUE(original->isEqual(*before));
    EXPECT_EQ(original->getRegisteredTexturePath(), picture);
}

TEST_F(MaterialEditDialogTest, AnEmptyNameIsReportedAndKeepsTheDialogOpen)
{
    place(kIndex, makeMaterial("Slate"));
    int reportsAfterEmpty = -1;
    bool stayedOpen = false;
    const bool answer = edit(kIndex, [&](Dlg& dialog) {
        testing_support::ReportWatch watch;
        auto* name = dynamic_cast<wxTextCtrl*>(item(dialog, Dlg::kNameEdit));
        click(name);
        name->SelectAll();
        user.Char(WXK_BACK);
        dialog_driving::settle(60);
        pressOK(dialog);
        reportsAfterEmpty = watch.countCode(Dlg::kEmptyName);
        stayedOpen = dialog.IsModal();
        type(name, "Granite");
        pressOK(dialog);
    });
    EXPECT_EQ(reportsAfterEmpty, 1);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(answer);
    EXPECT_EQ(info->getDefaultMatDesc(kIndex)->getName(), "Granite");
}

TEST_F(MaterialEditDialogTest, AMissingMaterialIsReportedAndNotOpened)
{
    testing_support::ReportWatch watch;
    EXPECT_FALSE(Dlg::editPlanMaterial(&view, owner.get(), 400));
    EXPECT_EQ(watch.countCode(Dlg::kNoMaterialAtIndex), 1);
    EXPECT_FALSE(Dlg::editPlanMaterial(nullptr, owner.get(), kIndex));
}

TEST_F(MaterialEditDialogTest, ThePresetRadiosShowTheFirstPresetWithinOneOfTheMaterial)
{
    struct Case {
        uint8_t ambient, diffuse, specular, shininess;
        std::vector<int32_t> checkedRadios;
    };
    const std::vector<Case> cases = {
        {31, 29, 0, 20, {Dlg::kDarkRadio, Dlg::kDullRadio}},
        {32, 30, 31, 61, {Dlg::kNormalRadio}},
        {61, 59, 59, 81, {Dlg::kMediumRadio, Dlg::kShinyRadio}},
        {79, 81, 2, 20, {Dlg::kBrightRadio}},
    };
    const std::vector<int32_t> radios = {Dlg::kDarkRadio, Dlg::kMediumRadio, Dlg::kBrightRadio,
                                         Dlg::kDullRadio, Dlg::kNormalRadio, Dlg::kShinyRadio};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.ambient) << "/" << int(c.diffuse) << " " << int(c.specular) << "/"
                                        << int(c.shininess));
        auto material = makeMaterial("Lit");
        material->setLighting(c.ambient, c.diffuse, c.specular, c.shininess, 0, 0);
        place(kIndex, material);
        std::vector<int32_t> shown;
        edit(kIndex, [&](Dlg& dialog) {
            for (const int32_t id : radios) {
                if (checked(dialog, id)) {
                    shown.push_back(id);
                }
            }
            pressCancel(dialog);
        });
        EXPECT_EQ(shown, c.checkedRadios);
    }
}

TEST_F(MaterialEditDialogTest, SolidColourThenTextureBringsTheFileBackWithItsColour)
{
    const std::string picture = writePicture("bricks.png", 2, 2, {0x000000, 0x020202, 0x020202, 0x020202});
    auto material = makeMaterial("Brick", rgbColor(250, 250, 250));
    material->setTexture(picture, false);
    place(kIndex, material);
    bool solidCleared = false;
    bool colourButtonSolid = false;
    bool textureButtonSolid = true;
    bool blendSolid = true;
    std::string restored;
    rgbColor colour;
    edit(kIndex, [&](Dlg& dialog) {
        click(item(dialog, Dlg::kSolidRadio));
        solidCleared = dialog.getMaterial()->hasNoTexture();
        colourButtonSolid = item(dialog, Dlg::kColourButton)->IsEnabled();
        textureButtonSolid = item(dialog, Dlg::kTextureButton)->IsEnabled();
        blendSolid = item(dialog, Dlg::kBlendBox)->IsEnabled();
        click(item(dialog, Dlg::kTextureRadio));
        restored = dialog.getMaterial()->getRegisteredTexturePath();
        colour = dialog.getMaterial()->getColour();
        pressOK(dialog);
    });
    EXPECT_TRUE(solidCleared);
    EXPECT_TRUE(colourButtonSolid);
    EXPECT_FALSE(textureButtonSolid);
    EXPECT_FALSE(blendSolid);
    EXPECT_EQ(restored, picture);
    // Not blended: the colour becomes the picture's mean, 1.5 rounded up.
    EXPECT_EQ(colour, rgbColor(2, 2, 2));
    EXPECT_EQ(info->getDefaultMatDesc(kIndex)->getRegisteredTexturePath(), picture);
}

TEST_F(MaterialEditDialogTest, UncheckingStretchToFitGivesTwentyAndOpensTheSizeFields)
{
    // 20 plan lengths: 20 inches (320 sixteenths) or 20 cm (200 millimetres).
    struct Case {
        bool metric;
        int32_t steps;
    };
    for (const Case& c : {Case{false, 320}, Case{true, 200}}) {
        SCOPED_TRACE(c.metric ? "metric" : "imperial");
        UnitSystemGuard units(c.metric);
        auto material = makeMaterial("Tile");
        material->setTexture(writePicture("tile.png", 1, 1, {0x808080}), false);
        material->setTextureSize(0, 0);
        place(kIndex, material);
        bool stretchShown = false;
        bool sizesEnabledStretched = true;
        std::string width;
        std::string height;
        bool sizesEnabled = false;
        edit(kIndex, [&](Dlg& dialog) {
            stretchShown = checked(dialog, Dlg::kStretchBox);
            sizesEnabledStretched = item(dialog, Dlg::kWidthEdit)->IsEnabled();
            click(item(dialog, Dlg::kStretchBox));
            width = text(dialog, Dlg::kWidthEdit);
            height = text(dialog, Dlg::kHeightEdit);
            sizesEnabled = item(dialog, Dlg::kWidthEdit)->IsEnabled() && item(dialog, Dlg::kHeightEdit)->IsEnabled();
            pressOK(dialog);
        });
        EXPECT_TRUE(stretchShown);
        EXPECT_FALSE(sizesEnabledStretched);
        EXPECT_EQ(width, formatLengthString(c.steps, false, true));
        EXPECT_EQ(height, width);
        EXPECT_TRUE(sizesEnabled);
        EXPECT_EQ(info->getDefaultMatDesc(kIndex)->getTextureWidth(), 20.0);
        EXPECT_EQ(info->getDefaultMatDesc(kIndex)->getTextureHeight(), 20.0);
    }
}

TEST_F(MaterialEditDialogTest, TypedSizesAndAnglesAreStoredAsTheFieldsThenShowThem)
{
    auto material = makeMaterial("Parquet");
    material->setTexture(writePicture("parquet.png", 1, 1, {0x604020}), false);
    place(kIndex, material);
    struct Entry {
        int32_t field;
        std::string typed;
        std::string shown;
    };
    const std::vector<Entry> entries = {
        {Dlg::kAngleEdit, "200", "180"}, {Dlg::kAngleEdit, "-200", "-180"}, {Dlg::kAngleEdit, "45", "45"},
        {Dlg::kWidthEdit, "-5", "20\""}, {Dlg::kHeightEdit, "36", "36\""},
    };
    std::vector<std::string> shown;
    std::vector<int16_t> angles;
    std::vector<double> widths;
    edit(kIndex, [&](Dlg& dialog) {
        for (const Entry& entry : entries) {
            type(item(dialog, entry.field), entry.typed);
            tabOut();
            shown.push_back(text(dialog, entry.field));
            angles.push_back(dialog.getMaterial()->getTextureRotation());
            widths.push_back(dialog.getMaterial()->getTextureWidth());
        }
        pressOK(dialog);
    });
    ASSERT_EQ(shown.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(shown[i], entries[i].shown) << entries[i].typed;
    }
    EXPECT_EQ(angles, (std::vector<int16_t>{180, -180, 45, 45, 45}));
    // A negative width becomes 20 plan lengths.
    EXPECT_EQ(widths[3], 20.0);
    const matDesc* stored = info->getDefaultMatDesc(kIndex);
    EXPECT_EQ(stored->getTextureRotation(), 45);
    EXPECT_EQ(stored->getTextureWidth(), 20.0);
    EXPECT_EQ(stored->getTextureHeight(), 36.0);
}

TEST_F(MaterialEditDialogTest, AChosenTextureSetsTheColourToItsAverageAndItsRecordedSize)
{
    // Mean red 0.75, green 127.5, blue 200: rounded 1, 128, 200. The picture
    // records 4 pixels a centimetre: 8 pixels are 2 cm, 0.787 inches, which
    // the size fields keep as 13 sixteenths.
    std::vector<uint32_t> pixels;
    for (int i = 0; i < 32; ++i) {
        const uint32_t red = i % 4 == 0 ? 0 : 1;
        const uint32_t green = i % 2 == 0 ? 127 : 128;
        pixels.push_back((red << 16) | (green << 8) | 200);
    }
    const std::string picture = writePicture("stone.png", 8, 4, pixels, 4);
    place(kIndex, makeMaterial("Stone", rgbColor(9, 9, 9)));
    std::vector<FileChoice> asked;
    HookGuard chooser(setFileChooserHook, [&](const FileChoice& choice, std::string& path) {
        asked.push_back(choice);
        path = picture;
        return true;
    });
    bool textureRadioEnabled = false;
    std::string width;
    edit(kIndex, [&](Dlg& dialog) {
        click(item(dialog, Dlg::kTextureRadio));
        textureRadioEnabled = item(dialog, Dlg::kTextureButton)->IsEnabled();
        click(item(dialog, Dlg::kTextureButton));
        width = text(dialog, Dlg::kWidthEdit);
        pressOK(dialog);
    });
    EXPECT_TRUE(textureRadioEnabled);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Select Texture File");
    EXPECT_EQ(asked[0].filter.rfind("Picture Files (*.jpg;*.bmp;*.png;*.gif;*.tif;*.pcx),", 0), 0u);
    const matDesc* stored = info->getDefaultMatDesc(kIndex);
    EXPECT_EQ(stored->getRegisteredTexturePath(), picture);
    EXPECT_EQ(stored->getColour(), rgbColor(1, 128, 200));
    EXPECT_EQ(stored->getTextureWidth(), 13 * 0.0625);
    EXPECT_EQ(stored->getTextureHeight(), 6 * 0.0625);
    EXPECT_EQ(width, "13/16\"");
}

TEST_F(MaterialEditDialogTest, ThePreviewDrawsTheColourAndThenThePicture)
{
    place(kIndex, makeMaterial("Plain", rgbColor(20, 140, 60)));
    const std::string picture = writePicture("blue.png", 2, 2, {0x0000C8, 0x0000C8, 0x0000C8, 0x0000C8});
    HookGuard chooser(setFileChooserHook, [&](const FileChoice&, std::string& path) {
        path = picture;
        return true;
    });
    rgbColor solid;
    rgbColor textured;
    bool drewSolid = false;
    bool drewTexture = false;
    edit(kIndex, [&](Dlg& dialog) {
        openglPreview* preview = dialog.getPreview();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->getMaterial(), dialog.getMaterial());
        testing_support::pumpEventsUntil([&] { return preview->getDrawnCentre(solid); }, 3000);
        drewSolid = preview->getDrawnCentre(solid);
        click(item(dialog, Dlg::kTextureRadio));
        click(item(dialog, Dlg::kTextureButton));
        testing_support::pumpEventsUntil(
            [&] { return preview->getDrawnCentre(textured) && textured == rgbColor(0, 0, 200); }, 3000);
        drewTexture = preview->getDrawnCentre(textured);
        pressCancel(dialog);
    });
    EXPECT_TRUE(drewSolid);
    // Lit, the colour keeps its hue.
    EXPECT_GT(solid.green, solid.red + 40);
    EXPECT_GT(solid.green, solid.blue + 20);
    EXPECT_TRUE(drewTexture);
    EXPECT_GT(textured.blue, 60);
    EXPECT_LT(textured.red + textured.green, 20);
}

TEST(OpenglPreviewPanel, TheTextureRepeatsByItsSizeAndTurnsWithItsAngle)
{
    const auto at = [](const std::vector<openglPreview::SurfaceCorner>& corners, float x, float y) {
        for (const openglPreview::SurfaceCorner& corner : corners) {
            if (corner.x == x && corner.y == y) {
                return corner;
            }
        }
        ADD_FAILURE() << "no corner at " << x << ", " << y;
        return openglPreview::SurfaceCorner{};
    };
    // A texture of no size maps once over the panel, 60 by 96.
    const auto plain = openglPreview::surfaceCorners(0.0f, 0.0f, 0.0);
    ASSERT_EQ(plain.size(), 10u * 16u * 4u);
    EXPECT_EQ(plain.front().x, -30.0f);
    EXPECT_EQ(plain.front().y, 0.0f);
    EXPECT_FLOAT_EQ(at(plain, 30.0f, 96.0f).s, 1.0f);
    EXPECT_FLOAT_EQ(at(plain, 30.0f, 96.0f).t, 1.0f);
    EXPECT_FLOAT_EQ(at(plain, 0.0f, 48.0f).s, 0.5f);
    // The second corner of a square lies above the first: clockwise from
    // the front.
    EXPECT_EQ(plain[1].x, plain[0].x);
    EXPECT_EQ(plain[1].y, plain[0].y + 6.0f);
    EXPECT_EQ(plain[2].x, plain[0].x + 6.0f);
    // A texture 30 wide and 24 high repeats twice across and four times up.
    const auto small = openglPreview::surfaceCorners(30.0f, 24.0f, 0.0);
    EXPECT_FLOAT_EQ(at(small, 30.0f, 96.0f).s, 2.0f);
    EXPECT_FLOAT_EQ(at(small, 30.0f, 96.0f).t, 4.0f);
    // Turned a quarter, the steps across and up change roles.
    const auto turned = openglPreview::surfaceCorners(0.0f, 0.0f, 90.0);
    EXPECT_NEAR(at(turned, 30.0f, 0.0f).s, 0.0, 1e-6);
    EXPECT_NEAR(at(turned, 30.0f, 0.0f).t, -1.0, 1e-6);
    EXPECT_NEAR(at(turned, -30.0f, 96.0f).s, 1.0, 1e-6);
    EXPECT_NEAR(at(turned, -30.0f, 96.0f).t, 0.0, 1e-6);

    EXPECT_FLOAT_EQ(openglPreview::ambientLevel(nullptr), 0.67f);
}

TEST_F(MaterialEditDialogTest, ThePreviewLightsThePanelFromItsFixedCameraAndWaitsForAMaterial)
{
    info->setLightLevels({100, 72, 37});
    place(kIndex, makeMaterial("Moss", rgbColor(40, 160, 40)));
    openglPreview::PaintState solid;
    openglPreview::PaintState clear;
    bool redrawnAfterRelease = false;
    bool noWindowForNoSize = false;
    std::vector<uint32_t> waiting;
    bool waitingReady = true;
    float fieldOfView = 0.0f;
    double nearest = 0.0;
    double farthest = 0.0;
    std::array<float, 9> camera{};
    edit(kIndex, [&](Dlg& dialog) {
        openglPreview* preview = dialog.getPreview();
        ASSERT_NE(preview, nullptr);
        fieldOfView = preview->getFieldOfView();
        nearest = preview->getNear();
        farthest = preview->getFar();
        camera = preview->getCamera();
        testing_support::pumpEventsUntil([&] { return preview->getLastPaint().lit; }, 3000);
        solid = preview->getLastPaint();
        type(item(dialog, Dlg::kTransparencyEdit), "40");
        testing_support::pumpEventsUntil([&] { return !preview->getLastPaint().depthWrites; }, 3000);
        clear = preview->getLastPaint();
        // Command 16 lets the context go; the next paint makes it again.
        EXPECT_TRUE(preview->onCommand(openglPreview::kReleaseCommand));
        EXPECT_FALSE(preview->onCommand(17));
        EXPECT_FALSE(preview->isReady());
        preview->refresh();
        redrawnAfterRelease = testing_support::pumpEventsUntil([&] { return preview->isReady(); }, 3000);

        // A placeholder of no width makes no window; one without a material
        // shows white.
        wxWindow* page = item(dialog, Dlg::kNameEdit)->GetParent();
        new wxStaticText(page, 9001, "", wxPoint(0, 0), wxSize(0, 0));
        openglPreview none(&view, &dialog, 9001, 9002, 0);
        noWindowForNoSize = none.getWindow() == nullptr;
        new wxStaticText(page, 9003, "", wxPoint(4, 4), wxSize(40, 40));
        openglPreview empty(&view, &dialog, 9003, 9004, 0);
        ASSERT_NE(empty.getWindow(), nullptr);
        empty.getWindow()->Refresh();
        dialog_driving::settle(200);
        waitingReady = empty.isReady();
        const wxPoint corner = empty.getWindow()->GetScreenPosition();
        waiting = testing_support::readScreenPixels(corner.x + 10, corner.y + 10, 20, 20);
        pressCancel(dialog);
    });
    EXPECT_EQ(fieldOfView, 45.0f);
    EXPECT_EQ(nearest, 12.0);
    EXPECT_EQ(farthest, 240.0);
    EXPECT_EQ(camera, (std::array<float, 9>{0, 60, 80, 0, 60, 0, 0, 1, 0}));
    ASSERT_TRUE(solid.lit);
    EXPECT_EQ(solid.failure, "");
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(solid.ambient[i], 1.0f) << "an ambient level of 100 % is full light";
    }
    EXPECT_TRUE(solid.depthWrites);
    EXPECT_FALSE(solid.blending);
    // The eye 80 in front of the panel's middle column at height 60.
    EXPECT_NEAR(solid.modelView[12], 0.0, 1e-4);
    EXPECT_NEAR(solid.modelView[13], -60.0, 1e-4);
    EXPECT_NEAR(solid.modelView[14], -80.0, 1e-4);
    EXPECT_NEAR(solid.projection[5], 1.0 / std::tan(22.5 * M_PI / 180.0), 1e-5);
    EXPECT_NEAR(solid.projection[10], -(240.0 + 12.0) / (240.0 - 12.0), 1e-5);
    EXPECT_NEAR(solid.projection[14], -2.0 * 240.0 * 12.0 / (240.0 - 12.0), 1e-3);
    EXPECT_FALSE(clear.depthWrites) << "a transparent material hides nothing behind it";
    EXPECT_TRUE(clear.blending);
    EXPECT_TRUE(redrawnAfterRelease);
    EXPECT_TRUE(noWindowForNoSize);
    EXPECT_FALSE(waitingReady);
    ASSERT_FALSE(waiting.empty());
    for (const uint32_t pixel : waiting) {
        ASSERT_EQ(pixel, 0xFFFFFFu) << "white before a material is set";
    }
}

TEST_F(MaterialEditDialogTest, AMaterialOfALockedManufacturerGetsItsPageAndCannotBeChanged)
{
    ManufacturerTable::instance().setRecord(77, ManufacturerRecord{.name = "Stoneworks", .materialLock = true});
    auto material = makeMaterial("Quarry");
    material->setManufacturerRef(77);
    place(kIndex, material);
    int pages = 0;
    std::vector<std::string> titles;
    bool nameEnabled = true;
    bool brightEnabled = true;
    edit(kIndex, [&](Dlg& dialog) {
        if (wxNotebook* book = dialog.getSheetBook()) {
            pages = static_cast<int>(book->GetPageCount());
            for (int page = 0; page < pages; ++page) {
                titles.push_back(book->GetPageText(static_cast<size_t>(page)).utf8_string());
            }
        }
        nameEnabled = item(dialog, Dlg::kNameEdit)->IsEnabled();
        brightEnabled = item(dialog, Dlg::kBrightRadio)->IsEnabled();
        click(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(titles, (std::vector<std::string>{"General", "Manufacturer"}));
    EXPECT_FALSE(nameEnabled);
    EXPECT_FALSE(brightEnabled);
    EXPECT_EQ(info->getDefaultMatDesc(kIndex)->getName(), "Quarry");
}

} // namespace

namespace {

TEST_F(MaterialEditDialogTest, TheBlendBoxAndTheColourButtonsWriteTheWorkingCopy)
{
    auto material = makeMaterial("Tinted", rgbColor(50, 50, 50));
    material->setTexture(writePicture("tint.png", 1, 1, {0xFFFFFF}), false);
    place(kIndex, material);
    HookGuard colours(setColourChooserHook, [](rgbColor& colour, CustomColours&) {
        colour = rgbColor(1, 2, 3);
        return true;
    });
    bool blendColourBefore = true;
    bool solidColourButton = true;
    bool blendColourAfter = false;
    edit(kIndex, [&](Dlg& dialog) {
        blendColourBefore = item(dialog, Dlg::kBlendColourButton)->IsEnabled();
        solidColourButton = item(dialog, Dlg::kColourButton)->IsEnabled();
        click(item(dialog, Dlg::kBlendBox));
        blendColourAfter = item(dialog, Dlg::kBlendColourButton)->IsEnabled();
        click(item(dialog, Dlg::kBlendColourButton));
        pressOK(dialog);
    });
    EXPECT_FALSE(blendColourBefore);
    EXPECT_FALSE(solidColourButton);
    EXPECT_TRUE(blendColourAfter);
    const matDesc* stored = info->getDefaultMatDesc(kIndex);
    EXPECT_TRUE(stored->blendsColourAndTexture());
    EXPECT_EQ(stored->getColour(), rgbColor(1, 2, 3));
}

TEST_F(MaterialEditDialogTest, ACallersMaterialIsEditedOnACopyThatTheCallerReadsAfterOk)
{
    const auto held = makeMaterial("Library Maple");
    const int32_t tableSize = info->size();
    Dlg dialog(&view, owner.get(), held, -1, -1);
    const int result = dialog_driving::runWhenShown<Dlg>(dialog, [&](Dlg& shown) {
        type(item(shown, Dlg::kNameEdit), "Maple Stain");
        click(item(shown, Dlg::kDullRadio));
        pressOK(shown);
    });
    EXPECT_EQ(result, 1);
    ASSERT_NE(dialog.getMaterial(), held);
    EXPECT_EQ(dialog.getMaterial()->getName(), "Maple Stain");
    EXPECT_EQ(dialog.getMaterial()->getSpecular(), 0);
    EXPECT_EQ(dialog.getMaterial()->getShininess(), 20);
    EXPECT_EQ(held->getName(), "Library Maple");
    EXPECT_EQ(info->size(), tableSize);
}

TEST_F(MaterialEditDialogTest, TheCopyrightLineShowsTheLibraryItemsCopyrightAndOnlyWhenThereIsOne)
{
    for (const std::string copyright : {"(c) Maker Woods", ""}) {
        const auto held = makeMaterial("Library Walnut");
        held->setCopyright(copyright);
        Dlg dialog(&view, owner.get(), held, -1, -1);
        std::string shown;
        bool lineShown = false;
        bool labelShown = false;
        dialog_driving::runWhenShown<Dlg>(dialog, [&](Dlg& open) {
            shown = text(open, Dlg::kCopyrightText);
            lineShown = open.isItemVisible(Dlg::kCopyrightText, 0);
            labelShown = open.isItemVisible(Dlg::kCopyrightLabel, 0);
            pressCancel(open);
        });
        EXPECT_EQ(shown, copyright);
        EXPECT_EQ(lineShown, !copyright.empty()) << copyright;
        EXPECT_EQ(labelShown, !copyright.empty()) << copyright;
    }
}

} // namespace

// The plant pages on screen (under Xvfb): several plants edited at once show
// "No Change" where they differ and keep their own values there, zones are
// shown within the map's and written only on OK, the height classes and
// zones stay ordered, a locked plant cannot be edited, the plant's web link
// opens only as a confirmed web address, and the plant data viewer edits
// nothing.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/uiaction.h>

#include "DialogDriving.h"
#include "app/frameWindow.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/attributesDlg.h"
#include "dialogs/ObjectPanels.h"
#include "dialogs/imageDlg.h"
#include "dialogwidgets/PictureToggleButton.h"
#include "document/Document.h"
#include "draw/windContext.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "host/DrawDevice.h"
#include "host/SystemMessageBox.h"
#include "shape/ManufacturerTable.h"
#include "shell/TovelView.h"
#include "symbols/ui/PlantPanels.h"
#include "symbols/plantImage.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using testing_support::HookGuard;

constexpr int32_t kSpring = 1035;
constexpr int32_t kLockingMaker = 7771;

// A plant image of a manufacturer whose record locks its items.
class LockedPlant : public plantImage {
public:
    LockedPlant() : plantImage(nullptr) {}
    const ManufacturerRef* getManufacturerRef() const override { return &mMaker; }

private:
    ManufacturerRef mMaker{kLockingMaker};
};

// A plant image that counts how often it is drawn as a preview.
class DrawnPlant : public plantImage {
public:
    DrawnPlant() : plantImage(nullptr) {}
    void drawSymbol(coreWindow& window, drawingContext&, bool) override
    {
        ++draws;
        where = &window;
    }
    int draws = 0;
    coreWindow* where = nullptr;
};

void pressControl(wxWindow& dialog, int id)
{
    wxUIActionSimulator user;
    clickOn(user, dialog.FindWindow(id));
    settle(60);
}

void choose(wxWindow& dialog, int32_t id, int entry)
{
    ASSERT_TRUE(testing_support::chooseEntry(dialog, id, entry)) << id;
}

class PlantPages : public ::testing::Test {
protected:
    void SetUp() override { testing_support::ensureGui(); }

    // Runs a dialog with the page over the plants; the action ends it.
    template <class Page>
    int run(std::vector<plantObject*> plants, const std::function<void(attributesDlg&, Page&)>& act)
    {
        attributesDlg dialog({}, false, nullptr, nullptr, 0, -1, -1);
        auto page = std::make_shared<Page>(&dialog, std::move(plants));
        dialog.addPanel(page);
        return dialog_driving::runWhenShown<attributesDlg>(dialog, [&](attributesDlg& shown) { act(shown, *page); });
    }

    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
};

} // namespace

TEST_F(PlantPages, DifferingValuesShowNoChangeAndStayEachPlantsOwn)
{
    plantImage first(nullptr);
    plantImage second(nullptr);
    first.setCommonName("Maple");
    second.setCommonName("Maple");
    first.setScientificName("Acer rubrum");
    second.setScientificName("Acer saccharum");
    first.setAttribute(plantObject::kBloomTime, 0, true);

    // OK with nothing touched.
    run<PlantAttributesPanel>({&first, nullptr, &second}, [&](attributesDlg& dialog, PlantAttributesPanel& page) {
        EXPECT_EQ(page.getPlants().size(), 2u) << "the null entry is skipped";
        EXPECT_EQ(page.text(PlantAttributesPanel::kCommonName).getText(), "Maple");
        EXPECT_TRUE(page.text(PlantAttributesPanel::kScientificName).isNoChange());
        EXPECT_EQ(page.text(PlantAttributesPanel::kScientificName).getText(), "No Change");
        EXPECT_TRUE(page.pictureButton(kSpring).isMixed());
        EXPECT_FALSE(page.pictureButton(kSpring).getWindow()->GetValue()) << "mixed shows not pressed";
        pressControl(dialog, wxID_OK);
    });
    EXPECT_EQ(first.getScientificName(), "Acer rubrum");
    EXPECT_EQ(second.getScientificName(), "Acer saccharum");
    EXPECT_TRUE(first.hasAttribute(plantObject::kBloomTime, 0));
    EXPECT_FALSE(second.hasAttribute(plantObject::kBloomTime, 0));

    // Pressing the mixed button sets the bit on both.
    run<PlantAttributesPanel>({&first, &second}, [&](attributesDlg& dialog, PlantAttributesPanel& page) {
        pressControl(dialog, kSpring);
        EXPECT_FALSE(page.pictureButton(kSpring).isMixed());
        EXPECT_TRUE(page.pictureButton(kSpring).isPressed());
        pressControl(dialog, wxID_OK);
    });
    EXPECT_TRUE(first.hasAttribute(plantObject::kBloomTime, 0));
    EXPECT_TRUE(second.hasAttribute(plantObject::kBloomTime, 0));
    EXPECT_EQ(second.getScientificName(), "Acer saccharum");
}

TEST_F(PlantPages, ZonesShowWithinTheMapAndReachTheRecordOnlyOnOk)
{
    struct Case {
        int32_t zoneMin;
        int32_t zoneMax;
        int button;
        long shownMin;
        long shownMax;
        int32_t keptMin;
        int32_t keptMax;
    };
    const Case cases[] = {
        {0, 20, wxID_CANCEL, 1, 15, 0, 20},
        {0, 20, wxID_OK, 1, 15, 1, 15},
        {9, 4, wxID_CANCEL, 9, 9, 9, 4},
        {9, 4, wxID_OK, 9, 9, 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.zoneMin) + " " + std::to_string(c.zoneMax) + " " + std::to_string(c.button));
        plantImage plant(nullptr);
        plant.setZoneRange(c.zoneMin, c.zoneMax);
        long shownMin = -1;
        long shownMax = -1;
        run<PlantAttributesPanel>({&plant}, [&](attributesDlg& dialog, PlantAttributesPanel& page) {
            shownMin = page.combo(PlantAttributesPanel::kZoneFrom).getValue();
            shownMax = page.combo(PlantAttributesPanel::kZoneTo).getValue();
            pressControl(dialog, c.button);
        });
        EXPECT_EQ(shownMin, c.shownMin);
        EXPECT_EQ(shownMax, c.shownMax);
        EXPECT_EQ(plant.getZoneMin(), c.keptMin);
        EXPECT_EQ(plant.getZoneMax(), c.keptMax);
    }
}

TEST_F(PlantPages, RangesStayOrderedAndAgesWithinTwentyYears)
{
    plantImage plant(nullptr);
    plant.setHeightRange(1, 3);
    plant.setZoneRange(4, 6);
    bool acceptedTooOld = true;
    run<PlantAttributesPanel>({&plant}, [&](attributesDlg& dialog, PlantAttributesPanel& page) {
        // "From" "8'-16'" over "To" "4'-8'" moves "To".
        choose(dialog, PlantAttributesPanel::kHeightFrom, 4);
        EXPECT_EQ(page.combo(PlantAttributesPanel::kHeightTo).getValue(), 4);
        // "To" below "From" moves "From".
        choose(dialog, PlantAttributesPanel::kHeightTo, 2);
        EXPECT_EQ(page.combo(PlantAttributesPanel::kHeightFrom).getValue(), 2);
        // The zone lists hold "1" to "15": entry 9 is zone 10.
        choose(dialog, PlantAttributesPanel::kZoneFrom, 9);
        EXPECT_EQ(page.combo(PlantAttributesPanel::kZoneTo).getValue(), 10);
        choose(dialog, PlantAttributesPanel::kZoneTo, 1);
        EXPECT_EQ(page.combo(PlantAttributesPanel::kZoneFrom).getValue(), 2);

        auto* age = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(PlantAttributesPanel::kMatureAge));
        ASSERT_NE(age, nullptr);
        age->ChangeValue("300");
        acceptedTooOld = page.validate();
        age->ChangeValue("240");
        EXPECT_TRUE(page.validate());
        pressControl(dialog, wxID_OK);
    });
    EXPECT_FALSE(acceptedTooOld) << "300 months lie outside 0 to 240";
    EXPECT_EQ(plant.getHeightRangeMin(), 2);
    EXPECT_EQ(plant.getHeightRangeMax(), 2);
    EXPECT_EQ(plant.getZoneMin(), 2);
    EXPECT_EQ(plant.getZoneMax(), 2);
    EXPECT_EQ(plant.getMatureAge(), 240);
}

TEST_F(PlantPages, ALockedPlantCanBeNeitherEditedNorMapped)
{
    ManufacturerRecord record;
    record.name = "Nursery";
    record.materialLock = true;
    ManufacturerTable::instance().setRecord(kLockingMaker, record);
    int mapsOpened = 0;
    HookGuard<PlantAttributesPanel::MapOpener> maps(PlantAttributesPanel::setMapOpener,
                                                     [&mapsOpened](modalDialog*) { ++mapsOpened; });
    LockedPlant locked;
    plantImage open(nullptr);
    std::vector<int32_t> enabled;
    int controls = 0;
    run<PlantAttributesPanel>({&open, &locked}, [&](attributesDlg& dialog, PlantAttributesPanel& page) {
        EXPECT_TRUE(page.isLocked());
        for (int32_t id = 1001; id <= 1068; ++id) {
            wxWindow* control = dialog.FindWindow(id);
            controls += control != nullptr ? 1 : 0;
            if (control != nullptr && control->IsEnabled()) {
                enabled.push_back(id);
            }
        }
        pressControl(dialog, PlantAttributesPanel::kViewMap);
        pressControl(dialog, wxID_CANCEL);
    });
    // 4 names, 4 lists, 3 numbers, the map button, 24 pictures, 30 boxes.
    EXPECT_EQ(controls, 66);
    EXPECT_TRUE(enabled.empty()) << "first enabled: " << (enabled.empty() ? 0 : enabled.front());
    EXPECT_EQ(mapsOpened, 0);

    // Unlocked, "View Map..." opens the map over the page's dialog.
    run<PlantAttributesPanel>({&open}, [&](attributesDlg& dialog, PlantAttributesPanel& page) {
        EXPECT_FALSE(page.isLocked());
        pressControl(dialog, PlantAttributesPanel::kViewMap);
        pressControl(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(mapsOpened, 1);
}

TEST_F(PlantPages, MoreInfoOpensOnlyConfirmedWebAddresses)
{
    struct Case {
        std::string link;
        int answer;
        bool buttonShown;
        std::vector<std::string> opened;
        int boxes;
    };
    const Case cases[] = {
        {"", host::kIdOk, false, {}, 0},
        {"https://plants.example.org/acer?id=4", host::kIdOk, true, {"https://plants.example.org/acer?id=4"}, 1},
        {"https://plants.example.org/acer", host::kIdCancel, true, {}, 1},
        {"file:///etc/passwd", host::kIdOk, true, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        std::vector<std::string> opened;
        int boxes = 0;
        HookGuard<DocumentOpener> opener(setDocumentOpener, [&opened](const std::string& target) {
            opened.push_back(target);
            return true;
        });
        HookGuard<host::MessageBoxAnswerer> answers(host::setMessageBoxAnswerer,
                                                     [&boxes, &c](const host::MessageBoxRequest& request) {
                                                         ++boxes;
                                                         EXPECT_NE(request.text.find(c.link), std::string::npos);
                                                         return c.answer;
                                                     });
        plantImage plant(nullptr);
        plant.setPlantText(9, c.link);
        bool shown = false;
        run<PlantDescriptionPanel>({&plant}, [&](attributesDlg& dialog, PlantDescriptionPanel&) {
            wxWindow* button = dialog.FindWindow(PlantDescriptionPanel::kMoreInfo);
            shown = button != nullptr && button->IsShown();
            if (shown) {
                pressControl(dialog, PlantDescriptionPanel::kMoreInfo);
            }
            pressControl(dialog, wxID_CANCEL);
        });
        EXPECT_EQ(shown, c.buttonShown);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(boxes, c.boxes);
    }
}

TEST_F(PlantPages, OnlyWebAddressesWithAHostAndNoSpacesAreOpened)
{
    struct Case {
        const char* link;
        bool opened;
    };
    const Case cases[] = {
        {"https://plants.example.org/acer?id=4", true},
        {"http://plants.example.org", true},
        {"HTTP://plants.example.org/", true},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"xterm -e sh", false},
        {"javascript:alert(1)", false},
        {"https://a.example.org/x; rm -rf ~", false},
        {"https://a.example.org/\nx", false},
        {"https://a.example.org/\x01", false},
        {"https://a.example.org/\x7f", false},
        {"https://a.example.org/\tx", false},
        {"ftp://a.example.org/", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isOpenableWebLink(c.link), c.opened) << c.link;
    }
}

TEST_F(PlantPages, DescriptionsThatDifferStayEachPlantsOwn)
{
    plantImage first(nullptr);
    plantImage second(nullptr);
    first.setPlantText(7, "Red in autumn.");
    second.setPlantText(7, "Sweet sap.");
    first.setPlantText(8, "Full sun.");
    second.setPlantText(8, "Full sun.");
    run<PlantDescriptionPanel>({&first, &second}, [&](attributesDlg& dialog, PlantDescriptionPanel& page) {
        EXPECT_EQ(page.text(PlantDescriptionPanel::kDescription).getText(), "No Change");
        EXPECT_EQ(page.text(PlantDescriptionPanel::kLightingComments).getText(), "Full sun.");
        auto* lighting = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(PlantDescriptionPanel::kLightingComments));
        ASSERT_NE(lighting, nullptr);
        EXPECT_TRUE(lighting->IsEditable());
        lighting->SetValue("Part shade.");
        pressControl(dialog, wxID_OK);
    });
    EXPECT_EQ(first.getPlantText(7), "Red in autumn.");
    EXPECT_EQ(second.getPlantText(7), "Sweet sap.");
    EXPECT_EQ(first.getPlantText(8), "Part shade.");
    EXPECT_EQ(second.getPlantText(8), "Part shade.");
}

TEST_F(PlantPages, TheViewerChangesNothingOfAnUnlockedPlant)
{
    dialog_driving::OwnerFrame owner;
    DrawnPlant plant;
    auto device = std::make_shared<host::DCHolder>(std::make_unique<host::Device>(std::make_shared<host::Bitmap>(40, 40)));
    windContext context(nullptr, device);
    plant.setCommonName("Birch");
    plant.setPlantText(7, "White bark.");
    plant.setPlantText(9, "https://plants.example.org/birch");
    PlantDataDialog viewer(&context, owner.get(), &plant);
    EXPECT_EQ(viewer.getPageTitle(0), "Plant Information");
    EXPECT_EQ(viewer.getPageTitle(2), "Plant Description");
    std::vector<int32_t> editable;
    int controls = 0;
    dialog_driving::runWhenShown<PlantDataDialog>(viewer, [&](PlantDataDialog& shown) {
        EXPECT_FALSE(shown.attributes().isLocked());
        for (int32_t id = 1001; id <= 1068; ++id) {
            wxWindow* control = shown.FindWindow(id);
            controls += control != nullptr ? 1 : 0;
            if (control != nullptr && control->IsEnabled()) {
                editable.push_back(id);
            }
        }
        // The preview beside the pages draws the plant's image.
        ASSERT_NE(shown.getObjectDisplayWindow(), nullptr);
        shown.drawObjectPreview(0);
        EXPECT_GE(plant.draws, 1);
        EXPECT_EQ(plant.where, shown.getObjectDisplayWindow());
        ASSERT_NE(shown.getSheetBook(), nullptr);
        shown.getSheetBook()->SetSelection(1);
        settle(100);
        for (int32_t id : {3019, 3022, 3023}) {
            auto* text = dynamic_cast<wxTextCtrl*>(shown.FindWindow(id));
            if (text == nullptr || text->IsEditable()) {
                editable.push_back(id);
            }
        }
        wxWindow* more = shown.FindWindow(PlantDescriptionPanel::kMoreInfo);
        if (more == nullptr || more->IsEnabled()) {
            editable.push_back(PlantDescriptionPanel::kMoreInfo);
        }
        if (auto* text = dynamic_cast<wxTextCtrl*>(shown.FindWindow(3019))) {
            text->SetValue("Changed.");
        }
        pressControl(shown, wxID_OK);
    });
    EXPECT_EQ(controls, 66);
    EXPECT_TRUE(editable.empty()) << "first editable: " << (editable.empty() ? 0 : editable.front());
    EXPECT_EQ(plant.getPlantText(7), "White bark.");
    EXPECT_EQ(plant.getCommonName(), "Birch");
}

TEST_F(PlantPages, ThePlantImageDialogIsThePicturesDialogWithThePlantPagesForEverySelectedPlant)
{
    readUnitsFile(std::filesystem::path(OLVARO_SOURCE_DATA_DIR) / "units.dat");
    dialog_driving::InchLengths inches;
    Document document;
    TovelView view;
    dialog_driving::showFirstFloor(document, view);
    plan& floor = *document.getFloorPlan(0);
    auto* maple = new plantImage(&document);
    auto* birch = new plantImage(&document);
    floor.addBillboard(maple);
    floor.addBillboard(birch);
    maple->setCommonName("Maple");
    birch->setCommonName("Birch");
    std::vector<std::string> titles;
    bool imageDialog = false, labelPage = false;
    const int answer = dialog_driving::openObjectDialog(view, *maple, {maple, birch}, [&](attributesDlg& dialog) {
        imageDialog = dynamic_cast<imageDlg*>(&dialog) != nullptr;
        const auto& panels = dialog.getPanels();
        int plantPage = -1;
        for (size_t page = 0; page < panels.size(); ++page) {
            titles.push_back(dialog.getPageTitle(int(page) + 1));
            labelPage = labelPage || dynamic_cast<labelPanel*>(panels[page].get()) != nullptr;
            if (dynamic_cast<PlantAttributesPanel*>(panels[page].get()) != nullptr) {
                plantPage = int(page);
            }
        }
        titles.resize(std::min<size_t>(titles.size(), 4));
        titles.insert(titles.begin(), dialog.getPageTitle(0));
        if (plantPage < 0) {
            pressControl(dialog, wxID_CANCEL);
            return;
        }
        dialog.getSheetBook()->SetSelection(plantPage);
        dialog_driving::settle(60);
        auto* height = dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(PlantAttributesPanel::kMatureHeight, plantPage));
        auto* age = dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(PlantAttributesPanel::kMatureAge, plantPage));
        if (height == nullptr || age == nullptr) {
            ADD_FAILURE() << "the plant page has no height or age field";
            pressControl(dialog, wxID_CANCEL);
            return;
        }
        EXPECT_EQ(dialog.getItemText(PlantAttributesPanel::kCommonName, plantPage), "No Change");
        height->ChangeValue("96");
        age->ChangeValue("60");
        pressControl(dialog, wxID_OK);
    });
    EXPECT_GT(answer, 0);
    // The picture's own pages come first, the plant's after them.
    EXPECT_TRUE(imageDialog);
    EXPECT_TRUE(labelPage) << "a plant picture carries a label";
    EXPECT_EQ(titles, (std::vector<std::string>{"Plant Image Specification", "Image", "Transparency",
                                                "Plant Information", "Plant Description"}));
    for (const plantImage* plant : {maple, birch}) {
        EXPECT_DOUBLE_EQ(plant->getMatureHeight(), 96.0);
        EXPECT_EQ(plant->getMatureAge(), 60);
    }
    EXPECT_EQ(maple->getCommonName(), "Maple");
    EXPECT_EQ(birch->getCommonName(), "Birch");
}

// The hardiness zone map on screen: the region list holds the nine regions,
// choosing one shows its picture in the map control, a missing picture is
// reported once per dialog however often it is chosen, and OK answers true.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include "DialogDriving.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogRunner.h"
#include "draw/windContext.h"
#include "foundation/TransformTypes.h"
#include "foundation/devTrans.h"
#include "host/DrawDevice.h"
#include "symbols/ui/zoneMapDlg.h"

using dialog_driving::settle;
using testing_support::HookGuard;

namespace {

constexpr int kMissingMap = 272032138;

// The colour the map control shows at its centre, read from the screen.
wxColour shownAtCentre(wxWindow* control)
{
    const wxSize size = control->GetClientSize();
    wxBitmap copy(size);
    {
        wxMemoryDC memory(copy);
        wxClientDC screen(control);
        memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    const wxImage image = copy.ConvertToImage();
    return wxColour(image.GetRed(size.x / 2, size.y / 2), image.GetGreen(size.x / 2, size.y / 2),
                    image.GetBlue(size.x / 2, size.y / 2));
}

bool nearInZoneMapDlg(const wxColour& a, const wxColour& b)
{
    return std::abs(a.Red() - b.Red()) < 16 && std::abs(a.Green() - b.Green()) < 16 &&
           std::abs(a.Blue() - b.Blue()) < 16;
}

// The user chooses the region of the list.
void chooseRegion(zoneMapDlg& dialog, int index)
{
    auto* regions = dynamic_cast<wxChoice*>(dialog.FindWindow(zoneMapDlg::kRegionItem));
    ASSERT_NE(regions, nullptr);
    regions->SetSelection(index);
    wxCommandEvent picked(wxEVT_CHOICE, zoneMapDlg::kRegionItem);
    picked.SetEventObject(regions);
    picked.SetInt(index);
    regions->GetEventHandler()->ProcessEvent(picked);
    settle(150);
}

void writePictureInZoneMapDlg(const std::filesystem::path& path, const wxColour& colour)
{
    wxImage picture(40, 30);
    picture.SetRGB(wxRect(0, 0, 40, 30), colour.Red(), colour.Green(), colour.Blue());
    ASSERT_TRUE(picture.SaveFile(wxString::FromUTF8(path.string()), wxBITMAP_TYPE_JPEG));
}

class ZoneMap : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::ensureGui();
        if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr) {
            wxInitAllImageHandlers();
        }
        std::filesystem::create_directories(mFolder / "Maps");
        writePictureInZoneMapDlg(mFolder / "Maps" / "ZoneMap1.jpg", kRed);
        writePictureInZoneMapDlg(mFolder / "Maps" / "ZoneMap4.jpg", kBlue);
    }

    const wxColour kRed{220, 30, 30};
    const wxColour kBlue{20, 40, 210};
    std::filesystem::path mFolder = testing_support::makeTempFolder("zone-maps");
    testing_support::ProgramFolderGuard mProgram{mFolder.string() + "/"};
    dialog_driving::OwnerFrame mOwner;
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
};

} // namespace

TEST_F(ZoneMap, ARegionChosenShowsItsPictureAndOkAnswersTrue)
{
    zoneMapDlg dialog(nullptr, mOwner.get());
    wxUIActionSimulator user;
    std::vector<std::string> regions;
    int firstSelection = -1;
    struct Shown {
        std::string path;
        bool asExpected;
    };
    std::vector<Shown> shown;
    const int result = dialog_driving::runWhenShown<zoneMapDlg>(dialog, [&](zoneMapDlg& open) {
        auto* list = dynamic_cast<wxChoice*>(open.FindWindow(zoneMapDlg::kRegionItem));
        ASSERT_NE(list, nullptr);
        for (unsigned i = 0; i < list->GetCount(); ++i) {
            regions.push_back(list->GetString(i).utf8_string());
        }
        firstSelection = list->GetSelection();
        wxWindow* map = open.FindWindow(zoneMapDlg::kMapItem);
        ASSERT_NE(map, nullptr);
        settle(100);
        shown.push_back({open.getMapItem()->getPicturePath(), nearInZoneMapDlg(shownAtCentre(map), kRed)});
        chooseRegion(open, 3);
        shown.push_back({open.getMapItem()->getPicturePath(), nearInZoneMapDlg(shownAtCentre(map), kBlue)});
        dialog_driving::clickOn(user, open.FindWindow(IDOK));
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(regions, (std::vector<std::string>{"Western USA", "Eastern USA", "Alaska", "Hawaii", "Western Canada",
                                                 "Eastern Canada", "Australia", "Europe", "Mexico"}));
    EXPECT_EQ(firstSelection, 0);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].path, mFolder.string() + "/Maps/ZoneMap1.jpg");
    EXPECT_TRUE(shown[0].asExpected) << "Western USA shows its map";
    EXPECT_EQ(shown[1].path, mFolder.string() + "/Maps/ZoneMap4.jpg");
    EXPECT_TRUE(shown[1].asExpected) << "Hawaii shows its map";
}

TEST_F(ZoneMap, AMissingPictureIsReportedOncePerDialog)
{
    const testing_support::ReportWatch watch;
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        zoneMapDlg dialog(nullptr, mOwner.get());
        wxUIActionSimulator user;
        std::vector<int> reports;
        dialog_driving::runWhenShown<zoneMapDlg>(dialog, [&](zoneMapDlg& open) {
            settle(100);
            reports.push_back(watch.countCode(kMissingMap));
            // Alaska and Western Canada have no picture, Hawaii has.
            for (const int region : {2, 4, 3, 2, 4}) {
                chooseRegion(open, region);
                reports.push_back(watch.countCode(kMissingMap));
            }
            dialog_driving::clickOn(user, open.FindWindow(IDOK));
        });
        const int before = opening - 1;
        EXPECT_EQ(reports, (std::vector<int>{before, before + 1, before + 1, before + 1, before + 1, before + 1}));
    }
}

TEST_F(ZoneMap, TheMapIsDrawnScaledIntoTheRectangleItIsGiven)
{
    zoneMapDlg dialog(nullptr, mOwner.get());
    bool drawn = false;
    dialog_driving::runWhenShown<zoneMapDlg>(dialog, [&](zoneMapDlg& open) {
        mapItem* map = open.getMapItem();
        ASSERT_NE(map, nullptr);
        map->setMapIndex(3);
        auto bitmap = std::make_shared<host::Bitmap>(30, 20);
        std::fill(bitmap->pixels.begin(), bitmap->pixels.end(), 0x00FFFFFFu);
        windContext context(nullptr, std::make_shared<host::DCHolder>(std::make_unique<host::Device>(bitmap)));
        context.setTransform(devTrans());
        map->draw(context, IntRect{5, 4, 25, 16});
        const auto at = [&](int x, int y) { return bitmap->pixels[static_cast<size_t>(y * 30 + x)]; };
        const uint32_t inside = at(15, 10);
        EXPECT_NEAR(static_cast<int>((inside >> 16) & 0xFF), kBlue.Red(), 16);
        EXPECT_NEAR(static_cast<int>(inside & 0xFF), kBlue.Blue(), 16);
        for (const auto& [x, y] : {std::pair{5, 4}, std::pair{24, 15}}) {
            EXPECT_NE(at(x, y), 0x00FFFFFFu) << x << "," << y << " is inside";
        }
        for (const auto& [x, y] : {std::pair{4, 10}, std::pair{25, 10}, std::pair{15, 3}, std::pair{15, 16}}) {
            EXPECT_EQ(at(x, y), 0x00FFFFFFu) << x << "," << y << " is outside";
        }
        drawn = true;
        open.dismissDialog(0);
    });
    EXPECT_TRUE(drawn);
}

TEST_F(ZoneMap, EscapeEndsTheMapAsItsCloseBoxDoesThoughItShowsNoCancelButton)
{
    zoneMapDlg dialog(nullptr, mOwner.get());
    wxUIActionSimulator user;
    bool stayedOpen = false;
    const int result = dialog_driving::runWhenShown<zoneMapDlg>(dialog, [&](zoneMapDlg& open) {
        settle(100);
        ASSERT_EQ(open.FindWindow(IDCANCEL), nullptr);
        open.FindWindow(zoneMapDlg::kRegionItem)->SetFocus();
        settle(50);
        user.Char(WXK_ESCAPE);
        settle(200);
        stayedOpen = open.IsModal();
        if (stayedOpen) {
            open.dismissDialog(1);
        }
    });
    EXPECT_FALSE(stayedOpen) << "Escape left the map open";
    EXPECT_EQ(result, 0);
}

// The layer and line-style lists of sizer-built dialogs on screen (under
// Xvfb): the layers the lists offer by their numbers, the styles as drawn
// samples behind a "No Change" picture, and a pick stored at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "draw/LineStyleNotation.h"
#include "draw/lineStyleList.h"
#include "dialogwidgets/LayerComboBox.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "shell/TovelView.h"

namespace {

using dialog_driving::settle;

class ComboControlsTest : public testing::Test {
protected:
    void SetUp() override
    {
        testing_support::ensureGui();
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        view.setDocument(&document);
        lineStyleList& styles = document.getGenInfo()->getLineStyles();
        while (styles.size() < 3) {
            const std::string name = "S" + std::to_string(styles.size());
            styles.addLineStyle(makeLineStyle("*" + name + "," + name, "A,0.3,-0.2"));
        }
        frame = new wxFrame(nullptr, wxID_ANY, "lists", wxPoint(40, 40), wxSize(360, 160));
        frame->Show();
        testing_support::pumpEventsUntil([this] { return frame->IsShownOnScreen(); }, 3000);
    }
    void TearDown() override { frame->Destroy(); }

    // Whether a sample has any dark pixel.
    static bool drawsSomething(const wxBitmap& bitmap)
    {
        const wxImage image = bitmap.ConvertToImage();
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                if (image.GetRed(x, y) < 128) {
                    return true;
                }
            }
        }
        return false;
    }

    Document document;
    TovelView view;
    wxFrame* frame = nullptr;
};

} // namespace

TEST_F(ComboControlsTest, TheLayerListOffersLayersByTheirNumbers)
{
    std::shared_ptr<layerSet> set = view.getLayerSet();
    ASSERT_NE(set, nullptr);
    set->addLayer(set->firstFreeId(), "Deck Rails", 1);
    std::vector<std::pair<std::string, long>> offered;
    for (const auto& [id, spec] : set->getSpecs()) {
        if (!spec->isHiddenFromLists()) {
            offered.emplace_back(spec->getName(), id.value());
        }
    }
    ASSERT_GT(offered.size(), 2u);
    auto* list = new LayerComboBox(frame, 951);
    list->fill(&view);
    ASSERT_EQ(list->GetCount(), offered.size());
    for (size_t i = 0; i < offered.size(); ++i) {
        EXPECT_EQ(list->GetString(static_cast<unsigned>(i)).utf8_string(), offered[i].first);
        EXPECT_EQ(list->getItemValue(static_cast<int>(i)), offered[i].second);
    }
    EXPECT_EQ(list->FindString("Deck Rails"), wxNOT_FOUND);

    // Two layers merged: "No Change"; the user's pick stores the number.
    list->mergeValue(offered[1].second);
    list->mergeValue(offered[2].second);
    EXPECT_TRUE(list->isNoChange());
    // The user steps from the entry shown to the next one with the keyboard.
    list->SetSelection(1);
    list->SetFocus();
    testing_support::pumpEventsUntil([&] { return wxWindow::FindFocus() == list; }, 2000);
    wxUIActionSimulator user;
    user.Char(WXK_DOWN);
    testing_support::pumpEventsUntil([&] { return list->GetSelection() == 2; }, 2000);
    settle(40);
    EXPECT_FALSE(list->isNoChange());
    EXPECT_EQ(list->getValue(), offered[2].second);
    EXPECT_EQ(list->getStoredValue(), offered[2].second);
    // A number no entry carries leaves the selection.
    list->display(123456, false);
    EXPECT_EQ(list->GetSelection(), 2);
}

TEST_F(ComboControlsTest, TheStyleListPutsNoChangeFirstAndDrawsWideSamples)
{
    const size_t styles = document.getGenInfo()->getLineStyles().size();
    auto* list = new LineStyleComboBox(frame, 952, wxString(), wxPoint(10, 10), wxSize(20, 30));
    settle(40);
    list->setView(&view);
    EXPECT_EQ(list->getDisplayArea().GetWidth(), 50);
    ASSERT_EQ(list->GetCount(), styles);
    for (unsigned i = 0; i < styles; ++i) {
        EXPECT_EQ(list->getEntryValue(static_cast<int>(i)), static_cast<long>(i));
        EXPECT_EQ(list->GetItemBitmap(i).GetWidth(), 50);
        EXPECT_TRUE(drawsSomething(list->GetItemBitmap(i)));
    }
    list->mergeValue(1);
    list->mergeValue(2);
    EXPECT_TRUE(list->isNoChange());
    ASSERT_EQ(list->GetCount(), styles + 1);
    EXPECT_EQ(list->getEntryValue(0), -1);
    EXPECT_EQ(list->GetSelection(), 0);
    EXPECT_TRUE(drawsSomething(list->GetItemBitmap(0)));
    for (unsigned i = 1; i <= styles; ++i) {
        EXPECT_EQ(list->getEntryValue(static_cast<int>(i)), static_cast<long>(i - 1));
    }
    // A second "No Change" only selects it again.
    list->SetSelection(2);
    list->showNoChange();
    EXPECT_EQ(list->GetCount(), styles + 1);
    EXPECT_EQ(list->GetSelection(), 0);

    // The toolkit's selection notice of a pick (keys in this read-only list
    // make GTK complain about an entry it lacks).
    list->SetSelection(3);
    wxCommandEvent picked(wxEVT_COMBOBOX, 952);
    picked.SetEventObject(list);
    picked.SetInt(3);
    list->GetEventHandler()->ProcessEvent(picked);
    EXPECT_FALSE(list->isNoChange());
    EXPECT_EQ(list->getValue(), 2);
    EXPECT_EQ(list->getEntryValue(0), -1);
}

TEST_F(ComboControlsTest, AStyleListWithoutAViewRefusesToFill)
{
    auto* list = new LineStyleComboBox(frame, 953);
    try {
        list->fill();
        ADD_FAILURE() << "filled without a view";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("m_view"), std::string::npos);
    }
}

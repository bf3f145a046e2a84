// The face chooser and the font and layer page of object dialogs: faces the
// objects disagree on show "No Change", a chosen face reaches every text,
// styles left at "No Change" stay each object's own, and a page without a
// text-bearing object changes no font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/uiaction.h>

#include "cad/Line.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/attributesDlg.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"
#include "text/fontObj.h"
#include "text/textObj.h"
#include "text/ui/FontComboBox.h"
#include "text/ui/FontLayerPanel.h"

namespace font_controls_tests {
namespace {

using Entry = FontComboBox::Entry;
constexpr uint16_t kFontPage = 0x0200;

textObj* textIn(const std::string& face, bool bold)
{
    auto* text = new textObj(nullptr);
    text->setTextFont(fontObj(face, bold, false, false, false, 1));
    return text;
}

} // namespace

TEST(FontComboBox, UsedFacesJoinTheListOnceAndDisagreeingFacesShowNoChange)
{
    FontComboBox unmerged({Entry{"Serif"}, Entry{"Sans"}});
    unmerged.buildList();
    EXPECT_FALSE(unmerged.hasValue());
    EXPECT_EQ(unmerged.getSelectedFace(), "") << "no object merged";

    FontComboBox same({Entry{"Serif"}, Entry{"Sans"}, Entry{"Sans"}});
    same.addUsedFont("Sans");
    same.addUsedFont("Sans");
    same.buildList();
    ASSERT_EQ(same.entries().size(), 2u) << "a face enumerated twice is listed once";
    EXPECT_FALSE(same.isNoChange());
    EXPECT_EQ(same.getSelectedFace(), "Sans");

    FontComboBox differ({Entry{"Serif"}, Entry{"Sans"}});
    differ.addUsedFont("Serif");
    differ.addUsedFont("Gone Gothic");
    differ.buildList();
    std::vector<std::string> names;
    for (const Entry& entry : differ.entries()) {
        names.push_back(entry.mName);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Gone Gothic", "Sans", "Serif"})) << "a used face not installed is listed";
    EXPECT_TRUE(differ.isNoChange());
    EXPECT_EQ(differ.getSelectedFace(), "");

    FontComboBox wide({Entry{std::string(30, 'W')}, Entry{"Short"}});
    wide.buildList();
    EXPECT_EQ(wide.dropDownWidth(), 540);
}

TEST(FontLayerPage, MixedBoldStaysEachObjectsOwnAndAChosenFaceReachesEveryText)
{
    testing_support::ensureGui();
    std::unique_ptr<textObj> bold(textIn("DejaVu Sans", true));
    std::unique_ptr<textObj> plain(textIn("DejaVu Serif", false));
    attributesDlg dialog({bold.get(), plain.get()}, false, nullptr, nullptr, kFontPage, -1, -1);
    ASSERT_EQ(dialog.getPageCount(), 1);
    EXPECT_EQ(dialog.getPageTitle(1), "Font");
    wxCheckBoxState boldShown = wxCHK_CHECKED;
    std::string faceShown;
    wxUIActionSimulator user;
    dialog_driving::OnScreen drive(dialog, [&] {
        auto* boldBox = dynamic_cast<wxCheckBox*>(dialog.getItemHandle(FontLayerPanel::kBoldItem, 0));
        auto* face = dynamic_cast<wxChoice*>(dialog.getItemHandle(FontLayerPanel::kFaceItem, 0));
        ASSERT_NE(boldBox, nullptr);
        ASSERT_NE(face, nullptr);
        boldShown = boldBox->Get3StateValue();
        faceShown = face->GetStringSelection().utf8_string();
        const int serif = face->FindString("DejaVu Serif");
        ASSERT_NE(serif, wxNOT_FOUND);
        face->SetSelection(serif);
        dialog_driving::clickOn(user, dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(dialog.doModal(), 1);
    EXPECT_EQ(boldShown, wxCHK_UNDETERMINED) << "one bold, one plain";
    EXPECT_EQ(faceShown, "No Change");
    EXPECT_TRUE(bold->getTextFont().isBold()) << "left at No Change";
    EXPECT_FALSE(plain->getTextFont().isBold());
    EXPECT_EQ(bold->getTextFont().getFaceName(), "DejaVu Serif");
    EXPECT_EQ(plain->getTextFont().getFaceName(), "DejaVu Serif");
}

TEST(FontLayerPage, WithoutATextBearingObjectTheFontControlsAreOffAndHoldNoFaces)
{
    testing_support::ensureGui();
    Line line(pvector(Location2(0, 0), Location2(10, 0)));
    attributesDlg dialog({&line}, false, nullptr, nullptr, kFontPage, -1, -1);
    bool faceAttached = true;
    bool faceEnabled = true;
    wxUIActionSimulator user;
    dialog_driving::OnScreen drive(dialog, [&] {
        auto* face = dynamic_cast<wxChoice*>(dialog.getItemHandle(FontLayerPanel::kFaceItem, 0));
        ASSERT_NE(face, nullptr);
        faceAttached = face->GetCount() > 0;
        faceEnabled = face->IsEnabled();
        dialog_driving::clickOn(user, dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(dialog.doModal(), 1);
    EXPECT_FALSE(faceAttached) << "no face list without a text";
    EXPECT_FALSE(faceEnabled) << "the font controls are off";
}

} // namespace font_controls_tests

#include <wx/bmpcbox.h>

namespace font_controls_tests {

TEST(FontLayerPage, EachFaceOfTheListShowsWrittenInItself)
{
    testing_support::ensureGui();
    std::unique_ptr<textObj> sans(textIn("DejaVu Sans", false));
    attributesDlg dialog({sans.get()}, false, nullptr, nullptr, kFontPage, -1, -1);
    // The dark pixels of an entry's picture, as one comparable row of bits.
    auto inkOf = [](const wxBitmap& picture) {
        std::vector<bool> ink;
        if (!picture.IsOk()) {
            return ink;
        }
        const wxImage image = picture.ConvertToImage();
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                ink.push_back(image.GetRed(x, y) < 128);
            }
        }
        return ink;
    };
    std::vector<bool> sansInk;
    std::vector<bool> serifInk;
    std::vector<bool> monoInk;
    wxUIActionSimulator user;
    dialog_driving::OnScreen drive(dialog, [&] {
        auto* face = dynamic_cast<wxBitmapComboBox*>(dialog.getItemHandle(FontLayerPanel::kFaceItem, 0));
        ASSERT_NE(face, nullptr);
        const int sansAt = face->FindString("DejaVu Sans");
        const int serifAt = face->FindString("DejaVu Serif");
        ASSERT_NE(sansAt, wxNOT_FOUND);
        ASSERT_NE(serifAt, wxNOT_FOUND);
        sansInk = inkOf(face->GetItemBitmap(unsigned(sansAt)));
        serifInk = inkOf(face->GetItemBitmap(unsigned(serifAt)));
        // The name of the same face drawn again gives the same picture.
        monoInk = inkOf(FontComboBox::faceSample("DejaVu Sans"));
        dialog_driving::clickOn(user, dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(dialog.doModal(), 1);
    ASSERT_FALSE(sansInk.empty());
    EXPECT_GT(std::count(sansInk.begin(), sansInk.end(), true), 30) << "the name is written";
    EXPECT_GT(std::count(serifInk.begin(), serifInk.end(), true), 30);
    EXPECT_EQ(sansInk, monoInk);
    // "DejaVu Serif" written in a serif face is not "DejaVu Sans" in a sans one.
    EXPECT_NE(sansInk, serifInk);
    // Written in one face, the two names would differ only by their last
    // word; drawn each in itself, the shared first word differs too.
    const size_t row = size_t(FontComboBox::kSampleWidth);
    size_t differing = 0;
    for (size_t i = 0; i < sansInk.size() && i < serifInk.size(); ++i) {
        differing += (i % row) < 40 && sansInk[i] != serifInk[i] ? 1 : 0;
    }
    EXPECT_GT(differing, 5u) << "the first word looks alike: the names are not drawn in their faces";
}

} // namespace font_controls_tests

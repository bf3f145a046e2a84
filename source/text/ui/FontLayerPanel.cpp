/*
 * Adds font controls below the base page's layer controls and carries values between them and the
 * fonts of the objects being edited. The constructor takes the object list from the owning dialog,
 * fontsToControls merges their fonts into the control members, initPage attaches those members to
 * the windows buildPage made, and apply writes changed values back. The item ids tie buildPage to
 * initPage. The count left by the merge decides whether the controls are attached or disabled, and
 * whether apply goes on to the fonts.
 */
#include "text/ui/FontLayerPanel.h"

#include <wx/bmpcbox.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "dialogs/attributesDlg.h"
#include "shell/StringTable.h"
#include "text/InstalledFonts.h"
#include "text/fontObj.h"
#include "text/rootTextObject.h"

namespace {

constexpr int kFontPageTitle = 6448;

} // namespace

FontLayerPanel::FontLayerPanel(modalDialog* owner) : LayerPanel(owner)
{
    // An owner of another dialog type leaves the object list empty, so initPage later disables the
    // font controls and apply stops after the layer part.
    if (auto* dialog = dynamic_cast<attributesDlg*>(owner)) {
        mObjects = dialog->getObjects();
    }
}

const std::string& FontLayerPanel::getTitle() const
{
    // Loaded on the first call and kept for the rest of the run, so the returned reference stays
    // valid after the panel is gone.
    static const std::string title = loadResourceString(kFontPageTitle);
    return title;
}

void FontLayerPanel::buildPage(wxWindow* page)
{
    // The base has to build first: the font rows are appended to the sizer it leaves on the page.
    LayerPanel::buildPage(page);
    wxSizer* column = page->GetSizer();
    auto* faceRow = new wxBoxSizer(wxHORIZONTAL);
    faceRow->Add(new wxStaticText(page, wxID_ANY, "Font:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 6);
    // Each face also shows written in itself.
    faceRow->Add(new wxBitmapComboBox(page, kFaceItem, wxString(), wxDefaultPosition, page->FromDIP(wxSize(360, -1)), 0,
                                      nullptr, wxCB_READONLY),
                 1, wxALL, 6);
    column->Add(faceRow, 0, wxEXPAND);
    auto* styles = new wxBoxSizer(wxHORIZONTAL);
    const std::pair<int32_t, const char*> boxes[] = {
        {kBoldItem, "Bold"}, {kItalicItem, "Italic"}, {kUnderlineItem, "Underline"}, {kStrikeoutItem, "Strikeout"}};
    for (const auto& [id, label] : boxes) {
        // The third state is what a box can show when the objects differ. Without
        // wxCHK_ALLOW_3RD_STATE_FOR_USER a click moves between on and off and does not lead back
        // to it.
        styles->Add(new wxCheckBox(page, id, label, wxDefaultPosition, wxDefaultSize, wxCHK_3STATE), 0, wxALL, 6);
    }
    column->Add(styles, 0, wxEXPAND);
    column->Add(new wxCheckBox(page, kLegacySizeItem, "Legacy Compatible Size", wxDefaultPosition, wxDefaultSize,
                               wxCHK_3STATE),
                0, wxALL, 6);
}

int FontLayerPanel::fontsToControls()
{
    mTakingPart = 0;
    for (lobject* object : mObjects) {
        rootTextObject* text = textBearingPart(object);
        if (text == nullptr) {
            continue;
        }
        const fontObj& font = text->getTextFont();
        mLegacySize.mergeValue(font.hasStyle(fontObj::kFontLegacySize));
        mBold.mergeValue(font.hasStyle(fontObj::kFontBold));
        mItalic.mergeValue(font.hasStyle(fontObj::kFontItalic));
        mUnderline.mergeValue(font.hasStyle(fontObj::kFontUnderline));
        mStrikeout.mergeValue(font.hasStyle(fontObj::kFontStrikeout));
        mFace.addUsedFont(font.getFaceName());
        ++mTakingPart;
    }
    return mTakingPart;
}

int FontLayerPanel::initPage(int page)
{
    const int shown = LayerPanel::initPage(page);
    // The merge runs before the attaching because its count picks the branch.
    if (fontsToControls() > 0) {
        modalDialog* owner = getOwner();
        mLegacySize.attach(owner, kLegacySizeItem);
        mFace.attach(owner, kFaceItem);
        mBold.attach(owner, kBoldItem);
        mItalic.attach(owner, kItalicItem);
        mUnderline.attach(owner, kUnderlineItem);
        mStrikeout.attach(owner, kStrikeoutItem);
    } else if (modalDialog* owner = getOwner()) {
        // Nothing carries text: the font controls are there but change nothing.
        for (int32_t id : {kLegacySizeItem, kFaceItem, kBoldItem, kItalicItem, kUnderlineItem, kStrikeoutItem}) {
            if (wxWindow* control = owner->getItemHandle(id)) {
                control->Enable(false);
            }
        }
    }
    enable(true);
    return shown;
}

void FontLayerPanel::apply()
{
    // The layer part applies even when no object carries text.
    LayerPanel::apply();
    if (mTakingPart == 0) {
        return;
    }
    for (lobject* object : mObjects) {
        rootTextObject* text = textBearingPart(object);
        if (text == nullptr) {
            continue;
        }
        // Edits a copy of the object's own font and hands it back below, so whatever stays at no
        // change keeps that object's value. With one bold and one plain object and just Italic
        // ticked, both turn italic and the bold difference remains.
        fontObj font = text->getTextFont();
        if (!mLegacySize.isNoChange()) {
            font.setStyleFlag(fontObj::kFontLegacySize, mLegacySize.getValue());
        }
        if (!mFace.isNoChange()) {
            const std::string face = mFace.getSelectedFace();
            // An empty face name means there is nothing to set, and the object keeps its face.
            if (!face.empty()) {
                font.setFaceName(face);
            }
        }
        const std::pair<PropertyControl<bool>*, uint8_t> styles[] = {{&mBold, fontObj::kFontBold},
                                                                      {&mItalic, fontObj::kFontItalic},
                                                                      {&mUnderline, fontObj::kFontUnderline},
                                                                      {&mStrikeout, fontObj::kFontStrikeout}};
        for (const auto& [control, flag] : styles) {
            if (!control->isNoChange()) {
                font.setStyleFlag(flag, control->getValue());
            }
        }
        text->setTextFont(font);
    }
}

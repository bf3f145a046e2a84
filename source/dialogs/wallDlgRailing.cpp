// The Railing page of the wall dialog (the "Fence Style" page for a fence):
// the railing type, the post options, the heights and spacings, and the
// panel symbol. One set of handlers serves both pages; the controls a page
// does not have are skipped.
#include <cmath>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/wallDlg.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "shell/StringTable.h"
#include "symbols/SymbolLink.h"
#include "symbols/baseSymbol.h"
#include "symbols/dlgPartLib.h"
#include "wall/Wall.h"

namespace {

constexpr const char* kRailingPageFile = "source/wall/walldlg";
// The railing type bits, and the type of each type button.
constexpr uint32_t kRailingTypeMask = 0x507;
constexpr struct {
    int32_t itemId;
    uint32_t bits;
} kRailingTypes[] = {{wallDlg::kBalustersItem, 0x1},  {wallDlg::kSolidItem, 0x4},   {wallDlg::kMiddleRailItem, 0x2},
                     {wallDlg::kNoRailItem, 0x100},   {wallDlg::kPanelsItem, 0x400}, {wallDlg::kOpenItem, 0x0}};
constexpr uint32_t kPostToRail = 0x8;
constexpr uint32_t kPostToBeam = 0x10;
constexpr uint32_t kPostToCeiling = 0x20;
constexpr uint32_t kPostOptions = kPostToRail | kPostToBeam | kPostToCeiling;
constexpr uint32_t kRaiseShoe = 0x80;
constexpr uint32_t kNoShoe = 0x200;
constexpr uint32_t kPanelsType = 0x400;
constexpr uint32_t kSolidType = 0x4;
// A bit of the railing flags that the real wall keeps whatever the page shows.
constexpr uint32_t kKeptRailingBit = 0x40000;
// Large posts are half as wide again as the wall is thick.
constexpr double kLargePostFactor = 1.5;
// The extra choices of the part choosers ("square,round,solid,frame,none");
// panels offer the last three.
constexpr int kPartChoiceTexts = 2014;
constexpr size_t kFirstPanelChoice = 2;
constexpr size_t kPartChoiceCount = 5;
// The section note of metric documents.
constexpr int kMetricSectionNote = 2032;

std::vector<std::string> panelChoices()
{
    std::vector<std::string> choices;
    for (size_t i = kFirstPanelChoice; i < kPartChoiceCount; ++i) {
        choices.push_back(getStringListItem(kPartChoiceTexts, i, ','));
    }
    return choices;
}

// The type button of railing flags, the first match in the order of the
// type bits.
int32_t railingTypeItem(uint32_t flags)
{
    for (const auto& type : kRailingTypes) {
        if (type.bits != 0 && (flags & type.bits) != 0) {
            return type.itemId;
        }
    }
    return wallDlg::kOpenItem;
}

wxCheckBox* addRailingBox(wxWindow* parent, wxSizer* sizer, int32_t id, const char* label)
{
    auto* box = new wxCheckBox(parent, id, label, wxDefaultPosition, wxDefaultSize, wxCHK_3STATE);
    sizer->Add(box, 0, wxALL, 2);
    return box;
}

void addRailingSize(wxWindow* page, wxFlexGridSizer* grid, int32_t labelId, const char* label, int32_t id,
                    int32_t onCenterId)
{
    grid->Add(new wxStaticText(page, labelId, label), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxTextCtrl(page, id, wxEmptyString, wxDefaultPosition, page->ConvertDialogToPixels(wxSize(44, 12))));
    if (onCenterId != 0) {
        grid->Add(new wxStaticText(page, onCenterId, "O.C."), 0, wxALIGN_CENTER_VERTICAL);
    } else {
        grid->AddSpacer(1);
    }
}

} // namespace

std::array<wallDlg::RailingOption, 6> wallDlg::railingOptions()
{
    return {{{&mPostToRail, kPostToRailItem, kPostToRail},
             {&mPostToBeam, kPostToBeamItem, kPostToBeam},
             {&mPostToCeiling, kPostToCeilingItem, kPostToCeiling},
             {&mExteriorMaterials, kExteriorMaterialsItem, 0x40},
             {&mRaiseShoe, kRaiseShoeItem, kRaiseShoe},
             {&mNoShoe, kNoShoeItem, kNoShoe}}};
}

std::array<wallDlg::RailingSize, 4> wallDlg::railingSizes()
{
    return {{{&mRailingHeight, kRailingHeightItem, WallDialogValues::kRailingHeight},
             {&mNewelHeight, kNewelHeightItem, WallDialogValues::kNewelHeight},
             {&mBalusterSpacing, kBalusterSpacingItem, WallDialogValues::kBalusterSpacing},
             {&mNewelSpacing, kNewelSpacingItem, WallDialogValues::kNewelSpacing}}};
}

int32_t wallDlg::railingSizeOf(const Wall& wall, int32_t itemId) const
{
    switch (itemId) {
    case kRailingHeightItem:
        return wall.getRailingHeight();
    case kNewelHeightItem:
        return wall.getNewelHeight();
    case kBalusterSpacingItem:
        return wall.getBalusterSpacing();
    case kNewelSpacingItem:
        return wall.getNewelSpacing();
    default:
        return 0;
    }
}

void wallDlg::setRailingSize(Wall& wall, int32_t itemId, int32_t value) const
{
    int16_t newelSpacing = wall.getNewelSpacing();
    int16_t balusterSpacing = wall.getBalusterSpacing();
    int32_t newelHeight = wall.getNewelHeight();
    switch (itemId) {
    case kRailingHeightItem:
        wall.setRailingHeight(value);
        return;
    case kNewelHeightItem:
        newelHeight = value;
        break;
    case kBalusterSpacingItem:
        balusterSpacing = static_cast<int16_t>(value);
        break;
    case kNewelSpacingItem:
        newelSpacing = static_cast<int16_t>(value);
        break;
    default:
        return;
    }
    wall.setRailingSizes(newelSpacing, balusterSpacing, wall.getBalusterWidth(), wall.getNewelWidth(), newelHeight);
}

wxWindow* wallDlg::railingItem(int32_t itemId) const
{
    const int page = pageOf(kRailingPage);
    return page >= 0 ? getItemHandle(itemId, page) : nullptr;
}

void wallDlg::buildRailingPage(wxWindow* page, bool fence)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    if (!fence) {
        auto* types = new wxStaticBoxSizer(new wxStaticBox(page, kRailingTypeGroup, "Railing Type"), wxVERTICAL);
        wxWindow* typeBox = types->GetStaticBox();
        // One group: the page also checks the clicked one and clears the
        // others itself (the toolkit cannot show a lone radio button
        // unchecked).
        long style = wxRB_GROUP;
        for (const auto& [id, label] : {std::pair{kBalustersItem, "Balusters"}, std::pair{kSolidItem, "Solid"},
                                        std::pair{kOpenItem, "Open"}, std::pair{kMiddleRailItem, "Open with Middle Rail"},
                                        std::pair{kNoRailItem, "No Rail"}, std::pair{kPanelsItem, "Panels"}}) {
            types->Add(new wxRadioButton(typeBox, id, label, wxDefaultPosition, wxDefaultSize, style), 0, wxALL, 2);
            style = 0;
        }
        types->Add(new wxButton(typeBox, kPanelLibraryItem, "Panel Library..."), 0, wxALL, 2);
        left->Add(types, 0, wxEXPAND | wxALL, 4);
        auto* options = new wxStaticBoxSizer(new wxStaticBox(page, kRailingOptionsGroup, "Railing Options"), wxVERTICAL);
        wxWindow* optionBox = options->GetStaticBox();
        addRailingBox(optionBox, options, kLargePostsItem, "Large Posts/Pillars");
        addRailingBox(optionBox, options, kPostToRailItem, "Post to Rail");
        addRailingBox(optionBox, options, kPostToBeamItem, "Post to Overhead Beam");
        addRailingBox(optionBox, options, kPostToCeilingItem, "Post to Ceiling");
        addRailingBox(optionBox, options, kExteriorMaterialsItem, "Exterior Materials");
        addRailingBox(optionBox, options, kRaiseShoeItem, "Raise Shoe");
        addRailingBox(optionBox, options, kNoShoeItem, "No Shoe");
        left->Add(options, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    } else {
        addRailingBox(page, left, kLargePostsItem, "Large Posts/Pillars");
        left->Add(new wxButton(page, kPanelLibraryItem, "Fencing Library..."), 0, wxALL, 4);
    }
    row->Add(left);

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(new wxStaticBox(page, kRailingPreview, wxEmptyString, wxDefaultPosition,
                               page->ConvertDialogToPixels(wxSize(125, 90))),
               0, wxALL, 4);
    right->Add(new wxStaticText(page, kSectionNote, "Representative 5' section shown. "), 0, wxLEFT | wxRIGHT, 4);
    auto* sizes = new wxFlexGridSizer(3, wxSize(4, 3));
    addRailingSize(page, sizes, kRailingHeightLabel, fence ? "Fence Height" : "Railing Height", kRailingHeightItem, 0);
    if (!fence) {
        addRailingSize(page, sizes, kBalusterSpacingLabel, "Baluster Spacing", kBalusterSpacingItem,
                       kBalusterOnCenterLabel);
    }
    addRailingSize(page, sizes, kNewelHeightLabel, fence ? "Post Height" : "Newel Height", kNewelHeightItem, 0);
    addRailingSize(page, sizes, kNewelSpacingLabel, fence ? "Post Spacing" : "Newel Spacing", kNewelSpacingItem,
                   kNewelOnCenterLabel);
    right->Add(sizes, 0, wxALL, 4);
    row->Add(right);
    page->SetSizer(row);
}

void wallDlg::initRailingPage()
{
    if (mWorking == nullptr) {
        getMessagingSystem().assertionFailed(kRailingPageFile, __LINE__, -1, "theWall != NULL");
        return;
    }
    Wall& working = *mWorking;
    const uint32_t flags = working.getRailingFlags();
    if (railingItem(kBalustersItem) != nullptr) {
        const int32_t checked = railingTypeItem(flags);
        for (const auto& type : kRailingTypes) {
            setButtonChecked(type.itemId, type.itemId == checked);
        }
    }
    for (const RailingOption& option : railingOptions()) {
        if (railingItem(option.itemId) == nullptr) {
            continue;
        }
        option.box->attach(this, option.itemId);
        option.box->reset();
        option.box->mergeValue((flags & option.bit) != 0);
    }
    mWriting = true;
    for (const RailingSize& size : railingSizes()) {
        if (railingItem(size.itemId) == nullptr) {
            continue;
        }
        size.field->attach(this, size.itemId);
        size.field->reset();
        size.field->mergeValue(railingSizeOf(working, size.itemId));
    }
    mWriting = false;
    mLargePosts.attach(this, kLargePostsItem);
    mLargePosts.reset();
    mLargePosts.mergeValue(mLargePost);

    if (isSeveralWalls()) {
        for (const RailingSize& size : railingSizes()) {
            if (railingItem(size.itemId) != nullptr && !isSame(size.entry)) {
                size.field->setNoChange();
            }
        }
        for (size_t i = 0; i < railingOptions().size(); ++i) {
            const RailingOption option = railingOptions()[i];
            if (railingItem(option.itemId) != nullptr && !isSame(WallDialogValues::kRailingOptionBits + int(i))) {
                option.box->setNoChange();
            }
        }
    }
    if (gUseMetric != 0) {
        setItemString(kSectionNote, loadResourceString(kMetricSectionNote));
    }
    applyRailingEnabling();
    mPanelChooser = std::make_unique<dlgPartLib>(working, 2, mController.getSelection(), this, kPanelPreviewItem,
                                                 kPanelLibraryItem, panelChoices());
}

void wallDlg::applyRailingEnabling()
{
    const int page = pageOf(kRailingPage);
    if (page < 0 || !mRailingShown || mWorking == nullptr) {
        return;
    }
    const bool railing = mStart[WallDialogValues::kRailing] != 0 && mWorking->isRailing();
    if (!railing) {
        // A wall that is no railing (or no longer one, after a click on
        // Beam) has nothing to set here.
        for (const int32_t id : {kBalustersItem, kSolidItem, kOpenItem, kMiddleRailItem, kNoRailItem, kPanelsItem,
                                 kPanelLibraryItem, kLargePostsItem, kPostToRailItem, kPostToBeamItem, kPostToCeilingItem,
                                 kExteriorMaterialsItem, kRaiseShoeItem, kNoShoeItem, kRailingHeightItem,
                                 kBalusterSpacingItem, kNewelHeightItem, kNewelSpacingItem, kRailingHeightLabel,
                                 kBalusterSpacingLabel, kNewelHeightLabel, kNewelSpacingLabel, kBalusterOnCenterLabel,
                                 kNewelOnCenterLabel, kSectionNote, kRailingTypeGroup, kRailingOptionsGroup}) {
            if (railingItem(id) != nullptr) {
                disableItem(id, page);
            }
        }
        if (railingItem(kRailingPreview) != nullptr) {
            hideItem(kRailingPreview, page);
        }
        return;
    }
    // Every change shows in the preview.
    if (wxWindow* preview = railingItem(kRailingPreview)) {
        preview->GetParent()->RefreshRect(preview->GetRect());
    }
    const uint32_t flags = mWorking->getRailingFlags();
    const bool newelHeight = (flags & kPostOptions) == 0 && !mPostOptionsDiffer;
    const std::pair<int32_t, bool> rules[] = {{kNewelHeightItem, newelHeight},
                                              {kNewelHeightLabel, newelHeight},
                                              {kNoShoeItem, (flags & 0x504) == 0},
                                              {kRaiseShoeItem, (flags & 0x104) == 0},
                                              {kPanelLibraryItem, (flags & kPanelsType) != 0}};
    for (const auto& [id, enabled] : rules) {
        if (railingItem(id) != nullptr) {
            setItemEnabled(id, enabled, page);
        }
    }
}

void wallDlg::railingItemClicked(int32_t itemId)
{
    if (mWorking == nullptr) {
        return;
    }
    Wall& working = *mWorking;
    uint32_t flags = working.getRailingFlags();
    const auto setBox = [this](PropertyControl<bool>& box, int32_t id, bool on) {
        if (railingItem(id) != nullptr) {
            box.setValue(on);
        }
    };
    for (const auto& type : kRailingTypes) {
        if (type.itemId != itemId) {
            continue;
        }
        for (const auto& other : kRailingTypes) {
            setButtonChecked(other.itemId, other.itemId == itemId);
        }
        const uint32_t before = flags;
        flags = (flags & ~kRailingTypeMask) | type.bits;
        if (itemId == kSolidItem && (before & (kSolidType | kPostToBeam | kPostToCeiling)) == 0) {
            // A solid railing stands on posts up to its rail.
            flags |= kPostToRail;
            setBox(mPostToRail, kPostToRailItem, true);
        }
        if (itemId == kPanelsItem && (before & kPanelsType) == 0) {
            flags &= ~kPostToRail;
            setBox(mPostToRail, kPostToRailItem, false);
        }
        working.setRailingFlags(flags);
        applyRailingEnabling();
        return;
    }
    switch (itemId) {
    case kLargePostsItem: {
        mLargePost = mLargePosts.getValue();
        const double thickness = working.getThickness() * gLengthSubdivisions;
        int32_t newelHeight = working.getRailingHeight();
        int16_t newelWidth = static_cast<int16_t>(std::lround(thickness));
        if (mLargePost) {
            newelWidth = static_cast<int16_t>(std::lround(thickness * kLargePostFactor));
            newelHeight = working.getRailingHeight() + 4 * gStepsPerInch;
            flags &= ~kPostToRail;
        }
        working.setRailingFlags(flags);
        working.setRailingSizes(working.getNewelSpacing(), working.getBalusterSpacing(), working.getBalusterWidth(),
                                newelWidth, newelHeight);
        if (railingItem(kNewelHeightItem) != nullptr) {
            mNewelHeight.setValue(newelHeight);
        }
        setBox(mPostToRail, kPostToRailItem, (flags & kPostToRail) != 0);
        applyRailingEnabling();
        return;
    }
    case kPostToRailItem:
    case kPostToBeamItem:
    case kPostToCeilingItem: {
        // One post option at a time.
        for (const RailingOption& option : railingOptions()) {
            if ((option.bit & kPostOptions) == 0) {
                continue;
            }
            const bool on = option.itemId == itemId && option.box->getValue();
            flags = on ? flags | option.bit : flags & ~option.bit;
            option.box->setValue(on);
        }
        working.setRailingFlags(flags);
        mPostOptionsDiffer = false;
        applyRailingEnabling();
        return;
    }
    case kExteriorMaterialsItem:
    case kRaiseShoeItem:
    case kNoShoeItem: {
        for (const RailingOption& option : railingOptions()) {
            if (option.itemId != itemId) {
                continue;
            }
            const bool on = option.box->getValue();
            flags = on ? flags | option.bit : flags & ~option.bit;
            // A raised shoe and no shoe exclude each other.
            if (on && itemId == kRaiseShoeItem) {
                flags &= ~kNoShoe;
                setBox(mNoShoe, kNoShoeItem, false);
            } else if (on && itemId == kNoShoeItem) {
                flags &= ~kRaiseShoe;
                setBox(mRaiseShoe, kRaiseShoeItem, false);
            }
        }
        working.setRailingFlags(flags);
        applyRailingEnabling();
        return;
    }
    case kPanelLibraryItem:
        if (mPanelChooser != nullptr && mPanelChooser->choose()) {
            if (const baseSymbol* panel = working.getSymbol(2)) {
                // A panel symbol sets the railing's height.
                const int32_t height = static_cast<int32_t>(std::lround(panel->getDimension(2) * gLengthSubdivisions));
                working.setRailingHeight(height);
                working.setRailingSizes(working.getNewelSpacing(), working.getBalusterSpacing(),
                                        working.getBalusterWidth(), working.getNewelWidth(), height);
                mRailingHeight.setValue(height);
                if (railingItem(kNewelHeightItem) != nullptr) {
                    mNewelHeight.setValue(height);
                }
            }
        }
        return;
    default:
        return;
    }
}

void wallDlg::railingFieldLeaving(int32_t itemId)
{
    if (mWorking == nullptr) {
        return;
    }
    for (const RailingSize& size : railingSizes()) {
        if (size.itemId != itemId || railingItem(itemId) == nullptr) {
            continue;
        }
        std::string text = getItemText(itemId, pageOf(kRailingPage));
        text.erase(0, text.find_first_not_of(" \t"));
        if (text.empty()) {
            // An emptied field comes back with what the wall has.
            mWriting = true;
            size.field->setValue(railingSizeOf(*mWorking, itemId));
            mWriting = false;
        }
    }
}

void wallDlg::railingItemCommitted(int32_t itemId)
{
    if (mWorking == nullptr) {
        return;
    }
    for (const RailingSize& size : railingSizes()) {
        if (size.itemId != itemId || railingItem(itemId) == nullptr) {
            continue;
        }
        // A field that shows no change stands for the first wall's value.
        const int32_t value = size.field->isNoChange() && !mSelected.empty()
                                  ? railingSizeOf(*mSelected.front(), itemId)
                                  : static_cast<int32_t>(size.field->getValue());
        if (value != railingSizeOf(*mWorking, itemId)) {
            setRailingSize(*mWorking, itemId, value);
        }
    }
}

void wallDlg::applyRailingPage()
{
    Wall* target = mTarget;
    if (target == nullptr) {
        getMessagingSystem().assertionFailed(kRailingPageFile, __LINE__, -1, "origWall != NULL");
        return;
    }
    if (mWorking == nullptr) {
        getMessagingSystem().assertionFailed(kRailingPageFile, __LINE__, -1, "theWall != NULL");
        return;
    }
    Wall& working = *mWorking;
    const uint32_t kept = target->getRailingFlags() & kKeptRailingBit;
    target->setRailingFlags((working.getRailingFlags() & ~kKeptRailingBit) | kept);
    const int32_t railingHeight = railingItem(kRailingHeightItem) != nullptr ? static_cast<int32_t>(mRailingHeight.getValue())
                                                                             : working.getRailingHeight();
    const int32_t newelHeight = railingItem(kNewelHeightItem) != nullptr ? static_cast<int32_t>(mNewelHeight.getValue())
                                                                         : working.getNewelHeight();
    const int16_t balusterSpacing = railingItem(kBalusterSpacingItem) != nullptr
                                        ? static_cast<int16_t>(mBalusterSpacing.getValue())
                                        : working.getBalusterSpacing();
    const int16_t newelSpacing = railingItem(kNewelSpacingItem) != nullptr ? static_cast<int16_t>(mNewelSpacing.getValue())
                                                                           : working.getNewelSpacing();
    const auto newelWidth = static_cast<int16_t>(
        std::lround(target->getThickness() * gLengthSubdivisions * (mLargePost ? kLargePostFactor : 1.0)));
    target->setRailingHeight(railingHeight);
    target->setRailingSizes(newelSpacing, balusterSpacing, target->getBalusterWidth(), newelWidth, newelHeight);
    if (mPanelChooser == nullptr) {
        getMessagingSystem().assertionFailed(kRailingPageFile, __LINE__, -1, "pnlSymControl != NULL");
    } else {
        mPanelChooser->keep();
    }
    target->setSymbolMode(2, working.getSymbolMode(2));
    // The panel the page shows goes over to the real wall; its own goes.
    SymbolLink* from = working.getSymbolLink(2);
    SymbolLink* to = target->getSymbolLink(2);
    if (from != nullptr && to != nullptr) {
        to->setTarget(from->releaseTarget());
    }
}

void wallDlg::applyRailingToSelection()
{
    int32_t checkedType = -1;
    if (railingItem(kBalustersItem) != nullptr) {
        for (const int32_t id : {kBalustersItem, kSolidItem, kOpenItem, kMiddleRailItem, kNoRailItem, kPanelsItem}) {
            if (isButtonChecked(id, pageOf(kRailingPage))) {
                checkedType = id;
                break;
            }
        }
    }
    const bool heightChanges = railingItem(kRailingHeightItem) != nullptr && !mRailingHeight.isNoChange();
    const bool newelChanges = railingItem(kNewelHeightItem) != nullptr && !mNewelHeight.isNoChange();
    for (Wall* wall : mSelected) {
        uint32_t flags = wall->getRailingFlags();
        for (const RailingOption& option : railingOptions()) {
            if (railingItem(option.itemId) == nullptr || option.box->isNoChange()) {
                continue;
            }
            flags = option.box->getValue() ? flags | option.bit : flags & ~option.bit;
        }
        if (checkedType >= 0) {
            for (const auto& type : kRailingTypes) {
                if (type.itemId == checkedType) {
                    flags = (flags & ~kRailingTypeMask) | type.bits;
                }
            }
        }
        wall->setRailingFlags(flags);
        if (heightChanges) {
            wall->setRailingHeight(static_cast<int32_t>(mRailingHeight.getValue()));
        }
        if (newelChanges) {
            wall->setRailingSizes(wall->getNewelSpacing(), wall->getBalusterSpacing(), wall->getBalusterWidth(),
                                  wall->getNewelWidth(), static_cast<int32_t>(mNewelHeight.getValue()));
        }
    }
}

void wallDlg::cancelDialog(int page)
{
    attributesDlg::cancelDialog(page);
    // The chooser puts back the panel it replaced.
    if (pageKind(page) == kRailingPage && mPanelChooser != nullptr) {
        mPanelChooser->restore();
    }
}

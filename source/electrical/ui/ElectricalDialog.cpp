/*
 * Shows one page for several selected electrical items at once and writes back only the fields
 * that hold a definite value. Opening the dialog gathers the items, gives lightless fixtures a
 * light and clones the first item as a preview. The page merges the items' values into its
 * controls in initPage, so the controls mean something only after that; validate, apply and
 * redisplayValues test one control to find out. Size edits and Reset go to the preview, while
 * sizes and positions reach the items in apply.
 */
#include "electrical/ui/ElectricalDialog.h"

#include <limits>
#include <string>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/LinePanels.h"
#include "dialogs/dialogPanel.h"
#include "dialogwidgets/PropertyControl.h"
#include "edit/edit.h"
#include "electrical/Electrical.h"
#include "shell/StringTable.h"
#include "symbols/baseSymbol.h"
#include "view3d/plight.h"

namespace {

constexpr int kElectricalTemplate = 881;
constexpr int kDialogTitle = 2739;
constexpr int kServiceDataTitle = 2740;
constexpr int kOffsetFromFloor = 6641;
constexpr int kOffsetFromCeiling = 6642;
constexpr int kMultipleNames = 2131;
constexpr int kMultipleCopyrights = 2132;
// The layer, label and material pages.
constexpr int32_t kElectricalPanels = 328;

constexpr uint32_t kWallMountedFlag = 0x10;
constexpr uint32_t kFloorMountedFlag = 0x4;
// Two bits, either of which makes an item ceiling mounted, since the test is for a nonzero
// overlap.
constexpr uint32_t kCeilingMountedFlags = 0x8 | 0x2000000;
// A light's "on" flag.
constexpr uint32_t kLightOn = 0x01;

// This is lowest() and not min(), which for a double is the smallest positive value and would shut
// out zero and negative lengths.
constexpr double kLowestLength = std::numeric_limits<double>::lowest();
constexpr double kHighestLength = std::numeric_limits<double>::max();

// A value several items share, or "No Change" where they differ.
template <typename T>
struct Merged {
    // False until the first merge; value then still holds its default.
    bool known = false;
    bool differs = false;
    T value{};
    // The first value is kept and later ones are only compared with it, so merging 3, 3 and 5
    // leaves value at 3 with differs set. Once set, differs is not cleared again.
    void merge(const T& next)
    {
        if (!known) {
            known = true;
            value = next;
        } else if (!(next == value)) {
            differs = true;
        }
    }
    // Needs at least one merged value, agreement among them, and that value being true. A false
    // result can therefore also mean that the items disagree or that there are none.
    bool isTrue() const { return known && !differs && value; }
};

// Fixtures without a light get one, switched off.
void giveFixturesALight(const std::vector<Electrical*>& items)
{
    // The live items are changed here, not copies, and nothing waits for OK. The test on
    // lightCount keeps a fixture that already has a light from getting another.
    for (Electrical* item : items) {
        if ((item->getSymbolFlags() & Electrical::kFixtureSymbol) != 0 && item->lightCount() == 0) {
            plight light(0);
            // Only the "on" bit is cleared; the light's other flags stay as its constructor set
            // them.
            light.setFlags(static_cast<uint8_t>(light.getFlags() & ~kLightOn));
            item->addLight(light);
        }
    }
}

std::vector<Electrical*> selectedItems(const edit& controller)
{
    return editedObjectsOfClass<Electrical>(controller);
}

} // namespace

// The "Service Data" page.
class ElectricalPanel : public dialogPanel {
public:
    // The mounting flags are merged here, ahead of initPage, which uses them to choose the height
    // label and to enable fields.
    ElectricalPanel(ElectricalDialog* owner, const std::vector<Electrical*>& items)
        : dialogPanel(owner), mDialog(owner), mItems(items), mTitle(loadResourceString(kServiceDataTitle))
    {
        giveFixturesALight(mItems);
        for (const Electrical* item : mItems) {
            const uint32_t flags = item->getSymbolFlags();
            mWallMounted.merge((flags & kWallMountedFlag) != 0);
            mFloorMounted.merge((flags & kFloorMountedFlag) != 0);
            // The flags are reduced to a bool before merging, so two ceiling items that carry
            // different ones of the two bits still agree.
            mCeilingMounted.merge((flags & kCeilingMountedFlags) != 0);
        }
    }

    int getTemplateId() const override { return kElectricalTemplate; }
    const std::string& getTitle() const override { return mTitle; }

    // Lays the controls out empty. initPage finds them again by their item ids and fills them, so
    // an id used here must match the one attached there.
    void buildPage(wxWindow* page) override
    {
        using Ids = ElectricalDialog;
        auto* column = new wxBoxSizer(wxVERTICAL);
        auto* name = new wxBoxSizer(wxHORIZONTAL);
        name->Add(new wxStaticText(page, wxID_ANY, "Name:"), 0, wxRIGHT, 6);
        name->Add(new wxStaticText(page, Ids::kNameItem, wxEmptyString), 1);
        column->Add(name, 0, wxEXPAND | wxALL, 8);
        // Dialog units follow the page's font, so the fields keep their proportions when the font
        // changes.
        const wxSize field = page->ConvertDialogToPixels(wxSize(60, 12));
        auto* position = new wxStaticBoxSizer(wxVERTICAL, page, "Position");
        position->GetStaticBox()->SetId(254);
        auto* placed = new wxFlexGridSizer(2, 4, 6);
        // The box is the parent of the controls inside it, which is how wxWidgets expects the
        // contents of a static box sizer to be created.
        wxWindow* box = position->GetStaticBox();
        placed->Add(new wxStaticText(box, Ids::kHeightLabelItem, "Height to Center:"), 0, wxALIGN_CENTER_VERTICAL);
        placed->Add(new wxTextCtrl(box, Ids::kHeightToCenterItem, wxEmptyString, wxDefaultPosition, field));
        placed->Add(new wxStaticText(box, Ids::kDistanceLabelItem, "Dist From Wall:"), 0, wxALIGN_CENTER_VERTICAL);
        placed->Add(new wxTextCtrl(box, Ids::kDistanceItem, wxEmptyString, wxDefaultPosition, field));
        position->Add(placed, 0, wxALL, 4);
        column->Add(position, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
        auto* size = new wxStaticBoxSizer(wxVERTICAL, page, "Size");
        size->GetStaticBox()->SetId(247);
        wxWindow* sizeBox = size->GetStaticBox();
        auto* sizes = new wxFlexGridSizer(2, 4, 6);
        sizes->Add(new wxStaticText(sizeBox, Ids::kSizeHeightLabelItem, "Height:"), 0, wxALIGN_CENTER_VERTICAL);
        sizes->Add(new wxTextCtrl(sizeBox, Ids::kSizeHeightItem, wxEmptyString, wxDefaultPosition, field));
        sizes->Add(new wxStaticText(sizeBox, Ids::kWidthLabelItem, "Width:"), 0, wxALIGN_CENTER_VERTICAL);
        sizes->Add(new wxTextCtrl(sizeBox, Ids::kWidthItem, wxEmptyString, wxDefaultPosition, field));
        sizes->Add(new wxStaticText(sizeBox, Ids::kDepthLabelItem, "Depth:"), 0, wxALIGN_CENTER_VERTICAL);
        sizes->Add(new wxTextCtrl(sizeBox, Ids::kDepthItem, wxEmptyString, wxDefaultPosition, field));
        size->Add(sizes, 0, wxALL, 4);
        size->Add(new wxButton(sizeBox, Ids::kResetItem, "Reset"), 0, wxALL, 4);
        column->Add(size, 0, wxEXPAND | wxALL, 8);
        // The third state lets the box show items whose settings differ.
        column->Add(new wxCheckBox(page, Ids::kAutoSwitchItem, "Automatically Change Switch Type When Wiring",
                                   wxDefaultPosition, wxDefaultSize, wxCHK_3STATE),
                    0, wxLEFT | wxRIGHT, 8);
        auto* copyright = new wxBoxSizer(wxHORIZONTAL);
        copyright->Add(new wxStaticText(page, Ids::kCopyrightLabelItem, "Copyright:"), 0, wxRIGHT, 6);
        copyright->Add(new wxStaticText(page, Ids::kCopyrightItem, wxEmptyString), 1);
        column->Add(copyright, 0, wxEXPAND | wxALL, 8);
        page->SetSizer(column);
    }

    // Attaches the controls, merges every item into them, and last sets labels and enables from
    // the merged mounting flags. Without an owning dialog nothing is attached, which validate and
    // apply take to mean that there is nothing to do.
    int initPage(int page) override
    {
        using Ids = ElectricalDialog;
        dialogPanel::initPage(page);
        modalDialog* owner = getOwner();
        if (owner == nullptr) {
            return page;
        }
        mAutoSwitch.attach(owner, Ids::kAutoSwitchItem);
        mSizeHeight.attach(owner, Ids::kSizeHeightItem);
        mWidth.attach(owner, Ids::kWidthItem);
        mDepth.attach(owner, Ids::kDepthItem);
        mHeightToCenter.attach(owner, Ids::kHeightToCenterItem);
        mDistance.attach(owner, Ids::kDistanceItem);
        Merged<std::string> name;
        Merged<std::string> copyright;
        bool allSwitches = true;
        for (const Electrical* item : mItems) {
            if (const baseSymbol* symbol = item->getSymbol()) {
                name.merge(symbol->getTypeName());
                copyright.merge(symbol->getCopyright());
            }
            mSizeHeight.mergeValue(item->getHeightSize());
            mWidth.mergeValue(item->getWidth());
            mDepth.mergeValue(item->getDepth());
            mHeightToCenter.mergeValue(item->getHeightToCenter());
            // Distance and switch type are merged only when all the items are wall mounted; apply
            // writes them under the same test.
            if (mWallMounted.isTrue()) {
                // The y of the stored position is what the page shows as the distance from the
                // wall; apply puts the field back into the same coordinate.
                mDistance.mergeValue(item->getStoredPosition().y);
                if ((item->getSymbolFlags() & Electrical::kSwitchSymbol) != 0) {
                    mAutoSwitch.mergeValue(item->getAutoSwitchType());
                } else {
                    // A single item that is no switch is enough to disable the switch type box
                    // below.
                    allSwitches = false;
                }
            }
        }
        // Only a mounting that all items share renames the label; otherwise it keeps the text from
        // buildPage. The floor is tested first, so items with both floor and ceiling flags get the
        // floor's label.
        if (mFloorMounted.isTrue()) {
            owner->setItemString(Ids::kHeightLabelItem, loadResourceString(kOffsetFromFloor), page);
        } else if (mCeilingMounted.isTrue()) {
            owner->setItemString(Ids::kHeightLabelItem, loadResourceString(kOffsetFromCeiling), page);
        }
        owner->setItemString(Ids::kNameItem, name.differs ? loadResourceString(kMultipleNames) : name.value, page);
        owner->setItemString(Ids::kCopyrightItem,
                             copyright.differs ? loadResourceString(kMultipleCopyrights) : copyright.value, page);
        if (!copyright.differs && copyright.value.empty()) {
            owner->setItemVisible(Ids::kCopyrightItem, false, page);
        }
        if (!mWallMounted.isTrue()) {
            owner->setItemEnabled(Ids::kAutoSwitchItem, false, page);
            owner->setItemEnabled(Ids::kDistanceItem, false, page);
            owner->setItemEnabled(Ids::kDistanceLabelItem, false, page);
        } else if (!allSwitches) {
            owner->setItemEnabled(Ids::kAutoSwitchItem, false, page);
        }
        // With mixed mountings no single label fits the height, so the field and its label are
        // turned off.
        if (mWallMounted.differs || mFloorMounted.differs || mCeilingMounted.differs) {
            owner->setItemEnabled(Ids::kHeightToCenterItem, false, page);
            owner->setItemEnabled(Ids::kHeightLabelItem, false, page);
        }
        owner->setItemVisible(Ids::kAutoSwitchItem, false, page);
        return page;
    }

    // The height control answers for all of them, since initPage attaches them together. A page
    // that was never shown is valid, and the checks stop at the first one that fails.
    bool validate() override
    {
        return !mSizeHeight.isAttached() || (mSizeHeight.check() && mWidth.check() && mDepth.check() &&
                                             mHeightToCenter.check() && mDistance.check());
    }

    void apply() override
    {
        // A page that was never set up has read nothing from the items, so its controls must not
        // be written into them.
        if (!mSizeHeight.isAttached()) {
            return;
        }
        for (Electrical* item : mItems) {
            // "No change" marks a value that differed among the items and was left alone; each
            // item then keeps its own.
            if (!mSizeHeight.isNoChange()) {
                item->setHeightSize(mSizeHeight.getValue());
            }
            if (!mWidth.isNoChange()) {
                item->setWidth(mWidth.getValue());
            }
            if (!mDepth.isNoChange()) {
                item->setDepth(mDepth.getValue());
            }
            if (!mHeightToCenter.isNoChange()) {
                item->setHeightToCenter(mHeightToCenter.getValue());
            }
            if (mWallMounted.isTrue()) {
                if (!mDistance.isNoChange()) {
                    // Only y is replaced. The x comes from each item itself, so several items keep
                    // their separate places.
                    item->setStoredPosition(Location2(item->getStoredPosition().x, mDistance.getValue()));
                }
                if (!mAutoSwitch.isNoChange()) {
                    item->setAutoSwitchType(mAutoSwitch.getValue());
                }
            }
            item->invalidate();
        }
    }

    // Copies just the field that lost the focus into the preview. Height to center and distance
    // from the wall have no branch here and do not reach it.
    void itemLostFocus(int32_t itemId, wxWindow*) override
    {
        Electrical* preview = mDialog->getPreviewItem();
        if (preview == nullptr) {
            return;
        }
        if (itemId == ElectricalDialog::kSizeHeightItem && !mSizeHeight.isNoChange()) {
            preview->setHeightSize(mSizeHeight.getValue());
        } else if (itemId == ElectricalDialog::kWidthItem && !mWidth.isNoChange()) {
            preview->setWidth(mWidth.getValue());
        } else if (itemId == ElectricalDialog::kDepthItem && !mDepth.isNoChange()) {
            preview->setDepth(mDepth.getValue());
        }
    }

    void itemClicked(int32_t itemId, wxWindow*) override
    {
        Electrical* preview = mDialog->getPreviewItem();
        if (itemId != ElectricalDialog::kResetItem || preview == nullptr) {
            return;
        }
        // The symbol's own size; the items change only with OK.
        preview->resetSize();
        // The sizes come from the preview, a clone of the first item, so with several items
        // selected the fields show the size belonging to the first one's symbol.
        mSizeHeight.display(preview->getHeightSize(), false);
        mWidth.display(preview->getWidth(), false);
        mDepth.display(preview->getDepth(), false);
    }

    void redisplayValues() override
    {
        if (mSizeHeight.isAttached()) {
            mSizeHeight.redisplay();
            mWidth.redisplay();
            mDepth.redisplay();
            mHeightToCenter.redisplay();
            mDistance.redisplay();
        }
    }

private:
    ElectricalDialog* mDialog;
    // Plain pointers to the live items, not owned here; apply writes through them, so they must
    // outlive the page.
    std::vector<Electrical*> mItems;
    std::string mTitle;
    // The three mounting values are settled in the constructor and only read afterwards, so
    // initPage and apply decide alike.
    Merged<bool> mWallMounted;
    Merged<bool> mFloorMounted;
    Merged<bool> mCeilingMounted;
    PropertyControl<bool> mAutoSwitch{kPlain, false, true};
    PropertyControl<double> mSizeHeight{kLength, kLowestLength, kHighestLength};
    PropertyControl<double> mWidth{kLength, kLowestLength, kHighestLength};
    PropertyControl<double> mDepth{kLength, kLowestLength, kHighestLength};
    PropertyControl<double> mHeightToCenter{kLength, kLowestLength, kHighestLength};
    PropertyControl<double> mDistance{kLength, kLowestLength, kHighestLength};
};

ElectricalDialog::ElectricalDialog(edit& controller, coreWindow* owner)
    : attributesDlg(controller.getSelection(), false, &controller.getView(), owner,
                    kElectricalPanels, -1, -1),
      mItems(selectedItems(controller))
{
    setTitle(loadResourceString(kDialogTitle));
    // Done before the page and the preview are made, so that both see the fixtures with their
    // lights.
    giveFixturesALight(mItems);
    mPanel = std::make_shared<ElectricalPanel>(this, mItems);
    addPanel(mPanel);
    if (!mItems.empty()) {
        // The clone belongs to the dialog, so its size can change without touching the plan. The
        // cast relies on clone giving an object of the item's own class.
        mPreviewItem.reset(static_cast<Electrical*>(mItems.front()->clone()));
    }
}

// Defined here, where Electrical is a complete type, because the unique_ptr member must be able to
// delete it; the header only declares the class.
ElectricalDialog::~ElectricalDialog() = default;

bool openElectricalDialog(coreWindow* owner, edit& controller)
{
    // Tested before the dialog is built, so an empty selection opens nothing and reads as not
    // confirmed.
    if (selectedItems(controller).empty()) {
        return false;
    }
    ElectricalDialog dialog(controller, owner);
    return dialog.doModal() > 0;
}

// Works on the whole selection and not just on this item. Any positive dialog result becomes 1;
// cancelling, or a selection without electrical items, gives 0.
int32_t Electrical::openDialog(edit& controller)
{
    // Without the toolkit (the program going down) there is no dialog.
    if (wxTheApp == nullptr) {
        return 0;
    }
    return openElectricalDialog(nullptr, controller) ? 1 : 0;
}

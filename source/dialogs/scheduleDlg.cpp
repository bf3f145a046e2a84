// The schedule dialog: the Text and Attributes pages, and the opening of it
// from a schedule.
#include "dialogs/scheduleDlg.h"

#include <cmath>
#include <iomanip>
#include <sstream>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/DialogUtilities.h"
#include "dialogs/LinePanels.h"
#include "dialogs/MessageBoxes.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "edit/edit.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "model/fillStyle.h"
#include "model/layerSpec.h"
#include "rooms/room.h"
#include "shell/FileChooser.h"
#include "shell/TovelView.h"
#include "text/fontObj.h"
#include "text/schedule.h"

namespace {

const char* const kScheduleKindWords[schedule::kKindCount] = {"Door",       "Window",     "Cabinet",     "Fixture",
                                                      "Furniture",  "Electrical", "Room Finish", "Plant"};

wxCheckListBox* checkListOf(const modalDialog& dialog, int32_t item)
{
    return dynamic_cast<wxCheckListBox*>(dialog.getItemHandle(item, scheduleDlg::kTextPage));
}

constexpr int32_t kTabStopsOutOfOrder = 272011632;
constexpr int kNoColumnsCaption = 10471;
// The marker shapes of the Label page's boxes, in item order.
constexpr int16_t kMarkerStyles[6] = {0, 11, 12, 13, 15, 17};
constexpr int16_t kFirstTextKind = 30;
// The label flag bit of each flag box.
constexpr std::pair<int32_t, int16_t> kLabelFlagItems[4] = {{scheduleDlg::kOwnTextsItem, objectLabel::kOwnTexts},
                                                            {scheduleDlg::kNumberTextItem, objectLabel::kNumberText},
                                                            {scheduleDlg::kListTextItem, objectLabel::kListText},
                                                            {scheduleDlg::kTurnTextItem, objectLabel::kTextOrientation}};
// The largest label text size, inches.
constexpr double kLargestLabelSize = 100.0;
constexpr int kNoColumnsText = 10472;
constexpr const char* kScheduleDialogSource = "SchedDlg";
// The font style bit of each style box, in the order of the boxes.
constexpr int32_t kFontFlagItems[5] = {scheduleDlg::kLegacySizeItem, scheduleDlg::kBoldItem, scheduleDlg::kItalicItem,
                                       scheduleDlg::kUnderlineItem, scheduleDlg::kStrikeoutItem};
constexpr uint8_t kFontFlagBits[5] = {fontObj::kFontLegacySize, fontObj::kFontBold, fontObj::kFontItalic,
                                      fontObj::kFontUnderline, fontObj::kFontStrikeout};

} // namespace

std::vector<scheduleDlg::Category> scheduleDlg::categoriesOf(int32_t kind)
{
    switch (kind) {
    case schedule::kScheduleDoor:
        return {{"Single Doors", 1},  {"Double Doors", 2}, {"Sliding Doors", 3}, {"Glass Sliding Doors", 4},
                {"Pocket Doors", 5},  {"Bifold Doors", 6}, {"Garage Doors", 7}, {"Mulled Door Units", 8}};
    case schedule::kScheduleWindow: {
        // The window types by their bits; those without a name of their own
        // show their type number.
        static constexpr int kTypes[] = {3, 4, 6, 7, 10, 11, 12, 16, 17, 18, 22, 23, 24, 28, 29, 30};
        std::vector<Category> list;
        for (int bit = 7; bit <= 21; ++bit) {
            std::string name = bit == 7    ? "Fixed Windows"
                               : bit == 21 ? "Triple Hopper Windows"
                                           : "Windows of Type " + std::to_string(kTypes[bit - 6]);
            list.push_back({name, bit});
        }
        list.push_back({"Louvered Windows", 6});
        list.push_back({"Bow Windows", 1});
        list.push_back({"Bay Windows", 2});
        list.push_back({"Glass Sliding Doors", 3});
        list.push_back({"Mulled Window Units", 4});
        list.push_back({"Vents", 5});
        return list;
    }
    case schedule::kScheduleCabinet:
        return {{"Base Cabinets", 0}, {"Wall Cabinets", 1}, {"Full Height Cabinets", 2}, {"Other", 6}};
    case schedule::kScheduleFixture:
        return {{"Plumbing", 0}, {"Appliances", 1}, {"HVAC", 2}, {"Indoor", 3}, {"Outdoor", 4}, {"Other", 5}};
    case schedule::kScheduleFurniture:
        return {{"Indoor", 0}, {"Outdoor", 1}, {"Other", 2}};
    case schedule::kScheduleElectrical:
        return {{"Outlets", 0}, {"Switches", 1}, {"Lights", 2}, {"Other", 3}};
    case schedule::kScheduleRoomFinish: {
        std::vector<Category> list(27);
        for (int32_t type = 0; type <= 255; ++type) {
            const int bit = scheduleRoomMaskBit(type);
            if (bit >= 0 && bit < 27) {
                list[size_t(bit)] = {room::getRoomTypeName(type), bit};
            }
        }
        return list;
    }
    default:
        return {};
    }
}

scheduleDlg::scheduleDlg(schedule& table, std::vector<schedule*> selected, TovelView* view, coreWindow* owner)
    : modalDialog(view, owner, kTemplate, kPropertySheet), mTable(table), mSelected(std::move(selected)),
      mCategories(categoriesOf(table.getScheduleKind()))
{
    if (mSelected.empty()) {
        mSelected.push_back(&table);
    }
    if (view != nullptr && view->getBasePlanPtr() != nullptr) {
        mViewFloor = view->getBasePlanPtr()->getFloorNumber();
    }
    mTabStops = table.getTabStops();
    mTextColour = table.getByLayerColor();
}

scheduleDlg::scheduleDlg(schedule& table, TovelView* view, coreWindow* owner)
    : scheduleDlg(table, std::vector<schedule*>{&table}, view, owner)
{
}

scheduleDlg::~scheduleDlg() = default;

int scheduleDlg::getPageCount() const
{
    return mTable.getScheduleKind() == schedule::kScheduleRoomFinish ? 2 : 3;
}

std::string scheduleDlg::getPageTitle(int title) const
{
    if (title == kLabelPage + 1) {
        return "Label";
    }
    if (title == kTextPage + 1) {
        return "Text";
    }
    if (title == kAttributesPage + 1) {
        return "Attributes";
    }
    const int32_t kind = mTable.getScheduleKind();
    const std::string word = kind >= 0 && kind < schedule::kKindCount ? kScheduleKindWords[kind] : "";
    return word + (mTable.isDefaultObject() ? " Schedule Defaults" : " Schedule Specification");
}

std::string scheduleDlg::formatTabStops(const std::vector<int16_t>& stops)
{
    std::string text;
    for (const int16_t stop : stops) {
        text += (text.empty() ? "" : " ") + std::to_string(stop);
    }
    return text;
}

std::optional<std::vector<int16_t>> scheduleDlg::parseTabStops(const std::string& text)
{
    std::istringstream in(text);
    std::vector<int16_t> stops;
    long value = 0;
    while (in >> value) {
        if (value < 1) {
            value = stops.empty() ? 10 : long(stops.back()) + 10;
        }
        if (value > 32767 || (!stops.empty() && value <= stops.back())) {
            return std::nullopt;
        }
        stops.push_back(int16_t(value));
    }
    // A word that is no number ends the reading: refused as well.
    if (!in.eof() || stops.empty()) {
        return std::nullopt;
    }
    return stops;
}

void scheduleDlg::buildPage(int page, wxWindow* window)
{
    if (page == kLabelPage) {
        auto* column = new wxBoxSizer(wxVERTICAL);
        auto* shapes = new wxFlexGridSizer(3, wxSize(8, 4));
        const char* const shapeNames[6] = {"Circle", "Square", "Triangle", "Hexagon", "Octagon", "Pentagon"};
        for (int i = 0; i < 6; ++i) {
            shapes->Add(new wxCheckBox(window, kFirstMarkerItem + i, shapeNames[i]));
        }
        column->Add(shapes, 0, wxALL, 8);
        for (int32_t id = kFirstKindItem; id <= kLastKindItem; ++id) {
            column->Add(new wxRadioButton(window, id, "Text Style " + std::to_string(id - kFirstKindItem + 1),
                                          wxDefaultPosition, wxDefaultSize, id == kFirstKindItem ? wxRB_GROUP : 0),
                        0, wxLEFT | wxRIGHT | wxTOP, 8);
        }
        const std::pair<int32_t, const char*> flags[4] = {{kOwnTextsItem, "Show Object Texts"},
                                                          {kNumberTextItem, "Show Number"},
                                                          {kListTextItem, "Show Materials List Text"},
                                                          {kTurnTextItem, "Turn Marker Text"}};
        for (const auto& [id, label] : flags) {
            column->Add(new wxCheckBox(window, id, label), 0, wxLEFT | wxRIGHT | wxTOP, 8);
        }
        auto* grid = new wxFlexGridSizer(3, wxSize(6, 4));
        grid->Add(new wxStaticText(window, wxID_STATIC, "Text Size"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxTextCtrl(window, kLabelSizeItem, wxEmptyString, wxDefaultPosition, window->FromDIP(wxSize(80, -1))));
        grid->AddSpacer(1);
        grid->Add(new wxStaticText(window, kOffsetLabel, "Offset"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxTextCtrl(window, kOffsetItem, wxEmptyString, wxDefaultPosition, window->FromDIP(wxSize(80, -1))));
        grid->Add(new wxCheckBox(window, kOffsetSignItem, "Positive"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxStaticText(window, wxID_STATIC, "Label Text"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxTextCtrl(window, kLabelTextItem, wxEmptyString, wxDefaultPosition, window->FromDIP(wxSize(160, -1))));
        column->Add(grid, 0, wxALL, 8);
        window->SetSizer(column);
        return;
    }
    if (page == kAttributesPage) {
        auto* column = new wxBoxSizer(wxVERTICAL);
        for (const auto& [id, label] :
             {std::pair{kBoldItem, "Bold"}, std::pair{kItalicItem, "Italic"}, std::pair{kUnderlineItem, "Underline"},
              std::pair{kStrikeoutItem, "Strikeout"}, std::pair{kLegacySizeItem, "Size as Font Size"}}) {
            column->Add(new wxCheckBox(window, id, label, wxDefaultPosition, wxDefaultSize, wxCHK_3STATE), 0,
                        wxLEFT | wxRIGHT | wxTOP, 8);
        }
        auto* tabs = new wxBoxSizer(wxHORIZONTAL);
        tabs->Add(new wxStaticText(window, wxID_STATIC, "Tab Stops"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
        tabs->Add(new wxTextCtrl(window, kTabStopsItem, wxEmptyString, wxDefaultPosition,
                                 window->FromDIP(wxSize(240, -1))),
                  1, wxALIGN_CENTER_VERTICAL | wxALL, 4);
        column->Add(tabs, 0, wxEXPAND | wxALL, 4);
        auto* colour = new wxBoxSizer(wxHORIZONTAL);
        colour->Add(new wxButton(window, kColourItem, wxEmptyString, wxDefaultPosition, window->FromDIP(wxSize(48, 24))),
                    0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
        colour->Add(new wxCheckBox(window, kByLayerItem, "Use Layer Color"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
        column->Add(colour, 0, wxALL, 4);
        window->SetSizer(column);
        return;
    }
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    auto* columns = new wxBoxSizer(wxVERTICAL);
    columns->Add(new wxStaticText(window, wxID_STATIC, "Columns to Include"), 0, wxALL, 4);
    columns->Add(new wxCheckListBox(window, kColumnsItem, wxDefaultPosition, window->FromDIP(wxSize(200, 240))), 1,
                 wxEXPAND | wxALL, 4);
    lists->Add(columns, 1, wxEXPAND);
    auto* objects = new wxBoxSizer(wxVERTICAL);
    objects->Add(new wxStaticText(window, kObjectsLabel, "Objects to Include"), 0, wxALL, 4);
    objects->Add(new wxCheckListBox(window, kObjectsItem, wxDefaultPosition, window->FromDIP(wxSize(200, 240))), 1,
                 wxEXPAND | wxALL, 4);
    lists->Add(objects, 1, wxEXPAND);
    column->Add(lists, 1, wxEXPAND | wxALL, 4);
    auto* height = new wxBoxSizer(wxHORIZONTAL);
    height->Add(new wxStaticText(window, wxID_STATIC, "Character Height"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    height->Add(new wxTextCtrl(window, kCharacterHeightItem, wxEmptyString, wxDefaultPosition,
                               window->FromDIP(wxSize(80, -1))),
                0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    column->Add(height, 0, wxEXPAND | wxALL, 4);
    column->Add(new wxCheckBox(window, kTransparentItem, "Transparent Background"), 0, wxLEFT | wxRIGHT, 8);
    column->Add(new wxCheckBox(window, kNoRotateItem, "Don't Rotate with Plan"), 0, wxLEFT | wxRIGHT | wxTOP, 8);
    auto* title = new wxBoxSizer(wxHORIZONTAL);
    title->Add(new wxCheckBox(window, kShowTitleItem, "Show Title"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    title->Add(new wxTextCtrl(window, kTitleItem, wxEmptyString), 1, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    column->Add(title, 0, wxEXPAND | wxALL, 4);
    auto* floor = new wxBoxSizer(wxHORIZONTAL);
    floor->Add(new wxStaticText(window, kFloorLabel, "Floor"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    floor->Add(new wxTextCtrl(window, kFloorItem, wxEmptyString, wxDefaultPosition, window->FromDIP(wxSize(48, -1))),
               0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    floor->Add(new wxCheckBox(window, kAllFloorsItem, "All Floors"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    column->Add(floor, 0, wxEXPAND | wxALL, 4);
    window->SetSizer(column);
}

void scheduleDlg::initPage(int page)
{
    if (page == kTextPage) {
        initTextPage();
    } else if (page == kAttributesPage) {
        initAttributesPage();
    } else if (page == kLabelPage) {
        initLabelPage();
    }
}

void scheduleDlg::initLabelPage()
{
    const objectLabel& label = mTable.getLabelSettings();
    for (int i = 0; i < 6; ++i) {
        setItemValue(kFirstMarkerItem + i, label.getStyle() == kMarkerStyles[i]);
    }
    const int kind = label.getTextKind();
    const bool textKind = kind >= kFirstTextKind && kind <= kFirstTextKind + 2;
    checkRadioButton(kFirstKindItem, kLastKindItem, textKind ? kFirstKindItem + (kind - kFirstTextKind) : kFirstKindItem);
    for (const auto& [id, bit] : kLabelFlagItems) {
        setItemValue(id, textKind && (label.getFlags() & bit) != 0);
    }
    const double size = gUseMetric != 0 ? label.getSize() * 10.0 : label.getSize();
    std::ostringstream shown;
    shown << std::setprecision(6) << size;
    setItemString(kLabelSizeItem, shown.str());
    setItemLength(kOffsetItem, std::abs(int32_t(label.getOffset())), false, false);
    setItemValue(kOffsetSignItem, label.getOffset() > 0);
    setItemTextLimit(kLabelTextItem, int32_t(kTitleLimit));
    setItemString(kLabelTextItem, label.getText());
    // Only the defaults place the label; only doors and windows choose how
    // its text shows.
    if (!mTable.isDefaultObject()) {
        for (const int32_t id : {kOffsetItem, kOffsetSignItem, kOffsetLabel}) {
            hideItem(id);
        }
    }
    const int32_t tableKind = mTable.getScheduleKind();
    if (tableKind != schedule::kScheduleDoor && tableKind != schedule::kScheduleWindow) {
        for (const int32_t id : {kFirstKindItem, kFirstKindItem + 1, kLastKindItem, kOwnTextsItem, kNumberTextItem,
                                 kListTextItem, kOffsetItem, kOffsetSignItem, kOffsetLabel}) {
            setItemEnabled(id, false);
        }
    }
}

void scheduleDlg::applyLabelPage()
{
    objectLabel& label = mTable.getLabelSettings();
    // The checked items among the shapes and the kinds, in item order.
    std::vector<int32_t> checked;
    for (int32_t id = kFirstMarkerItem; id <= kLastKindItem; ++id) {
        if (isItemChecked(id, kLabelPage)) {
            checked.push_back(id);
        }
    }
    int16_t kind = -1;
    for (const int32_t id : checked) {
        if (id >= kFirstKindItem) {
            kind = int16_t(kFirstTextKind + (id - kFirstKindItem));
        }
    }
    if (!checked.empty() && checked.front() >= kFirstKindItem) {
        // No shape: the label is text of the checked kind.
        label.setStyle(kind);
        label.setTextKind(uint8_t(kind));
    } else if (!checked.empty()) {
        label.setStyle(kMarkerStyles[checked.front() - kFirstMarkerItem]);
        if (kind >= 0) {
            label.setTextKind(uint8_t(kind));
        }
    }
    int16_t flags = int16_t(label.getFlags() & ~0x0F);
    for (const auto& [id, bit] : kLabelFlagItems) {
        if (isItemChecked(id, kLabelPage)) {
            flags = int16_t(flags | bit);
        }
    }
    label.setFlags(flags);
    const double typed = getItemDouble(kLabelSizeItem, kLabelPage);
    label.setSize(std::clamp(gUseMetric != 0 ? typed / 10.0 : typed, 0.0, kLargestLabelSize));
    if (mTable.isDefaultObject()) {
        int16_t status = 0;
        const int32_t offset = std::abs(getItemLength(kOffsetItem, true, &status, kLabelPage));
        if (status == 1) {
            const int32_t signedOffset = isItemChecked(kOffsetSignItem, kLabelPage) ? offset : -offset;
            label.setOffset(int16_t(std::clamp(signedOffset, -32767, 32767)));
        }
    }
    label.setText(getItemText(kLabelTextItem, kLabelPage));
    mTable.setTextCurrent(false);
}

void scheduleDlg::initAttributesPage()
{
    for (int i = 0; i < 5; ++i) {
        mFontFlags[i].reset();
        for (schedule* table : mSelected) {
            mFontFlags[i].mergeValue(table->getTextFont().hasStyle(kFontFlagBits[i]));
        }
        mFontFlags[i].attach(this, kFontFlagItems[i]);
    }
    setItemString(kTabStopsItem, formatTabStops(mTabStops));
    setItemValue(kByLayerItem, mTextColour.isByLayer());
    paintSwatch();
}

rgbColor scheduleDlg::getSwatchColour() const
{
    if (!mTextColour.isByLayer()) {
        return mTextColour.colour;
    }
    const basePlan* where = mTable.getOwnerPlan();
    return where != nullptr ? where->getLayerSpecConst(mTable.getEffectiveLayerId())->getColor() : mTextColour.colour;
}

void scheduleDlg::paintSwatch()
{
    if (wxWindow* swatch = getItemHandle(kColourItem, kAttributesPage)) {
        const rgbColor shown = getSwatchColour();
        swatch->SetBackgroundColour(wxColour(shown.red, shown.green, shown.blue));
        swatch->Refresh();
    }
}

void scheduleDlg::onEditKillFocus(int32_t itemId, wxWindow* control)
{
    modalDialog::onEditKillFocus(itemId, control);
    if (itemId != kTabStopsItem) {
        return;
    }
    if (const auto typed = parseTabStops(getItemText(kTabStopsItem, kAttributesPage))) {
        mTabStops = *typed;
        return;
    }
    getMessagingSystem().report(kScheduleDialogSource, __LINE__, kInformation, kTabStopsOutOfOrder, nullptr, {});
    setItemString(kTabStopsItem, formatTabStops(mTabStops), kAttributesPage);
}

void scheduleDlg::initTextPage()
{
    mCharacterHeight.reset();
    mCharacterHeight.attach(this, kCharacterHeightItem);
    for (const schedule* table : mSelected) {
        mCharacterHeight.mergeValue(table->getTextSize());
    }
    // The schedule's box is filled unless its fill is off.
    setItemValue(kTransparentItem, mTable.getFillStyleNumber() == 0);
    setItemValue(kNoRotateItem, mTable.isUpright());
    setItemValue(kShowTitleItem, (mTable.getTextFlags() & textObj::kHeading) != 0);
    setItemTextLimit(kTitleItem, int32_t(kTitleLimit));
    setItemString(kTitleItem, mTable.getTitle());
    mChoices = mTable.getColumnChoices();
    if (wxCheckListBox* list = checkListOf(*this, kColumnsItem)) {
        for (const scheduleColumnChoice& choice : mChoices) {
            if (choice.title.empty() && choice.columnId == schedule::kSpareColumn) {
                break;
            }
            const unsigned int at = list->Append(wxString::FromUTF8(choice.title));
            list->Check(at, choice.selected != 0);
        }
    }
    if (wxCheckListBox* list = checkListOf(*this, kObjectsItem)) {
        for (const Category& category : mCategories) {
            const unsigned int at = list->Append(wxString::FromUTF8(category.name));
            list->Check(at, (mTable.getIncludeMask() & (1u << unsigned(category.bit))) != 0);
        }
    }
    if (mCategories.empty()) {
        hideItem(kObjectsItem);
        hideItem(kObjectsLabel);
    }
    const bool allFloors = mTable.getFloor() < 0;
    setItemValue(kAllFloorsItem, allFloors);
    setItemNumber(kFloorItem, allFloors ? mViewFloor : mTable.getFloor(), false);
    setItemEnabled(kFloorItem, !allFloors);
    setItemEnabled(kFloorLabel, !allFloors);
    if (mTable.isDefaultObject()) {
        hideItem(kFloorItem);
        hideItem(kFloorLabel);
    }
}

int scheduleDlg::onCommand(int32_t itemId, uint32_t, wxWindow* control, int page)
{
    if (page == kLabelPage && itemId >= kFirstMarkerItem && itemId <= kLastMarkerItem) {
        // One shape at most.
        if (isItemChecked(itemId, page)) {
            for (int32_t id = kFirstMarkerItem; id <= kLastMarkerItem; ++id) {
                if (id != itemId) {
                    setItemValue(id, false, page);
                }
            }
        }
        return 1;
    }
    if (page == kAttributesPage && itemId == kByLayerItem) {
        mTextColour.setByLayer(isItemChecked(kByLayerItem, page));
        paintSwatch();
        return 1;
    }
    if (page == kAttributesPage && itemId == kColourItem) {
        rgbColor chosen = getSwatchColour();
        if (chooseColor(control, chosen, nullptr, false)) {
            mTextColour = byLayerColor(chosen, false);
            setItemValue(kByLayerItem, false, page);
            paintSwatch();
        }
        return 1;
    }
    if (page == kTextPage && itemId == kAllFloorsItem) {
        const bool allFloors = isItemChecked(kAllFloorsItem);
        setItemEnabled(kFloorItem, !allFloors);
        setItemEnabled(kFloorLabel, !allFloors);
    }
    return 1;
}

bool scheduleDlg::validateDialog(int page)
{
    if (page != kTextPage) {
        return true;
    }
    wxCheckListBox* list = checkListOf(*this, kColumnsItem);
    if (list == nullptr) {
        return true;
    }
    for (unsigned int i = 0; i < list->GetCount(); ++i) {
        if (list->IsChecked(i)) {
            return true;
        }
    }
    showWarningById(nullptr, kNoColumnsText, kNoColumnsCaption);
    return false;
}

void scheduleDlg::applyPage(int page)
{
    if (basePlan* where = mTable.getOwnerPlan()) {
        where->markDocumentChanged();
    }
    if (page == kTextPage) {
        applyTextPage();
    } else if (page == kAttributesPage) {
        applyAttributesPage();
    } else if (page == kLabelPage) {
        applyLabelPage();
    }
}

void scheduleDlg::applyAttributesPage()
{
    // A field still holding the focus has not been read yet.
    if (const auto typed = parseTabStops(getItemText(kTabStopsItem, kAttributesPage))) {
        mTabStops = *typed;
    }
    for (schedule* table : mSelected) {
        fontObj font = table->getTextFont();
        for (int i = 0; i < 5; ++i) {
            if (!mFontFlags[i].isNoChange()) {
                font.setStyleFlag(kFontFlagBits[i], mFontFlags[i].getValue());
            }
        }
        table->setTextFont(font);
        table->setByLayerColor(mTextColour);
    }
    mTable.clearTabStops();
    for (size_t i = 0; i < mTabStops.size(); ++i) {
        mTable.setTabStop(int32_t(i), mTabStops[i]);
    }
    mTable.setTextCurrent(false);
}

void scheduleDlg::applyTextPage()
{
    if (!mCharacterHeight.isNoChange()) {
        const double height = mCharacterHeight.getValue();
        for (schedule* table : mSelected) {
            table->setTextSize(height);
        }
    }
    if (isItemChecked(kTransparentItem)) {
        mTable.setFillStyleNumber(0);
    } else if (mTable.getFillStyleNumber() == 0) {
        // The box hides what lies under it, in the background colour.
        mTable.setFillStyleNumber(textObj::kBackgroundFillStyle);
        fillStyle fill = mTable.getFill();
        fill.setFlags(uint8_t(fill.getFlags() | fillStyle::kBackgroundColor));
        mTable.setFill(fill);
    }
    mTable.setUpright(isItemChecked(kNoRotateItem));
    const uint8_t flags = mTable.getTextFlags();
    mTable.setTextFlags(uint8_t(isItemChecked(kShowTitleItem) ? (flags | textObj::kHeading) : (flags & ~textObj::kHeading)));
    mTable.setTitle(getItemText(kTitleItem));
    if (wxCheckListBox* list = checkListOf(*this, kColumnsItem)) {
        for (unsigned int i = 0; i < list->GetCount() && i < mChoices.size(); ++i) {
            mChoices[i].selected = list->IsChecked(i) ? 1 : 0;
        }
        mTable.applyColumnChoices(mChoices);
    }
    if (isItemChecked(kAllFloorsItem)) {
        mTable.setFloor(-1);
    } else if (mTable.isDefaultObject()) {
        mTable.setFloor(0);
    } else {
        const int32_t floor = getItemInteger(kFloorItem);
        const Document* document = mTable.getOwnerDocument();
        const bool exists = document != nullptr && floor >= 0 && floor < document->getFloorCount() &&
                            document->getFloorPlan(floor) != nullptr;
        mTable.setFloor(exists ? int16_t(floor) : int16_t(-1));
    }
    mTable.setTextCurrent(false);
    uint32_t mask = 0;
    if (wxCheckListBox* list = checkListOf(*this, kObjectsItem)) {
        for (unsigned int i = 0; i < list->GetCount() && i < mCategories.size(); ++i) {
            if (list->IsChecked(i)) {
                mask |= 1u << unsigned(mCategories[i].bit);
            }
        }
    }
    mTable.setIncludeMask(mTable.getScheduleKind() == schedule::kSchedulePlant ? 0u : mask);
}

int32_t schedule::openDialog(edit& controller)
{
    schedule* edited = this;
    for (lobject* object : editedObjectsOf(controller)) {
        if (auto* table = dynamic_cast<schedule*>(object)) {
            edited = table;
            break;
        }
    }
    std::vector<schedule*> selected;
    for (lobject* object : editedObjectsOf(controller)) {
        if (auto* table = dynamic_cast<schedule*>(object)) {
            selected.push_back(table);
        }
    }
    scheduleDlg dialog(*edited, selected, &controller.getView(), nullptr);
    const int32_t result = dialog.doModal();
    if (result > 0) {
        edited->rebuild(edited->getOwnerDocument(), false, false);
    }
    return result;
}

#include "dialogs/ObjectPanels.h"

#include <algorithm>
#include <cmath>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "cad/ArrowInterface.h"
#include "cad/OutlineInterface.h"
#include "cad/polyLine.h"
#include "dialogs/DialogItemKinds.h"
#include "dialogs/FileChooser.h"
#include "dialogs/LineStyleSample.h"
#include "dialogs/attributesDlg.h"
#include "dialogwidgets/OwnerDrawnItems.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"
#include "foundation/VixUtil.h"
#include "model/CADObject.h"
#include "model/fillStyle.h"
#include "model/layerSpec.h"
#include "model/lobject.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "text/labelInfo.h"

namespace {

// Resource ids of the page titles.
constexpr int kArrowTitle = 2215;
constexpr int kLineStyleTitle = 2216;
constexpr int kFillStyleTitle = 2217;
constexpr int kHandrailTitle = 2219;
constexpr int kLabelTitle = 2220;
constexpr int kMaterialsTitle = 2601;

// The items of the line style page.
constexpr int32_t kLineColorButton = 9307;
constexpr int32_t kLineColorLabel = 9308;
constexpr int32_t kLineStyleList = 9301;
constexpr int32_t kLineStyleLabel = 9302;
constexpr int32_t kDisplayOptionsGroup = 9331;
constexpr int32_t kShowOutlineBox = 9324;
// A line style page made without objects to edit.
constexpr long long kNoLineStyleObjects = 314007931;
// The height of a line style sample in the list, in pixels.
constexpr int kStyleEntryHeight = 20;
// What a list answers for no selection; the object stores it as its layer's style.
constexpr uint16_t kNoStyleSelected = 65535;

// The outline option of an object; null for objects without it.
OutlineInterface* outlineOf(CADObject* object)
{
    auto* option = dynamic_cast<OutlineInterface*>(object);
    return option != nullptr && option->isImage() ? option : nullptr;
}

const char* const kLineStyleSource = "LineStylePanel";

// The items of the fill style page.
constexpr int32_t kFillSample = 9401;
constexpr int32_t kPatternList = 9402;
constexpr int32_t kSpacingEdit = 9404;
constexpr int32_t kSpacingLabel = 9405;
constexpr int32_t kAngleEdit = 9406;
constexpr int32_t kAngleLabel = 9407;
constexpr int32_t kTransparentBox = 9409;
constexpr int32_t kFillColorButton = 9410;
constexpr int32_t kFillColorLabel = 9411;
constexpr int32_t kPatternLabel = 9418;
// The pattern names, comma separated; the page offers the first eight.
constexpr int kPatternNames = 2074;
constexpr int kMaxPatternNames = 20;
constexpr int kOfferedPatterns = 8;
constexpr int kNoChangeText = 8068;
constexpr int kUseDefaultText = 2903;
constexpr long kNoChangePattern = -1;
constexpr long kDefaultPattern = 65535;
constexpr long kSolidPattern = 1;
// The selection of a list changed.
constexpr int kSelectionChanged = 3;

const char* const kFillStyleSource = "FillStylePanel";

// The items of the label page: the shown box, the three mode boxes and the text.
constexpr int32_t kShowLabelBox = 9600;
constexpr int32_t kFirstModeBox = 9601;
constexpr int32_t kLabelText = 9604;

// The pattern names, loaded once.
const std::vector<std::string>& patternNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        const std::string text = loadResourceString(kPatternNames);
        size_t start = 0;
        while (out.size() < size_t(kMaxPatternNames) && start <= text.size()) {
            const size_t cut = std::min(text.find(',', start), text.size());
            out.push_back(text.substr(start, cut - start));
            start = cut + 1;
        }
        return out;
    }();
    return names;
}

int16_t degreesOf(double radians)
{
    return toShort(radians * 180.0 / M_PI);
}

} // namespace

template <typename Edited>
ObjectPanel<Edited>::ObjectPanel(attributesDlg* owner, int templateId, int titleId)
    : dialogPanel(owner), mTemplateId(templateId), mTitle(loadResourceString(titleId))
{
}

ArrowPanel::ArrowPanel(attributesDlg* owner) : ObjectPanel(owner, 963, kArrowTitle)
{
    for (lobject* object : owner->getObjects()) {
        auto* arrows = dynamic_cast<ArrowInterface*>(object);
        if (arrows != nullptr && arrows->canHaveArrows()) {
            mEdited.push_back(arrows);
        }
    }
}

FillStylePanel::FillStylePanel(attributesDlg* owner) : ObjectPanel(owner, 962, kFillStyleTitle)
{
    for (lobject* object : owner->getObjects()) {
        const lobject* geometry = object != nullptr ? object->getGeometryObject() : nullptr;
        // The page writes the fill of the geometry it was given.
        if (auto* fill = dynamic_cast<FillInterface*>(const_cast<lobject*>(geometry))) {
            mEdited.push_back(fill);
            mDefaultOffered = mDefaultOffered || (fill->canUseDefaultFill() && !owner->hasOptionalValue());
        }
    }
    const lobject* first = owner->getObjects().empty() ? nullptr : owner->getObjects().front();
    TovelView* view = getView();
    if (first != nullptr && view != nullptr) {
        if (const auto layer = view->getLayerSpecConst(first->getEffectiveLayerId())) {
            mLayerColor = layer->getColor();
        }
    }
}

void FillStylePanel::buildPage(wxWindow* page)
{
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
    const wxSize edit = page->ConvertDialogToPixels(wxSize(40, 12));
    grid->Add(new wxStaticText(page, kPatternLabel, "Fill Pattern:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxChoice(page, kPatternList));
    grid->Add(new wxStaticText(page, kSpacingLabel, "Spacing:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxTextCtrl(page, kSpacingEdit, wxEmptyString, wxDefaultPosition, edit));
    // The angle items are laid out but kept hidden; the angle is still read
    // and written back with the other values.
    auto* angleLabel = new wxStaticText(page, kAngleLabel, "Angle:");
    auto* angleEdit = new wxTextCtrl(page, kAngleEdit, wxEmptyString, wxDefaultPosition, edit);
    angleLabel->Hide();
    angleEdit->Hide();
    grid->Add(angleLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(angleEdit);
    grid->Add(new wxCheckBox(page, kTransparentBox, "Transparent Fill", wxDefaultPosition, wxDefaultSize,
                             wxCHK_3STATE));
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(page, kFillColorLabel, "Fill Color:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new ColorSampleButton(page, kFillColorButton, page->ConvertDialogToPixels(wxSize(51, 12))));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(grid, 0, wxALL, 8);
    row->Add(new wxWindow(page, kFillSample, wxDefaultPosition, page->ConvertDialogToPixels(wxSize(120, 86)),
                          wxBORDER_SUNKEN),
             0, wxALL, 8);
    page->SetSizer(row);
}

int FillStylePanel::initPage(int page)
{
    dialogPanel::initPage(page);
    modalDialog* owner = getOwner();
    if (mEdited.empty()) {
        reportInternalError(kFillStyleSource, __LINE__, kNoLineStyleObjects);
        mEnabled = false;
        enableItems();
        return page;
    }
    spacing.attach(owner, kSpacingEdit);
    angle.attach(owner, kAngleEdit);
    transparent.attach(owner, kTransparentBox);
    // The stored index is signed: the default fill (65535) reads back as -1.
    const auto patternOf = [](const fillStyle& fill) { return long(static_cast<uint16_t>(fill.getPattern())); };
    long pattern = patternOf(mEdited.front()->getFill());
    for (const FillInterface* object : mEdited) {
        const fillStyle& fill = object->getFill();
        spacing.mergeValue(fill.getSpacing());
        angle.mergeValue(fill.getAngle() * M_PI / 180.0);
        if (patternOf(fill) != pattern) {
            pattern = kNoChangePattern;
        }
        const byLayerColor& stored = fill.getStoredColor();
        fillColor.mergeValue(stored.isByLayer() ? byLayerColor(mLayerColor, true) : stored);
        transparent.mergeValue((fill.getFlags() & fillStyle::kFlag0) != 0);
    }
    fillPatternList(pattern);
    showFillColor();
    enableItems();
    return page;
}

void FillStylePanel::fillPatternList(long pattern)
{
    modalDialog* owner = getOwner();
    const int page = getPage();
    owner->clearItemList(kPatternList, page);
    const auto add = [&](const std::string& text, long data) {
        const int32_t entry = owner->addItemString(kPatternList, text, page);
        owner->setItemData(kPatternList, entry, static_cast<int32_t>(data), page);
    };
    if (pattern < 0) {
        add(loadResourceString(kNoChangeText), kNoChangePattern);
    }
    if (mDefaultOffered || pattern == kDefaultPattern) {
        add(loadResourceString(kUseDefaultText), kDefaultPattern);
    }
    const std::vector<std::string>& names = patternNames();
    for (int index = 0; index < kOfferedPatterns && index < static_cast<int>(names.size()); ++index) {
        add(names[size_t(index)], index);
    }
    owner->selectItemData(kPatternList, static_cast<int32_t>(pattern), page);
}

long FillStylePanel::selectedPattern() const
{
    modalDialog* owner = getOwner();
    if (owner->getItemValue(kPatternList, getPage()) < 0) {
        return kNoChangePattern;
    }
    return owner->getSelectedItemData(kPatternList, getPage());
}

void FillStylePanel::enableItems()
{
    if (!isInitialised()) {
        return;
    }
    const long pattern = selectedPattern();
    const bool hatch = mEnabled && pattern >= 2 && pattern != kDefaultPattern;
    const bool filled = mEnabled && pattern >= kSolidPattern && pattern != kDefaultPattern;
    for (const int32_t item : {kPatternLabel, kFillSample, kPatternList}) {
        setItemEnabled(item, mEnabled);
    }
    for (const int32_t item : {kSpacingEdit, kSpacingLabel, kAngleEdit, kAngleLabel, kFillColorLabel, kTransparentBox}) {
        setItemEnabled(item, hatch);
    }
    setItemEnabled(kFillColorButton, filled);
}

void FillStylePanel::showFillColor()
{
    if (auto* button = dynamic_cast<ColorSampleButton*>(getOwner()->getItemHandle(kFillColorButton, getPage()))) {
        button->setColor(fillColor.getStoredValue().colour);
    }
}

int FillStylePanel::onCommand(int32_t itemId, uint32_t command, wxWindow*)
{
    modalDialog* owner = getOwner();
    if (itemId == kPatternList && getControlNotification(command) == kSelectionChanged) {
        if (selectedPattern() == kSolidPattern) {
            owner->setItemValue(kTransparentBox, int32_t(0), getPage());
            transparent.reset();
            transparent.mergeValue(false);
        }
        enableItems();
    } else if (itemId == kFillColorButton) {
        rgbColor chosen = fillColor.getStoredValue().colour;
        if (chooseColor(owner, chosen, nullptr, false)) {
            fillColor.reset();
            fillColor.mergeValue(byLayerColor(chosen));
            showFillColor();
        }
    }
    return 1;
}

void FillStylePanel::apply()
{
    const long pattern = selectedPattern();
    for (FillInterface* object : mEdited) {
        fillStyle fill = object->getFill();
        if (!spacing.isNoChange()) {
            fill.setSpacing(static_cast<int16_t>(spacing.getValue()));
        }
        if (!angle.isNoChange()) {
            fill.setAngle(degreesOf(angle.getValue()));
        }
        if (pattern == kDefaultPattern) {
            if (object->canUseDefaultFill()) {
                fill.setPattern(-1);
            }
        } else if (pattern >= 0) {
            fill.setPattern(static_cast<int16_t>(pattern));
        }
        if (!fillColor.isNoChange()) {
            byLayerColor colour = fill.getStoredColor();
            colour.set(fillColor.getStoredValue().colour, fillColor.getStoredValue().isByLayer());
            fill.setColor(colour);
        }
        if (!transparent.isNoChange()) {
            const uint8_t flags = fill.getFlags();
            fill.setFlags(transparent.getValue() ? uint8_t(flags | fillStyle::kFlag0)
                                                 : uint8_t(flags & ~fillStyle::kFlag0));
        }
        object->setFill(fill);
        if (auto* outline = dynamic_cast<polyLine*>(object)) {
            outline->clearCache();
        }
    }
}

LineStylePanel::LineStylePanel(attributesDlg* owner) : ObjectPanel(owner, 961, kLineStyleTitle)
{
    for (lobject* object : owner->getObjects()) {
        const lobject* geometry = object != nullptr && object->isCADObject() ? object->getGeometryObject() : nullptr;
        // The page writes the line attributes of the geometry it was given.
        if (auto* cad = dynamic_cast<CADObject*>(const_cast<lobject*>(geometry))) {
            mEdited.push_back(cad);
        }
    }
}

void LineStylePanel::buildPage(wxWindow* page)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    const wxSize wide = page->ConvertDialogToPixels(wxSize(162, 16));
    column->Add(new wxStaticText(page, kLineColorLabel, "Line Color:"), 0, wxLEFT | wxTOP, 8);
    column->Add(new ColorSampleButton(page, kLineColorButton, wide), 0, wxLEFT | wxTOP, 8);
    column->Add(new wxStaticText(page, kLineStyleLabel, "Line Style:"), 0, wxLEFT | wxTOP, 8);
    TovelView* view = getView();
    auto* list = new OwnerDrawnList(page, kLineStyleList, wxSize(wide.x, -1), kStyleEntryHeight,
                                    [view](wxDC& dc, const wxRect& rect, int entry, bool) {
                                        drawLineStyleItem(view, entry, dc, rect);
                                    });
    column->Add(list, 0, wxLEFT | wxTOP, 8);
    auto* group = new wxStaticBoxSizer(new wxStaticBox(page, kDisplayOptionsGroup, "Display Options"), wxVERTICAL);
    group->Add(new wxCheckBox(group->GetStaticBox(), kShowOutlineBox, "Show Outline", wxDefaultPosition,
                              wxDefaultSize, wxCHK_3STATE),
               0, wxALL, 4);
    column->Add(group, 0, wxEXPAND | wxALL, 8);
    page->SetSizer(column);
}

int LineStylePanel::initPage(int page)
{
    dialogPanel::initPage(page);
    if (mEdited.empty()) {
        reportInternalError(kLineStyleSource, __LINE__, kNoLineStyleObjects);
        return page;
    }
    modalDialog* owner = getOwner();
    const CADObject* first = mEdited.front();
    TovelView* view = getView();
    const auto layer = view != nullptr ? view->getLayerSpecConst(first->getEffectiveLayerId()) : nullptr;
    mLayerColor = layer != nullptr ? layer->getColor() : rgbColor();
    // Without a view to ask, a by-layer style shows as the first.
    mShownStyle = static_cast<int16_t>(view != nullptr ? first->getLineStyleFor(view)
                                                       : std::max<int16_t>(first->getLineStyle(), 0));
    mLineColor = first->isColorByLayer() ? mLayerColor : first->getColor();
    const OutlineInterface* firstOutline = outlineOf(mEdited.front());
    mOutlineOffered = firstOutline != nullptr;
    int32_t outline = firstOutline != nullptr && firstOutline->showsOutline() ? 1 : 0;
    for (CADObject* other : mEdited) {
        const OutlineInterface* option = outlineOf(other);
        mOutlineOffered = mOutlineOffered && option != nullptr;
        if (mOutlineOffered && option->showsOutline() != firstOutline->showsOutline()) {
            outline = 2;
        }
    }
    if (mOutlineOffered) {
        owner->setItemValue(kShowOutlineBox, outline, page);
    } else {
        setItemVisible(kShowOutlineBox, false);
        setItemVisible(kDisplayOptionsGroup, false);
    }

    if (auto* list = dynamic_cast<OwnerDrawnList*>(owner->getItemHandle(kLineStyleList, page))) {
        list->Clear();
        const genPlanInfo* info = getGenInfo();
        const int count = info != nullptr ? info->getOfferedLineStyleCount() : 0;
        for (int entry = 0; entry < count; ++entry) {
            list->Append(wxEmptyString);
        }
        if (mShownStyle >= 0 && mShownStyle < count) {
            list->SetSelection(mShownStyle);
        }
    }
    if (auto* button = dynamic_cast<ColorSampleButton*>(owner->getItemHandle(kLineColorButton, page))) {
        button->setColor(mLineColor);
    }
    for (const int32_t item : {kLineColorLabel, kLineColorButton, kLineStyleLabel, kLineStyleList}) {
        setItemEnabled(item, mEnabled);
    }
    return page;
}

int LineStylePanel::onCommand(int32_t itemId, uint32_t, wxWindow*)
{
    if (itemId != kLineColorButton) {
        return 1;
    }
    modalDialog* owner = getOwner();
    rgbColor chosen = mLineColor;
    if (chooseColor(owner, chosen, nullptr, false)) {
        mLineColor = chosen;
        if (auto* button = dynamic_cast<ColorSampleButton*>(owner->getItemHandle(kLineColorButton, getPage()))) {
            button->setColor(mLineColor);
        }
    }
    return 1;
}

void LineStylePanel::apply()
{
    modalDialog* owner = getOwner();
    const auto* list = dynamic_cast<OwnerDrawnList*>(owner->getItemHandle(kLineStyleList, getPage()));
    const int selected = list != nullptr ? list->GetSelection() : wxNOT_FOUND;
    const uint16_t style = selected >= 0 ? static_cast<uint16_t>(selected) : kNoStyleSelected;
    const auto* outlineBox = dynamic_cast<wxCheckBox*>(owner->getItemHandle(kShowOutlineBox, getPage()));
    const bool outlineSet = mOutlineOffered && outlineBox != nullptr &&
                            outlineBox->Get3StateValue() != wxCHK_UNDETERMINED;
    basePlan* plan = owner->getPlanPtr();
    for (CADObject* object : mEdited) {
        object->setLineStyle(static_cast<int16_t>(style));
        object->setByLayerColor(byLayerColor(mLineColor));
        if (outlineSet) {
            outlineOf(object)->setShowsOutline(outlineBox->GetValue());
        }
        if (auto* outline = dynamic_cast<polyLine*>(object)) {
            outline->recalculate();
        }
        if (plan != nullptr) {
            plan->invalidateObject(object, 2, true);
        }
    }
}

MaterialPanel::MaterialPanel(attributesDlg* owner) : ObjectPanel(owner, 964, kMaterialsTitle)
{
    for (lobject* object : owner->getObjects()) {
        if (object != nullptr) {
            mEdited.push_back(object);
        }
    }
}

labelPanel::labelPanel(attributesDlg* owner) : ObjectPanel(owner, 965, kLabelTitle)
{
    for (lobject* object : owner->getObjects()) {
        if (auto* label = dynamic_cast<labelInfo*>(object)) {
            mEdited.push_back(label);
        }
    }
    if (!mEdited.empty()) {
        mCurrentMode = mEdited.front()->getMode();
        mCurrentText = mEdited.front()->getText();
    }
}

void labelPanel::buildPage(wxWindow* page)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxCheckBox(page, kShowLabelBox, "Show Label", wxDefaultPosition, wxDefaultSize, wxCHK_3STATE), 0,
                wxALL, 6);
    const char* const modeTexts[3] = {"Use Default Label", "Use Automatic Label", "Use Custom Label:"};
    for (int mode = 0; mode < 3; ++mode) {
        column->Add(new wxCheckBox(page, kFirstModeBox + mode, modeTexts[mode], wxDefaultPosition, wxDefaultSize,
                                   wxCHK_3STATE),
                    0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    }
    column->Add(new wxTextCtrl(page, kLabelText, wxEmptyString, wxDefaultPosition,
                               page->ConvertDialogToPixels(wxSize(160, 12))),
                0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    page->SetSizer(column);
}

int labelPanel::initPage(int page)
{
    dialogPanel::initPage(page);
    modalDialog* owner = getOwner();
    showLabel.attach(owner, kShowLabelBox);
    for (int mode = 0; mode < 3; ++mode) {
        modes[mode].attach(owner, kFirstModeBox + mode);
    }
    text.attach(owner, kLabelText);
    for (const labelInfo* label : mEdited) {
        showLabel.mergeValue(!label->isLabelHidden());
        for (int mode = 0; mode < 3; ++mode) {
            modes[mode].mergeValue(label->getMode() == mode);
        }
        text.mergeValue(label->getText());
    }
    enableText();
    setItemVisible(kFirstModeBox + 1, false);
    return page;
}

void labelPanel::enableText()
{
    setItemEnabled(kLabelText, !modes[2].isNoChange() && modes[2].getValue());
}

int labelPanel::onCommand(int32_t itemId, uint32_t command, wxWindow*)
{
    if (itemId >= kFirstModeBox && itemId < kFirstModeBox + 3) {
        mCurrentMode = itemId - kFirstModeBox;
        enableText();
        getOwner()->Refresh();
    } else if (itemId == kLabelText && getControlNotification(command) == 0) {
        mCurrentText = getOwner()->getItemText(kLabelText, getPage());
        getOwner()->Refresh();
    }
    return 1;
}

void labelPanel::apply()
{
    for (labelInfo* label : mEdited) {
        if (!showLabel.isNoChange()) {
            label->setLabelHidden(!showLabel.getValue());
        }
        for (int mode = 0; mode < 3; ++mode) {
            if (!modes[mode].isNoChange() && modes[mode].getValue()) {
                label->setMode(mode);
            }
        }
        if (!text.isNoChange()) {
            label->setText(text.getValue());
        }
    }
}

const std::string& HandrailPanel::getTitle() const
{
    static const std::string title = loadResourceString(kHandrailTitle);
    return title;
}

template class ObjectPanel<ArrowInterface>;
template class ObjectPanel<FillInterface>;
template class ObjectPanel<CADObject>;
template class ObjectPanel<lobject>;
template class ObjectPanel<labelInfo>;

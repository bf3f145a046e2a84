#include "dialogs/ObjectPanels.h"

#include <algorithm>
#include <cmath>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "cad/ArrowInterface.h"
#include "cad/OutlineInterface.h"
#include "cabinets/cabinet.h"
#include "cad/polyLine.h"
#include "dialogs/DialogItemKinds.h"
#include "dialogs/FileChooser.h"
#include "dialogs/ItemSamples.h"
#include "dialogs/LineStyleSample.h"
#include "dialogs/attributesDlg.h"
#include "dialogwidgets/OwnerDrawnItems.h"
#include "dimensions/arrowStyles.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"
#include "host/DrawDevice.h"
#include "foundation/VixUtil.h"
#include "model/CADObject.h"
#include "model/fillStyle.h"
#include "model/layerSpec.h"
#include "model/lobject.h"
#include "shape/moldingObject.h"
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

// The items of the arrow page.
constexpr int32_t kIncludeArrowBox = 9500;
constexpr int32_t kArrowTypeLabel = 9501;
constexpr int32_t kArrowTypeList = 9502;
constexpr int32_t kTypeDefaultBox = 9503;
constexpr int32_t kTypeNoChangeBox = 9504;
constexpr int32_t kArrowColorLabel = 9505;
constexpr int32_t kArrowColorButton = 9506;
constexpr int32_t kColorDefaultBox = 9507;
constexpr int32_t kColorNoChangeBox = 9508;
constexpr int32_t kArrowSizeLabel = 9509;
constexpr int32_t kArrowSizeEdit = 9510;
constexpr int32_t kSizeDefaultBox = 9511;
constexpr int32_t kBothEndsBox = 9515;
// Each type entry is drawn as an arrow of this many pixels in an entry of this size.
constexpr int kArrowSampleSize = 25;
constexpr int kArrowEntryWidth = 30;
constexpr int kArrowEntryHeight = 25;
// Arrow sizes are stored in sixteenths of an inch.
constexpr double kSixteenth = 0.0625;
const char* const kArrowSource = "ArrowPanel";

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
constexpr int kObjectPanelsNoChangeText = 8068;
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

int16_t degreesOfInObjectPanels(double radians)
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

void ArrowPanel::buildPage(wxWindow* page)
{
    const auto units = [page](int width, int height) { return page->ConvertDialogToPixels(wxSize(width, height)); };
    const auto box = [page](int32_t id, const char* text, long style = wxCHK_3STATE) {
        return new wxCheckBox(page, id, text, wxDefaultPosition, wxDefaultSize, style);
    };
    auto* group = new wxStaticBoxSizer(new wxStaticBox(page, wxID_ANY, wxEmptyString), wxVERTICAL);
    group->Add(box(kIncludeArrowBox, "Include Arrow"), 0, wxALL, 4);
    auto* grid = new wxFlexGridSizer(4, wxSize(8, 6));
    TovelView* view = getView();
    auto* list = new OwnerDrawnList(page, kArrowTypeList, units(61, -1), kArrowEntryHeight,
                                    [this, view](wxDC& dc, const wxRect& rect, int entry, bool) {
                                        if (entry >= 0 && size_t(entry) < mTypes.size()) {
                                            drawArrowSampleItem(view, mTypes[size_t(entry)], kArrowSampleSize,
                                                                fillColor.getStoredValue().colour, dc, rect);
                                        }
                                    });
    list->setEntryWidth(kArrowEntryWidth);
    grid->Add(new wxStaticText(page, kArrowTypeLabel, "Type:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(list);
    grid->Add(box(kTypeDefaultBox, "Default"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(box(kTypeNoChangeBox, "No Change", 0), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(page, kArrowColorLabel, "Fill Color:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new ColorSampleButton(page, kArrowColorButton, units(61, 12)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(box(kColorDefaultBox, "Default"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(box(kColorNoChangeBox, "No Change", 0), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(page, kArrowSizeLabel, "Size:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxTextCtrl(page, kArrowSizeEdit, wxEmptyString, wxDefaultPosition, units(31, 14)));
    grid->Add(box(kSizeDefaultBox, "Default"), 0, wxALIGN_CENTER_VERTICAL);
    grid->AddSpacer(0);
    group->Add(grid, 0, wxALL, 4);
    group->Add(box(kBothEndsBox, "Arrow On Both Ends"), 0, wxALL, 4);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(group, 0, wxALL, 8);
    page->SetSizer(column);
}

int ArrowPanel::initPage(int page)
{
    dialogPanel::initPage(page);
    modalDialog* owner = getOwner();
    includeArrow.attach(owner, kIncludeArrowBox);
    typeIsDefault.attach(owner, kTypeDefaultBox);
    colorIsDefault.attach(owner, kColorDefaultBox);
    size.attach(owner, kArrowSizeEdit);
    sizeIsDefault.attach(owner, kSizeDefaultBox);
    bothEnds.attach(owner, kBothEndsBox);
    mTypes.clear();
    const arrowStyles offered;
    for (const int code : offered.getStyles()) {
        mTypes.push_back(static_cast<int16_t>(code));
    }
    if (auto* list = dynamic_cast<OwnerDrawnList*>(owner->getItemHandle(kArrowTypeList, page))) {
        list->Clear();
        for (size_t entry = 0; entry < mTypes.size(); ++entry) {
            list->Append("X");
        }
    }
    // What filling the items makes them tell the page is no user's doing.
    mFilling = true;
    mIncludeArrowLocked = true;
    mDefaultsOffered = false;
    mBothEndsOffered = false;
    const basePlan* plan = owner->getPlanPtr();
    for (const ArrowInterface* object : mEdited) {
        mDefaultsOffered = mDefaultsOffered || object->offersArrowDefaults();
        mBothEndsOffered = mBothEndsOffered || (object->allowsArrowBothEnds() && !object->isArrowBothEndsFixed());
        includeArrow.mergeValue(object->hasArrows());
        int16_t type = object->getArrowKind(plan);
        if (std::find(mTypes.begin(), mTypes.end(), type) == mTypes.end() && !mTypes.empty()) {
            type = mTypes.front();
        }
        arrowType.mergeValue(type);
        typeIsDefault.mergeValue(type == object->getDefaultArrowKind(plan));
        const byLayerColor colour = object->getArrowColor(plan);
        fillColor.mergeValue(colour);
        colorIsDefault.mergeValue(colour.colour == object->getDefaultArrowColor(plan).colour);
        const int16_t stored = object->getArrowSize(plan);
        size.mergeValue(stored * kSixteenth);
        sizeIsDefault.mergeValue(stored == object->getDefaultArrowSize(plan));
        bothEnds.mergeValue(object->getArrowBothEnds());
    }
    mFilling = false;
    showArrowType();
    enableItems();
    const bool typeMixed = arrowType.isNoChange();
    const bool colorMixed = fillColor.isNoChange();
    setItemVisible(kTypeNoChangeBox, typeMixed);
    owner->setItemValue(kTypeNoChangeBox, int32_t(typeMixed ? 1 : 0), page);
    setItemVisible(kColorNoChangeBox, colorMixed);
    owner->setItemValue(kColorNoChangeBox, int32_t(colorMixed ? 1 : 0), page);
    // The page shows whether the objects carry arrows but never changes it.
    setItemEnabled(kIncludeArrowBox, !mIncludeArrowLocked);
    if (static_cast<attributesDlg*>(owner)->hasOptionalValue()) {
        for (const int32_t item : {kSizeDefaultBox, kColorDefaultBox, kTypeDefaultBox}) {
            setItemVisible(item, false);
        }
    }
    return page;
}

void ArrowPanel::enableItems()
{
    const bool include = !includeArrow.isNoChange() && includeArrow.getValue();
    for (const int32_t item : {kArrowTypeLabel, kArrowTypeList, kTypeNoChangeBox, kArrowColorLabel, kArrowColorButton,
                               kColorNoChangeBox, kArrowSizeLabel, kArrowSizeEdit}) {
        setItemEnabled(item, include);
    }
    for (const int32_t item : {kTypeDefaultBox, kColorDefaultBox, kSizeDefaultBox}) {
        setItemEnabled(item, include && mDefaultsOffered);
    }
    setItemEnabled(kBothEndsBox, include && mBothEndsOffered);
    showFillColor();
}

void ArrowPanel::showArrowType()
{
    auto* list = dynamic_cast<OwnerDrawnList*>(getOwner()->getItemHandle(kArrowTypeList, getPage()));
    if (list == nullptr) {
        return;
    }
    const auto found = std::find(mTypes.begin(), mTypes.end(), static_cast<int16_t>(arrowType.getStoredValue()));
    const bool shown = !arrowType.isNoChange() && found != mTypes.end();
    list->SetSelection(shown ? static_cast<int>(found - mTypes.begin()) : wxNOT_FOUND);
    list->Refresh();
}

void ArrowPanel::showFillColor()
{
    if (auto* button = dynamic_cast<ColorSampleButton*>(getOwner()->getItemHandle(kArrowColorButton, getPage()))) {
        button->setColor(fillColor.getStoredValue().colour);
    }
}

void ArrowPanel::paint()
{
    showFillColor();
}

bool ArrowPanel::isTicked(int32_t itemId) const
{
    return getOwner()->getItemValue(itemId, getPage()) == 1;
}

void ArrowPanel::limitSize()
{
    int32_t largest = std::numeric_limits<int32_t>::max();
    for (const ArrowInterface* object : mEdited) {
        largest = std::min<int32_t>(largest, object->getMaxArrowSize());
    }
    const double shown = size.getValue();
    const long long sixteenths = static_cast<long long>(shown * 16.0);
    if (sixteenths < -static_cast<long long>(largest)) {
        size.setValue(-double(largest / 16));
    } else if (sixteenths > largest) {
        size.setValue(double(largest / 16));
    }
}

int ArrowPanel::onCommand(int32_t itemId, uint32_t command, wxWindow*)
{
    if (mFilling) {
        return 1;
    }
    modalDialog* owner = getOwner();
    const int page = getPage();
    const basePlan* plan = owner->getPlanPtr();
    switch (itemId) {
    case kIncludeArrowBox:
        enableItems();
        break;
    case kArrowTypeList:
        if (getControlNotification(command) == kSelectionChanged) {
            owner->setItemValue(kTypeNoChangeBox, int32_t(0), page);
            typeIsDefault.setValue(false);
            const auto* list = dynamic_cast<OwnerDrawnList*>(owner->getItemHandle(kArrowTypeList, page));
            const int entry = list != nullptr ? list->GetSelection() : wxNOT_FOUND;
            if (entry >= 0 && size_t(entry) < mTypes.size()) {
                arrowType.reset();
                arrowType.mergeValue(mTypes[size_t(entry)]);
            }
        }
        break;
    case kTypeDefaultBox:
        if (isTicked(kTypeDefaultBox)) {
            owner->setItemValue(kTypeNoChangeBox, int32_t(0), page);
            arrowType.reset();
            for (const ArrowInterface* object : mEdited) {
                arrowType.mergeValue(object->getDefaultArrowKind(plan));
            }
            showArrowType();
        }
        break;
    case kTypeNoChangeBox:
        if (isTicked(kTypeNoChangeBox)) {
            arrowType.setNoChange();
            showArrowType();
        }
        break;
    case kArrowColorButton: {
        owner->setItemValue(kColorNoChangeBox, int32_t(0), page);
        colorIsDefault.setValue(false);
        rgbColor chosen = fillColor.getStoredValue().colour;
        if (chooseColor(owner, chosen, nullptr, false)) {
            fillColor.reset();
            fillColor.mergeValue(byLayerColor(chosen));
            showArrowType();
            showFillColor();
        }
        break;
    }
    case kColorDefaultBox:
        if (isTicked(kColorDefaultBox)) {
            owner->setItemValue(kColorNoChangeBox, int32_t(0), page);
            fillColor.reset();
            for (const ArrowInterface* object : mEdited) {
                fillColor.mergeValue(object->getDefaultArrowColor(plan));
            }
            showFillColor();
        }
        break;
    case kColorNoChangeBox:
        if (isTicked(kColorNoChangeBox)) {
            fillColor.setNoChange();
        }
        break;
    case kArrowSizeEdit:
        sizeIsDefault.setValue(false);
        if (getControlNotification(command) == 0) {
            limitSize();
        }
        break;
    case kSizeDefaultBox:
        if (isTicked(kSizeDefaultBox)) {
            size.reset();
            for (const ArrowInterface* object : mEdited) {
                size.mergeValue(object->getDefaultArrowSize(plan) * kSixteenth);
            }
        }
        break;
    default:
        break;
    }
    return 1;
}

void ArrowPanel::apply()
{
    modalDialog* owner = getOwner();
    basePlan* plan = owner->getPlanPtr();
    if (plan == nullptr) {
        getMessagingSystem().assertionFailed(kArrowSource, __LINE__, -1, "bPlan != NULL");
    }
    // A "Default" box that is ticked gives each object its own default;
    // otherwise a value the page shows is given to all.
    const auto chosen = [](PropertyControl<bool>& isDefault) { return !isDefault.isNoChange() && isDefault.getValue(); };
    const bool typeDefault = chosen(typeIsDefault);
    const bool colorDefault = chosen(colorIsDefault);
    const bool sizeDefault = chosen(sizeIsDefault);
    for (ArrowInterface* object : mEdited) {
        auto* shown = dynamic_cast<lobject*>(object);
        if (plan != nullptr && shown != nullptr) {
            plan->invalidateObject(shown, 2, true);
        }
        if (!includeArrow.isNoChange()) {
            object->setHasArrows(includeArrow.getValue(), plan);
        }
        if (typeDefault) {
            object->setArrowKind(object->getDefaultArrowKind(plan));
        } else if (!arrowType.isNoChange()) {
            object->setArrowKind(static_cast<int16_t>(arrowType.getValue()));
        }
        if (colorDefault) {
            object->setArrowColor(object->getDefaultArrowColor(plan));
        } else if (!fillColor.isNoChange()) {
            object->setArrowColor(fillColor.getValue());
        }
        if (sizeDefault) {
            object->setArrowSize(object->getDefaultArrowSize(plan));
        } else if (!size.isNoChange()) {
            object->setArrowSize(toShort(size.getValue() * 16.0));
        }
        if (!bothEnds.isNoChange()) {
            object->setArrowBothEnds(bothEnds.getValue());
        }
        if (plan != nullptr && shown != nullptr) {
            plan->invalidateObject(shown, 2, true);
        }
    }
}

FillStylePanel::FillStylePanel(attributesDlg* owner) : ObjectPanel(owner, 962, kFillStyleTitle)
{
    for (lobject* object : owner->getObjects()) {
        const lobject* geometry = object != nullptr ? object->getGeometryObject() : nullptr;
        // The page writes the fill of the geometry it was given; a box
        // object answers which fill that is.
        auto* edited = const_cast<lobject*>(geometry);
        auto* box = dynamic_cast<cabinet*>(edited);
        if (auto* fill = box != nullptr ? box->getFillInterface() : dynamic_cast<FillInterface*>(edited)) {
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
    // Painted once the page knows its fill (initPage).
    row->Add(new PaintedItem(page, kFillSample, page->ConvertDialogToPixels(wxSize(120, 86)), wxBORDER_SUNKEN, {}),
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
        const ColorSource source = stored.isByLayer()                                 ? kLayersColor
                                   : (fill.getFlags() & fillStyle::kBackgroundColor) != 0 ? kBackgroundColor
                                                                                        : kOwnColor;
        mColorSource = object == mEdited.front() || source == mColorSource ? source : kMixedSources;
        transparent.mergeValue((fill.getFlags() & fillStyle::kFlag0) != 0);
    }
    fillPatternList(pattern);
    enableItems();
    paint();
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
        add(loadResourceString(kObjectPanelsNoChangeText), kNoChangePattern);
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
    const bool enabled = mEnabled && mAllowed;
    const bool hatch = enabled && pattern >= 2 && pattern != kDefaultPattern;
    const bool filled = enabled && pattern >= kSolidPattern && pattern != kDefaultPattern;
    for (const int32_t item : {kPatternLabel, kFillSample, kPatternList}) {
        setItemEnabled(item, enabled);
    }
    for (const int32_t item : {kSpacingEdit, kSpacingLabel, kAngleEdit, kAngleLabel, kFillColorLabel, kTransparentBox}) {
        setItemEnabled(item, hatch);
    }
    setItemEnabled(kFillColorButton, filled);
}

void FillStylePanel::setEnabled(bool on)
{
    mAllowed = on;
    enableItems();
}

void FillStylePanel::layerChanged(LayerID layer)
{
    TovelView* view = getView();
    if (view == nullptr) {
        return;
    }
    if (const auto spec = view->getLayerSpecConst(layer)) {
        mLayerColor = spec->getColor();
    }
    if (mColorSource == kLayersColor) {
        fillColor.reset();
        fillColor.mergeValue(byLayerColor(mLayerColor, true));
        if (isInitialised()) {
            paint();
        }
    }
}

void FillStylePanel::refreshSample()
{
    getOwner()->paintFillSample(kFillSample, static_cast<int32_t>(selectedPattern()), fillColor.getStoredValue().colour,
                                double(spacing.getStoredValue()) * kSixteenth, degreesOfInObjectPanels(angle.getStoredValue()),
                                getPage());
}

void FillStylePanel::paint()
{
    showFillColor();
    refreshSample();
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
        paint();
    } else if ((itemId == kSpacingEdit || itemId == kAngleEdit) && getControlNotification(command) == 0) {
        refreshSample();
    } else if (itemId == kFillColorButton) {
        rgbColor chosen = fillColor.getStoredValue().colour;
        if (chooseColor(owner, chosen, nullptr, false)) {
            fillColor.reset();
            fillColor.mergeValue(byLayerColor(chosen));
            mColorSource = kOwnColor;
            paint();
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
            fill.setAngle(degreesOfInObjectPanels(angle.getValue()));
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

void HandrailPanel::buildPage(wxWindow* pageWindow)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(pageWindow, wxID_STATIC, "Handrail Profile"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    row->Add(new wxTextCtrl(pageWindow, kNameItem, wxEmptyString, wxDefaultPosition,
                            pageWindow->FromDIP(wxSize(180, -1)), wxTE_READONLY),
             1, wxALIGN_CENTER_VERTICAL);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 0, wxEXPAND | wxALL, 10);
    column->Add(new wxButton(pageWindow, kProfileItem, "New Handrail Profile"), 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    pageWindow->SetSizer(column);
}

int HandrailPanel::initPage(int page)
{
    const int shown = MoldingPanel::initPage(page);
    enableControls(isPanelEnabled());
    return shown;
}

int HandrailPanel::onCommand(int32_t itemId, uint32_t command, wxWindow* control)
{
    // The button's click, not its focus changes.
    if (itemId == kProfileItem && (command >> 16) == kNotifyClicked) {
        newProfile();
        return 1;
    }
    return MoldingPanel::onCommand(itemId, command, control);
}

void HandrailPanel::enableControls(bool enabled)
{
    MoldingPanel::enableControls(enabled);
    for (const int32_t id : kOwnItems) {
        setItemEnabled(id, enabled);
    }
    showList();
}

void HandrailPanel::showList()
{
    const moldingObject* first = nullptr;
    for (const moldingObject* molding : getMoldings()) {
        if (molding != nullptr) {
            first = molding;
            break;
        }
    }
    std::string name;
    if (first != nullptr) {
        name = first->getProfileName();
        if (name.empty()) {
            name = first->getName();
        }
    }
    if (modalDialog* owner = getOwner()) {
        owner->setItemString(kNameItem, name, getPage());
    }
    const bool usable = first != nullptr && isPanelEnabled();
    setItemEnabled(kProfileItem, usable);
    setItemEnabled(kNameItem, usable);
}

void HandrailPanel::newProfile()
{
    moldingObject* molding = moldingAt(getSelectedIndex());
    if (molding == nullptr) {
        return;
    }
    // The old profile goes with the source.
    molding->setProfileSource(nullptr);
    molding->setIndex(moldingObject::kHandrail);
    if (modalDialog* owner = getOwner()) {
        owner->onMoldingChanged(molding);
    }
    refresh();
}

template class ObjectPanel<ArrowInterface>;
template class ObjectPanel<FillInterface>;
template class ObjectPanel<CADObject>;
template class ObjectPanel<lobject>;
template class ObjectPanel<labelInfo>;

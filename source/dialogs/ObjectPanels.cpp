#include "dialogs/ObjectPanels.h"

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "cad/ArrowInterface.h"
#include "cad/OutlineInterface.h"
#include "cad/polyLine.h"
#include "dialogs/FileChooser.h"
#include "dialogs/LineStyleSample.h"
#include "dialogs/attributesDlg.h"
#include "dialogwidgets/OwnerDrawnItems.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"
#include "model/CADObject.h"
#include "model/fillStyle.h"
#include "model/layerSpec.h"
#include "model/lobject.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"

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
    // No object kind carries a plan label yet; the page is kept without
    // objects, as it is for a selection without labels.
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

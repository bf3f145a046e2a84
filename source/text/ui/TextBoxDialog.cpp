// The dialog of rich text boxes, and the opening of it from a box.
#include "text/ui/TextBoxDialog.h"

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "dialogs/LinePanels.h"
#include "dialogwidgets/CheckBox.h"
#include "dialogwidgets/ColorButton.h"
#include "dialogwidgets/LayerComboBox.h"
#include "dialogwidgets/PropertyControlRadioSet.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "text/ui/TextCtrl.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "edit/edit.h"
#include "error/VixException.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "text/RichTextRenderer.h"
#include "text/TextBox.h"
#include "text/ui/RichEditWindow.h"
#include "text/ui/RichTextEditWidget.h"
#include "text/ui/RichTextToolbar.h"
#include "text/ui/RichTextUIController.h"
#include "text/ui/TextDialogRun.h"

namespace {

// The command that edits the plan's default rich text.
constexpr int32_t kRichTextDefaultsCommand = 20238;

// The line weight that stands for the layer's.
constexpr uint16_t kWeightByLayer = 65535;

// Where the last dialog closed with OK stood; empty before the first.
std::optional<wxRect>& rememberedRect()
{
    // A function-local static is built on first use and outlives the dialogs. Returning a
    // reference lets applyPage write the same rectangle that a later initDialog reads.
    static std::optional<wxRect> rect;
    return rect;
}

// A yes/no control that shows a value for every box and "No Change" where
// they differ: its value is written back only when it shows one.
template <class Control, class Apply>
void storeUnlessNoChange(Control* control, Apply apply)
{
    // A control that was never built is skipped like one showing "No Change". The value goes to
    // apply in the control's own type, so one helper serves check boxes, numbers, lists and
    // colours.
    if (control != nullptr && !control->isNoChange()) {
        apply(control->getValue());
    }
}

} // namespace

// Gathers the text boxes among the edited objects and skips objects of other kinds, so mBoxes may
// end up empty; initDialog then returns early. The pointers are borrowed from the plan's edit, not
// owned here.
TextBoxDialog::TextBoxDialog(edit& controller)
    : modalDialog(&controller.getView(), nullptr, kTemplate, kPropertySheet),
      mPlan(controller.getView().getBasePlanPtr())
{
    for (lobject* object : editedObjectsOf(controller)) {
        if (auto* box = dynamic_cast<TextBox*>(object)) {
            mBoxes.push_back(box);
        }
    }
    const Document* document = controller.getView().getDocument();
    const genPlanInfo* defaults = document != nullptr ? document->getGenInfo() : nullptr;
    // The defaults are recognised by identity: the single edited box must be the very object the
    // plan keeps as its default for the command. The size test comes first so that front() is
    // never called on an empty list.
    mEditsDefaults =
        mBoxes.size() == 1 && defaults != nullptr &&
        defaults->getDefaultObject(genPlanInfo::getDefaultKindForCommand(kRichTextDefaultsCommand)) == mBoxes.front();
}

TextBoxDialog::~TextBoxDialog()
{
    // The controller goes before the widget and toolbar it binds.
    mController.reset();
}

std::string TextBoxDialog::getPageTitle(int title) const
{
    if (title != 0) {
        return "Text";
    }
    return mEditsDefaults ? "Rich Text Defaults" : "Rich Text Specification";
}

// Builds from the bottom up: the controller takes the toolbar and widget as pointers, so both must
// exist first, and the key handler needs the widget's inner control, which ensureControl provides
// before control() is asked for it.
void TextBoxDialog::buildPage(int, wxWindow* pageWindow)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_textToolsToolbar = new RichTextToolbar(getViewPtr(), pageWindow, kToolbarItem);
    column->Add(m_textToolsToolbar, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
    mEditWidget = new RichTextEditWidget(pageWindow, kTextItem, wxDefaultPosition,
                                         pageWindow->ConvertDialogToPixels(wxSize(300, 120)));
    mEditWidget->ensureControl();
    column->Add(mEditWidget, 1, wxEXPAND | wxALL, 8);
    pageWindow->SetSizer(column);
    buildHiddenPanels(pageWindow);

    // Two or more boxes get the multi-select controller, whose format is an aggregate; one box
    // gets the single-select one. An empty list also lands on single-select, which does no harm as
    // initDialog loads nothing then.
    mController = createRichTextUIController(mBoxes.size() > 1 ? RichTextUIController::kMultiSelect
                                                                : RichTextUIController::kSingleSelect,
                                             mEditWidget, m_textToolsToolbar);
    // Enter: with "V8 Compatible Text Enter" on it is OK, otherwise a new
    // paragraph; Ctrl+Enter always breaks the line. Tab types a tab.
    RichEditWindow* text = mEditWidget->control();
    // The branches that return do so without Skip, so the control's own handling of the key does
    // not run as well. Ctrl+Enter is tested before the preference and therefore works under both
    // settings. The modifier test is an exact match: Ctrl+Shift+Enter is not taken as Ctrl+Enter.
    text->Bind(wxEVT_KEY_DOWN, [this, text](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
            if (event.GetModifiers() == wxMOD_CONTROL) {
                text->Newline();
                return;
            }
            if (getPrefMgr().getInt(kPrefV8CompatibleTextEnter) != 0) {
                if (wxWindow* ok = FindWindow(wxID_OK)) {
                    wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
                    press.SetEventObject(ok);
                    // The press is queued, not sent, so the dialog does not begin to close while
                    // the text control is still inside its key handler. The queue keeps a copy,
                    // which is why a local event will do.
                    ok->GetEventHandler()->AddPendingEvent(press);
                }
                return;
            }
        }
        mEditWidget->handleTabKey(event);
    });
}

// Builds the controls for the box's attributes other than its text, on two panels that are hidden
// at once. They still carry data: loadText merges the boxes' values into them and storeText writes
// back those that hold one value, so removing a control here means changing both of those methods
// too.
void TextBoxDialog::buildHiddenPanels(wxWindow* pageWindow)
{
    auto check = [](wxWindow* parent, wxSizer* sizer, int32_t id, const char* label) {
        auto* box = new CheckBox(parent, id, label, wxDefaultPosition, wxDefaultSize, wxCHK_3STATE);
        sizer->Add(box, 0, wxALL, 3);
        return box;
    };
    // Makes a labelled number field with a lower limit of low and no practical upper limit; kind
    // tells the field whether it holds a dimension or an angle.
    auto number = [](wxWindow* parent, wxSizer* sizer, const char* label, int kind, double low) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(parent, wxID_ANY, label, wxDefaultPosition, wxSize(60, -1)), 0,
                 wxALIGN_CENTER_VERTICAL);
        auto* field = new TextCtrl<double>(parent, wxID_ANY);
        field->setKind(kind);
        field->setRange(low, std::numeric_limits<double>::max());
        row->Add(field, 1);
        sizer->Add(row, 0, wxEXPAND | wxALL, 3);
        return field;
    };
    // Layer, border, fill and margins.
    m.propertiesPage = new wxPanel(pageWindow, wxID_ANY);
    auto* properties = new wxBoxSizer(wxVERTICAL);
    properties->SetMinSize(wxSize(400, -1));
    m.defaultLayer = check(m.propertiesPage, properties, wxID_ANY, "Default");
    m.layer = new LayerComboBox(m.propertiesPage, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                wxCB_READONLY);
    properties->Add(m.layer, 0, wxEXPAND | wxALL, 3);
    m.useLayerColor = check(m.propertiesPage, properties, wxID_ANY, "Layer Color Text");
    m.displayBorder = check(m.propertiesPage, properties, wxID_ANY, "Display Border");
    m.borderLayerColor = check(m.propertiesPage, properties, wxID_ANY, "Layer Color");
    m.borderColor = new ColorButton(m.propertiesPage, wxID_ANY);
    properties->Add(m.borderColor, 0, wxALL, 3);
    m.layerLineStyle = check(m.propertiesPage, properties, wxID_ANY, "Layer Line Style");
    m.lineStyle = new LineStyleComboBox(m.propertiesPage, wxID_ANY);
    properties->Add(m.lineStyle, 0, wxEXPAND | wxALL, 3);
    m.layerWeight = check(m.propertiesPage, properties, wxID_ANY, "Layer Weight");
    m.lineWeight = new TextCtrlInt(m.propertiesPage, wxID_ANY, "1", wxDefaultPosition, wxSize(40, -1));
    m.lineWeight->setKind(kCount);
    properties->Add(m.lineWeight, 0, wxALL, 3);
    m.displayFill = check(m.propertiesPage, properties, wxID_ANY, "Display Fill");
    m.fillColor = new ColorButton(m.propertiesPage, wxID_ANY);
    properties->Add(m.fillColor, 0, wxALL, 3);
    // Each radio group on a panel of its own, so that the group's hidden
    // "No Change" button joins it.
    auto radios = [](wxWindow* parent, wxSizer* sizer, std::array<const char*, 3> labels) {
        auto* group = new wxPanel(parent, wxID_ANY);
        auto* column = new wxBoxSizer(wxVERTICAL);
        std::array<wxRadioButton*, 3> made{};
        for (size_t k = 0; k < 3; ++k) {
            // wxRB_GROUP on the first button starts a new group and the two after it join, so
            // choosing one clears the others.
            made[k] = new wxRadioButton(group, wxID_ANY, labels[k], wxDefaultPosition, wxDefaultSize,
                                        k == 0 ? wxRB_GROUP : 0);
            column->Add(made[k], 0, wxALL, 3);
        }
        group->SetSizer(column);
        sizer->Add(group, 0, wxEXPAND);
        return made;
    };
    const auto fill = radios(m.propertiesPage, properties, {"Custom Color", "Background Color", "Layer Color"});
    m.customColor = fill[0];
    m.backgroundColor = fill[1];
    m.layerColor = fill[2];
    const char* marginLabels[4] = {"Left", "Right", "Top  ", "Bottom"};
    for (int k = 0; k < 4; ++k) {
        m.margins[k] = number(m.propertiesPage, properties, marginLabels[k], kDimension, 0.0);
    }
    m.propertiesPage->SetSizer(properties);
    m.propertiesPage->Hide();

    // Options, position, size and drawing group.
    m.optionsPage = new wxPanel(pageWindow, wxID_ANY);
    auto* options = new wxBoxSizer(wxVERTICAL);
    m.cadStyleFontSizing = check(m.optionsPage, options, wxID_ANY, "CAD Style Font Sizing");
    m.rotateWithPlan = check(m.optionsPage, options, wxID_ANY, "Rotate with Plan");
    m.addArrow = check(m.optionsPage, options, wxID_ANY, "Add an Arrow");
    // lowest() is the most negative double. numeric_limits<double>::min() would be the smallest
    // positive one and would shut out positions left of or below the origin.
    m.x = number(m.optionsPage, options, "X Position: ", kDimension, std::numeric_limits<double>::lowest());
    m.y = number(m.optionsPage, options, "Y Position:", kDimension, std::numeric_limits<double>::lowest());
    m.angle = number(m.optionsPage, options, "Angle:", kAngle, std::numeric_limits<double>::lowest());
    m.autoHeight = check(m.optionsPage, options, wxID_ANY, "Auto Height");
    m.autoWidth = check(m.optionsPage, options, wxID_ANY, "Auto Width");
    // epsilon, about 2.2e-16, as the lower limit keeps zero and negative sizes out while allowing
    // practically any positive one.
    m.height = number(m.optionsPage, options, "Height:", kDimension, std::numeric_limits<double>::epsilon());
    m.width = number(m.optionsPage, options, "Width:", kDimension, std::numeric_limits<double>::epsilon());
    const auto groups = radios(m.optionsPage, options, {"Back Group", "Default Group", "Front Group"});
    m.backGroup = groups[0];
    m.defaultGroup = groups[1];
    m.frontGroup = groups[2];
    m.optionsPage->SetSizer(options);
    m.optionsPage->Hide();

    // The numbers given here are the codes that loadText merges and storeText tests, so the three
    // places must agree. They do not follow the order on screen for the drawing group: "Back
    // Group" is the first button but has code 3, while "Default Group" has code 1.
    mFillKind = std::make_unique<PropertyControlRadioSet>();
    mFillKind->addButton(1, m.customColor);
    mFillKind->addButton(2, m.backgroundColor);
    mFillKind->addButton(3, m.layerColor);
    mDrawingGroup = std::make_unique<PropertyControlRadioSet>();
    mDrawingGroup->addButton(1, m.defaultGroup);
    mDrawingGroup->addButton(2, m.frontGroup);
    mDrawingGroup->addButton(3, m.backGroup);

    // Skip lets the check box finish its own handling, and CallAfter puts the work off until the
    // event is done, so the new state is what gets read. The handlers below that use CallAfter
    // follow the same pattern.
    m.useLayerColor->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        event.Skip();
        CallAfter([this] { applyLayerColorToText(); });
    });
    m.defaultLayer->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        event.Skip();
        CallAfter([this] {
            if (!m.defaultLayer->isNoChange() && m.defaultLayer->getValue()) {
                m.layer->setValue(long(TextBox::kTypeLayer));
            }
            applyLayerColorToText();
        });
    });
    // Choosing a layer must untick "Default", because storeText ignores the layer list while that
    // box is ticked and would put the text box on its type's layer instead.
    m.layer->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& event) {
        event.Skip();
        CallAfter([this] {
            m.defaultLayer->setValue(false);
            applyLayerColorToText();
        });
    });
    // A colour, style or weight of the box's own leaves its layer's.
    m.borderColor->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        m.borderLayerColor->setValue(false);
        event.Skip();
    });
    m.lineStyle->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& event) {
        m.layerLineStyle->setValue(false);
        event.Skip();
    });
    m.lineWeight->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        // wxEVT_TEXT also arrives when the program sets the field, as loading does. IsModified is
        // true only after typing, so loading a weight does not untick "Layer Weight".
        if (m.lineWeight->IsModified()) {
            m.layerWeight->setValue(false);
        }
        event.Skip();
    });
    // Picking a fill colour switches the kind to custom, code 1; otherwise storeText would keep
    // the background flag or the by-layer mark over the colour just picked.
    m.fillColor->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        mFillKind->setValue(1);
        event.Skip();
    });
    for (CheckBox* box : {m.displayBorder, m.displayFill}) {
        box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
            event.Skip();
            CallAfter([this] { updateEnabling(); });
        });
    }
    for (CheckBox* box : {m.autoHeight, m.autoWidth}) {
        box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
            event.Skip();
            CallAfter([this] { updateSizeEnabling(); });
        });
    }
}

// Runs once for each box. The first call sets the values and later ones merge into them, so a
// control keeps a value only where the boxes agree. What is read here must stay the inverse of
// what storeText writes.
void TextBoxDialog::loadText(const TextBox& box)
{
    // After the loop in initDialog this scale is the last box's, which is why initDialog sets the
    // first box's again.
    mEditWidget->getScaleInfo()->set(box.getEmbeddedText().getSourceTextInchPerLogicalInch());
    m.cadStyleFontSizing->mergeValue(box.isCadStyleFontSizing());
    m.autoHeight->mergeValue(box.isAutoHeight());
    m.autoWidth->mergeValue(box.isAutoWidth());
    m.displayBorder->mergeValue(box.isBorderDisplayed());
    m.displayFill->mergeValue(box.isFillDisplayed());
    LayerID typeLayer;
    box.getTypeLayerId(typeLayer);
    m.defaultLayer->mergeValue(box.getEffectiveLayerId() == typeLayer);
    // The box stores the opposite of what the check box says, so the value is negated here and
    // again in storeText.
    m.rotateWithPlan->mergeValue(!box.staysLevel());
    m.addArrow->mergeValue(box.getAddArrow());
    const Location2 origin = box.getAxis().getStart();
    m.x->mergeValue(origin.x);
    m.y->mergeValue(origin.y);
    // The axis runs along the box's height, so its length is the height and its direction is a
    // quarter turn behind the angle shown. An axis pointing straight down, at -pi/2, shows as
    // angle 0; storeText takes the quarter turn off again.
    m.angle->mergeValue(box.getAxis().getVector().getAngle() + std::numbers::pi / 2.0);
    m.height->mergeValue(box.getLength());
    m.width->mergeValue(box.getWidth());
    for (int k = 0; k < 4; ++k) {
        m.margins[k]->mergeValue(box.getMargin(k));
    }
    m.layer->mergeValue(long(box.getEffectiveLayerId().value()));
    m.useLayerColor->mergeValue(box.isLayerColorText());
    m.borderColor->mergeValue(box.getByLayerColor());
    m.borderLayerColor->mergeValue(box.isColorByLayer());
    m.layerLineStyle->mergeValue(box.getLineStyle() == -1);
    m.lineStyle->mergeValue(long(box.getLineStyle()));
    // storeText writes the layer's weight as int16_t(65535), which is -1. The cast to uint16_t
    // turns -1 back into 65535; without it a signed -1 would not compare equal to the constant.
    m.layerWeight->mergeValue(uint16_t(box.getLineWeight()) == kWeightByLayer);
    m.lineWeight->mergeValue(long(box.getLineWeight()));
    const fillStyle& fill = box.getFill();
    m.fillColor->mergeValue(fill.getStoredColor());
    // The by-layer mark wins over the background flag: a fill with both shows as 3, one with just
    // the flag as 2, and one with neither as 1.
    mFillKind->mergeValue(fill.getStoredColor().isByLayer() ? 3
                          : (fill.getFlags() & fillStyle::kBackgroundColor) != 0 ? 2
                                                                                  : 1);
    mDrawingGroup->mergeValue(box.getExclusiveMarkB() ? 2 : box.getExclusiveMarkA() ? 3 : 1);
}

// Writes the controls into one box, leaving alone what shows "No Change". The order matters:
// several attributes are written first as a plain value and then adjusted by a later step that
// reads or replaces it.
void TextBoxDialog::storeText(TextBox& box)
{
    if (mController) {
        mController->storeInto(box);
    }
    if (!m.fillColor->isNoChange()) {
        fillStyle fill = box.getFill();
        fill.setColor(m.fillColor->getValue());
        box.setFill(fill);
    }
    // Only the plain colour is taken here. The "Layer Color" step further down reads it back
    // through getColor, so it has to be stored before that.
    storeUnlessNoChange(m.borderColor, [&](const byLayerColor& colour) { box.setColor(colour.colour); });
    storeUnlessNoChange(m.displayBorder, [&](bool on) { box.setBorderDisplayed(on); });
    storeUnlessNoChange(m.displayFill, [&](bool on) { box.setFillDisplayed(on); });
    if (!m.defaultLayer->isNoChange() && m.defaultLayer->getValue()) {
        LayerID typeLayer;
        box.getTypeLayerId(typeLayer);
        box.assignLayerId(typeLayer);
    }
    storeUnlessNoChange(m.borderLayerColor, [&](bool byLayer) {
        if (byLayer) {
            // The layer's present colour is copied in along with the by-layer mark. If the layer
            // has no spec, the box's own colour is kept and just the mark is set.
            const std::shared_ptr<const layerSpec> spec = getViewPtr()->getLayerSpecConst(box.getEffectiveLayerId());
            box.setByLayerColor(byLayerColor(spec != nullptr ? spec->getColor() : box.getColor(), true));
        } else {
            box.setByLayerColor(byLayerColor(box.getColor(), false));
        }
    });
    storeUnlessNoChange(m.rotateWithPlan, [&](bool on) { box.setStaysLevel(!on); });
    // The axis is taken apart, changed piece by piece and put together once, so parts showing "No
    // Change" keep this box's own value. With two boxes at x 0 and 10 and a typed angle of pi/2,
    // both get direction (1, 0) but stay at 0 and 10.
    pvector axis = box.getAxis();
    Location2 origin = axis.getStart();
    storeUnlessNoChange(m.x, [&](double x) { origin.x = x; });
    storeUnlessNoChange(m.y, [&](double y) { origin.y = y; });
    Vector2 direction = axis.getVector();
    // The new direction carries over the present length, and the height step after it replaces
    // just that length. In the reverse order the angle would still keep the height, but both must
    // come before setAxis.
    storeUnlessNoChange(m.angle, [&](double angle) {
        const double radians = angle - std::numbers::pi / 2.0;
        direction = Vector2(std::cos(radians), std::sin(radians), direction.length);
    });
    storeUnlessNoChange(m.height, [&](double height) { direction.length = height; });
    box.setAxis(pvector(origin, direction));
    storeUnlessNoChange(m.width, [&](double width) { box.setWidth(width); });
    // A ticked "Default" has already put the box on its type's layer above, and the list must not
    // override that.
    if (!m.layer->isNoChange() && !(!m.defaultLayer->isNoChange() && m.defaultLayer->getValue())) {
        box.assignLayerId(LayerID(int32_t(m.layer->getValue())));
    }
    for (int k = 0; k < 4; ++k) {
        storeUnlessNoChange(m.margins[k], [&](double value) { box.setMargin(k, value); });
    }
    storeUnlessNoChange(m.lineWeight, [&](long weight) { box.setLineWeight(int16_t(weight)); });
    // Reads the fill again so as to build on the colour stored above. Kind 1 clears both the flag
    // and the by-layer mark, 2 sets the flag, and 3 sets the mark, so the two are never left on
    // together.
    if (!mFillKind->isNoChange()) {
        const long kind = mFillKind->getValue();
        fillStyle fill = box.getFill();
        fill.setFlags(kind == 2 ? uint8_t(fill.getFlags() | fillStyle::kBackgroundColor)
                                : uint8_t(fill.getFlags() & ~fillStyle::kBackgroundColor));
        byLayerColor colour = fill.getStoredColor();
        colour.setByLayer(kind == 3);
        fill.setColor(colour);
        box.setFill(fill);
    }
    // Both marks are written whichever group is chosen, so at most one stays set: 2 gives B, 3
    // gives A, and 1 clears both.
    if (!mDrawingGroup->isNoChange()) {
        const long group = mDrawingGroup->getValue();
        box.setExclusiveMarkB(group == 2);
        box.setExclusiveMarkA(group == 3);
    }
    storeUnlessNoChange(m.lineStyle, [&](long style) { box.setLineStyle(int16_t(style)); });
    // This comes after the style from the list, so a ticked "Layer Line Style" has the last word
    // with -1. The weight below works the same way.
    storeUnlessNoChange(m.layerLineStyle, [&](bool byLayer) {
        if (byLayer) {
            box.setLineStyle(-1);
        }
    });
    storeUnlessNoChange(m.layerWeight, [&](bool byLayer) {
        if (byLayer) {
            box.setLineWeight(int16_t(kWeightByLayer));
        }
    });
    storeUnlessNoChange(m.useLayerColor, [&](bool on) { box.setLayerColorText(on); });
    // A box leaves the dialog following its text.
    box.setAutoHeight(true);
    box.setAutoWidth(true);
    storeUnlessNoChange(m.cadStyleFontSizing, [&](bool on) { box.setCadStyleFontSizing(on); });
    if (m.addArrow->Get3StateValue() == wxCHK_CHECKED && mPlan != nullptr) {
        box.setAddArrow(true);
    }
}

// Shows the chosen layer's colour on the text in the widget, if "Layer Color Text" is ticked and
// the layer is known. With several boxes it does nothing, as the widget then holds a placeholder
// and not their words. A layer without a spec leaves the colour as it is.
void TextBoxDialog::applyLayerColorToText()
{
    if (m.useLayerColor == nullptr || m.layer == nullptr || mEditWidget == nullptr) {
        VIX_THROW(kVixNullPointer, "m_useLayerColorCheckBox && m_layerComboBox && m_editWidget");
    }
    if (m.useLayerColor->isNoChange() || !m.useLayerColor->getValue() || m.layer->isNoChange() ||
        mBoxes.size() != 1) {
        return;
    }
    const LayerID layer(int32_t(m.layer->getValue()));
    const std::shared_ptr<const layerSpec> spec = getViewPtr()->getLayerSpecConst(layer);
    if (spec != nullptr) {
        mEditWidget->setTextColour(spec->getColor());
    }
}

void TextBoxDialog::updateEnabling()
{
    // "No Change" counts as filled, because some of the boxes may have a fill; just a plain
    // unticked box disables the radio buttons.
    const bool fill = m.displayFill->Get3StateValue() != wxCHK_UNCHECKED;
    for (wxRadioButton* radio : {m.customColor, m.backgroundColor, m.layerColor}) {
        radio->Enable(fill);
    }
}

void TextBoxDialog::updateSizeEnabling()
{
    // A size is locked only when its automatic box is plainly ticked. If the boxes differ, the
    // field stays open.
    m.height->Enable(m.autoHeight->Get3StateValue() != wxCHK_CHECKED);
    m.width->Enable(m.autoWidth->Get3StateValue() != wxCHK_CHECKED);
}

// Fills the dialog in a fixed order: lists, attributes, scale, text, and then the toolbar, which
// shows the format and scale that the earlier steps have set up.
void TextBoxDialog::initDialog(long)
{
    if (mBoxes.empty() || !mController) {
        return;
    }
    const TextBox& first = *mBoxes.front();
    mController->setTexts(std::vector<const TextBox*>(mBoxes.begin(), mBoxes.end()));
    // A change of text colour made through the toolbar ends the use of the layer's colour;
    // storeText would otherwise write the option back as still on.
    mController->connectColorChanged([this] { m.useLayerColor->setValue(false); });
    // The lists need their entries before loadText merges a layer or line style into them.
    m.layer->fill(getViewPtr());
    m.lineStyle->setView(getViewPtr());
    m.lineStyle->fill();
    for (const TextBox* box : mBoxes) {
        loadText(*box);
    }
    // Sizes are edited as the plan shows them: the scale starts at the
    // box's own and follows any rescaling of the text for editing.
    mEditWidget->getScaleInfo()->set(first.getEmbeddedText().getSourceTextInchPerLogicalInch());
    mController->restoreZoom();
    if (mBoxes.size() == 1) {
        mController->loadRichText(first.getEmbeddedText().getSourceText());
        mController->normalizeTextSizes();
    } else {
        // The toolbar edits what the boxes share; their words stay theirs.
        mController->loadRichText(
            RichTextRenderer::withPlainText(first.getEmbeddedText().getSourceText(), "No Change"));
        mEditWidget->Enable(false);
    }
    m_textToolsToolbar->showRunInfo(mController->getRunInfo(), mController->getScaleInfo());
    updateEnabling();
    updateSizeEnabling();
    applyLayerColorToText();
    mEditWidget->layoutControl();
    // The rectangle of the last dialog closed with OK, never lower than the
    // smallest height.
    // The rectangle of the last dialog closed with OK, never lower than the
    // smallest height: set now and once more when shown, as the window's
    // first sizing may undo it.
    const auto place = [this] {
        if (wxWindow* frame = wxGetTopLevelParent(mEditWidget)) {
            // Before any dialog has closed with OK, the frame's present rectangle is used, so just
            // the minimum height can change it.
            wxRect rect = rememberedRect().value_or(frame->GetRect());
            rect.height = std::max(rect.height, kMinimumHeight);
            frame->SetSize(rect);
        }
    };
    place();
    CallAfter(place);
    // With several boxes the widget was disabled above and could not take the focus.
    if (mBoxes.size() == 1) {
        mEditWidget->SetFocus();
    }
}

void TextBoxDialog::applyPage(int)
{
    for (TextBox* box : mBoxes) {
        storeText(*box);
    }
    if (wxWindow* frame = wxGetTopLevelParent(mEditWidget)) {
        rememberedRect() = frame->GetRect();
    }
}

// Hands the boxes to the shared dialog runner with a callback that fits a box to its text. The
// static_cast in it relies on mBoxes holding nothing but text boxes, which the constructor's
// dynamic_cast ensures.
int TextBoxDialog::doModal()
{
    const int result =
        runTextDialog(*this, kTemplate, getPageTitle(0), std::vector<lobject*>(mBoxes.begin(), mBoxes.end()), mPlan,
                      [](lobject& object) { static_cast<TextBox&>(object).fitToText(); });
    // The settings are saved whatever the result was. The controller exists only once buildPage
    // has run, hence the test.
    if (mController) {
        mController->saveSettings();
    }
    return result;
}

// The boxes edited are those the controller reports as being edited, not necessarily this one. The
// dialog lives on the stack and is gone when the result is returned.
int32_t TextBox::openDialog(edit& controller)
{
    TextBoxDialog dialog(controller);
    return dialog.doModal();
}

#include "materials/ui/materialEditDialog.h"

#include <algorithm>
#include <cmath>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/DialogItemKinds.h"
#include "dialogs/FileChooser.h"
#include "dialogs/sliderEditControl.h"
#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "images/imageFiles.h"
#include "images/imageObj.h"
#include "materials/matDesc.h"
#include "shape/ManufacturerTable.h"
#include "shape/ui/MoldingPanel.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "view3d/openglPreview.h"

namespace {

constexpr int kMaterialEditDialogPageTitlesString = 2069;
constexpr int kTextureTitleString = 2910;
constexpr int kPictureFilterString = 2397;
constexpr size_t kMaxNameCharacters = 256;
// The texture size that stands for one that cannot be used, in plan lengths.
constexpr double kDefaultScale = 20.0;
constexpr int kGeneralPage = 0;

// The page every material edit dialog opens on: the one last shown.
int16_t gMaterialEditPage = 0;

std::shared_ptr<matDesc> planMaterial(TovelView* view, int16_t index)
{
    genPlanInfo* info = view != nullptr ? view->getGenInfo() : nullptr;
    return info != nullptr ? info->getDefaultMaterial(index) : nullptr;
}

// A dialog with a view shows the manufacturer page of a material that has a
// manufacturer: it is then a sheet of two pages.
bool showsManufacturer(TovelView* view, const std::shared_ptr<matDesc>& material)
{
    if (view == nullptr || material == nullptr) {
        return false;
    }
    return ManufacturerPanel(nullptr, {material.get()}).getManufacturerId() != ManufacturerRef::kNone;
}

int32_t kindFor(TovelView* view, const std::shared_ptr<matDesc>& material)
{
    return showsManufacturer(view, material) ? modalDialog::kPropertySheet : modalDialog::kDialogBox;
}

std::shared_ptr<matDesc> cloneOf(const std::shared_ptr<matDesc>& material)
{
    return material != nullptr ? std::shared_ptr<matDesc>(static_cast<matDesc*>(material->clone())) : nullptr;
}

// A scale in plan lengths as the field shows it, in length steps.
int32_t shownLength(double length)
{
    const auto shown = static_cast<int32_t>(std::lround(gLengthSubdivisions * length));
    return shown < 0 ? static_cast<int32_t>(kDefaultScale * gLengthSubdivisions) : shown;
}

int16_t clampAngle(int32_t degrees)
{
    return static_cast<int16_t>(std::clamp(degrees, -180, 180));
}

wxStaticBoxSizer* group(wxWindow* window, int32_t id, const char* label, int orientation)
{
    return new wxStaticBoxSizer(new wxStaticBox(window, id, label), orientation);
}

} // namespace

// --- Opening -------------------------------------------------------------------------

bool materialEditDialog::editPlanMaterial(TovelView* view, coreWindow* owner, int16_t index)
{
    if (view == nullptr) {
        return false;
    }
    genPlanInfo* info = view->getGenInfo();
    if (info == nullptr || info->getDefaultMatDesc(index) == nullptr) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation, kNoMaterialAtIndex);
        return false;
    }
    materialEditDialog dialog(view, owner, index, 40, 40);
    if (dialog.doModal() <= 0) {
        return false;
    }
    view->refresh();
    return true;
}

materialEditDialog::materialEditDialog(TovelView* view, coreWindow* owner, int16_t index, int32_t xOffset,
                                       int32_t yOffset)
    : modalDialog(view, owner, kTemplate, kindFor(view, planMaterial(view, index)), xOffset, yOffset),
      mIndex(index), mGenInfo(view != nullptr ? view->getGenInfo() : nullptr), saveMat(planMaterial(view, index)),
      currentMat(cloneOf(saveMat))
{
    if (saveMat == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "saveMat != NULL");
    }
    if (currentMat == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "currentMat != NULL");
    } else {
        currentMat->setVacant(false);
        // The plan shows the material being edited while the dialog is open.
        if (mGenInfo != nullptr) {
            mGenInfo->setDefaultMaterial(mIndex, currentMat);
        }
    }
    makeManufacturerPanel();
}

materialEditDialog::materialEditDialog(TovelView* view, coreWindow* owner, std::shared_ptr<matDesc> material,
                                       int32_t xOffset, int32_t yOffset)
    : modalDialog(view, owner, kTemplate, kindFor(view, material), xOffset, yOffset), saveMat(std::move(material)),
      currentMat(cloneOf(saveMat))
{
    if (saveMat == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "saveMat != NULL");
    }
    if (currentMat == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "currentMat != NULL");
    }
    makeManufacturerPanel();
}

materialEditDialog::~materialEditDialog()
{
    mTransparency.reset();
    mPreview.reset();
    mManufacturerPanel.reset();
}

void materialEditDialog::makeManufacturerPanel()
{
    if (showsManufacturer(getViewPtr(), currentMat)) {
        mManufacturerPanel = std::make_unique<ManufacturerPanel>(this, std::vector<lobject*>{currentMat.get()});
    }
    loadStringList(kMaterialEditDialogPageTitlesString, 6, ',', mPageTitles);
}

int materialEditDialog::doModal()
{
    const int result = modalDialog::doModal();
    if (result <= 0 && mIndex >= 0 && mGenInfo != nullptr && saveMat != nullptr) {
        // Anything but OK leaves the plan as it was.
        mGenInfo->setDefaultMaterial(mIndex, saveMat);
    }
    return result;
}

// --- Pages -----------------------------------------------------------------------------

int materialEditDialog::getPageCount() const
{
    return mManufacturerPanel != nullptr ? 2 : 1;
}

int materialEditDialog::getPageTemplateId(int page) const
{
    if (page == 1 && mManufacturerPanel != nullptr) {
        return mManufacturerPanel->getTemplateId();
    }
    return mManufacturerPanel != nullptr ? kTemplateWithManufacturer : kTemplate;
}

std::string materialEditDialog::getPageTitle(int page) const
{
    if (page == 2 && mManufacturerPanel != nullptr) {
        return mManufacturerPanel->getTitle();
    }
    const size_t index = page <= 0 ? 0 : 1;
    return index < mPageTitles.size() ? mPageTitles[index] : std::string();
}

int materialEditDialog::getStartPage() const
{
    return std::clamp<int>(gMaterialEditPage, 0, getPageCount() - 1);
}

void materialEditDialog::setCurrentPage(int page)
{
    modalDialog::setCurrentPage(page);
    mPage = static_cast<int16_t>(page);
    gMaterialEditPage = mPage;
}

void materialEditDialog::buildPage(int page, wxWindow* pageWindow)
{
    if (page == kGeneralPage) {
        // The items of the page are found on it while it is set up, whichever
        // page is in front.
        const int16_t front = getCurrentPage();
        modalDialog::setCurrentPage(kGeneralPage);
        buildGeneralPage(pageWindow);
        setUpGeneralPage();
        modalDialog::setCurrentPage(front);
    } else if (mManufacturerPanel != nullptr) {
        mManufacturerPanel->buildPage(pageWindow);
        mManufacturerPanel->initPage(page);
    }
}

void materialEditDialog::buildGeneralPage(wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* name = new wxBoxSizer(wxHORIZONTAL);
    name->Add(new wxStaticText(window, wxID_ANY, "Name:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    name->Add(new wxTextCtrl(window, kNameEdit, wxEmptyString, wxDefaultPosition, window->FromDIP(wxSize(240, -1))),
              1, wxEXPAND | wxALL, 4);
    column->Add(name, 0, wxEXPAND);

    auto* body = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* solid = group(window, kSolidGroup, "", wxHORIZONTAL);
    solid->Add(new wxRadioButton(window, kSolidRadio, "Solid Color", wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 1,
               wxALIGN_CENTER_VERTICAL | wxALL, 2);
    solid->Add(new wxButton(window, kColourButton, "Select..."), 0, wxALL, 2);
    left->Add(solid, 0, wxEXPAND | wxALL, 2);
    auto* texture = group(window, kTextureGroup, "", wxHORIZONTAL);
    texture->Add(new wxRadioButton(window, kTextureRadio, "Texture"), 1, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    texture->Add(new wxButton(window, kTextureButton, "Select..."), 0, wxALL, 2);
    left->Add(texture, 0, wxEXPAND | wxALL, 2);
    auto* blend = group(window, kBlendGroup, "", wxVERTICAL);
    blend->Add(new wxCheckBox(window, kBlendBox, "Blend Color And Texture"), 0, wxALL, 2);
    blend->Add(new wxButton(window, kBlendColourButton, "Select Color..."), 0, wxALL, 2);
    left->Add(blend, 0, wxEXPAND | wxALL, 2);
    auto* scale = group(window, kScaleGroup, "Scale", wxVERTICAL);
    auto* sizes = new wxFlexGridSizer(2, wxSize(4, 2));
    sizes->AddGrowableCol(1);
    sizes->Add(new wxStaticText(window, kWidthLabel, "x"), 0, wxALIGN_CENTER_VERTICAL);
    sizes->Add(new wxTextCtrl(window, kWidthEdit), 1, wxEXPAND);
    sizes->Add(new wxStaticText(window, kHeightLabel, "y"), 0, wxALIGN_CENTER_VERTICAL);
    sizes->Add(new wxTextCtrl(window, kHeightEdit), 1, wxEXPAND);
    scale->Add(sizes, 0, wxEXPAND | wxALL, 2);
    scale->Add(new wxCheckBox(window, kStretchBox, "Stretch to Fit"), 0, wxALL, 2);
    auto* angle = new wxBoxSizer(wxHORIZONTAL);
    angle->Add(new wxStaticText(window, kAngleLabel, "Rotate Angle:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    angle->Add(new wxTextCtrl(window, kAngleEdit, wxEmptyString, wxDefaultPosition, window->FromDIP(wxSize(60, -1))),
               0);
    scale->Add(angle, 0, wxALL, 2);
    left->Add(scale, 0, wxEXPAND | wxALL, 2);
    body->Add(left, 1, wxEXPAND);

    auto* right = new wxBoxSizer(wxVERTICAL);
    auto* place = new wxStaticText(window, kPreviewPlace, wxEmptyString, wxDefaultPosition,
                                   window->FromDIP(wxSize(180, 170)));
    place->SetMinSize(window->FromDIP(wxSize(180, 170)));
    right->Add(place, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 4);
    auto* presets = new wxBoxSizer(wxHORIZONTAL);
    // Each preset group ends in an unshown radio that is checked when the
    // material matches none of the group's presets: a shown radio group
    // always has one checked.
    auto* brightness = group(window, kBrightnessGroup, "Brightness", wxVERTICAL);
    brightness->Add(new wxRadioButton(window, kDarkRadio, "Dark", wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 0,
                    wxALL, 2);
    brightness->Add(new wxRadioButton(window, kMediumRadio, "Medium"), 0, wxALL, 2);
    brightness->Add(new wxRadioButton(window, kBrightRadio, "Bright"), 0, wxALL, 2);
    (new wxRadioButton(window, wxID_ANY, wxEmptyString))->Hide();
    presets->Add(brightness, 1, wxEXPAND | wxALL, 2);
    auto* shininess = group(window, kShininessGroup, "Shininess", wxVERTICAL);
    shininess->Add(new wxRadioButton(window, kDullRadio, "Dull", wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 0,
                   wxALL, 2);
    shininess->Add(new wxRadioButton(window, kNormalRadio, "Normal"), 0, wxALL, 2);
    shininess->Add(new wxRadioButton(window, kShinyRadio, "Shiny"), 0, wxALL, 2);
    (new wxRadioButton(window, wxID_ANY, wxEmptyString))->Hide();
    presets->Add(shininess, 1, wxEXPAND | wxALL, 2);
    right->Add(presets, 0, wxEXPAND);
    auto* transparency = group(window, kTransparencyGroup, "Transparency", wxHORIZONTAL);
    transparency->Add(new wxSlider(window, kTransparencyBar, 0, 0, 100, wxDefaultPosition,
                                   window->FromDIP(wxSize(mManufacturerPanel != nullptr ? 117 : 130, -1)),
                                   wxSL_HORIZONTAL | wxSL_AUTOTICKS),
                      1, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    transparency->Add(new wxTextCtrl(window, kTransparencyEdit, wxEmptyString, wxDefaultPosition,
                                     window->FromDIP(wxSize(mManufacturerPanel != nullptr ? 32 : 40, -1))),
                      0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    right->Add(transparency, 0, wxEXPAND | wxALL, 2);
    body->Add(right, 0, wxEXPAND);
    column->Add(body, 1, wxEXPAND);

    auto* copyright = new wxBoxSizer(wxHORIZONTAL);
    copyright->Add(new wxStaticText(window, kCopyrightLabel, "Copyright:"), 0, wxALL, 4);
    copyright->Add(new wxStaticText(window, kCopyrightText, wxEmptyString), 1, wxALL, 4);
    column->Add(copyright, 0, wxEXPAND);
    if (!isSheet()) {
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        buttons->AddStretchSpacer();
        buttons->Add(new wxButton(window, IDOK, "OK"), 0, wxALL, 4);
        buttons->Add(new wxButton(window, IDCANCEL, "Cancel"), 0, wxALL, 4);
        buttons->Add(new wxButton(window, kDialogHelpButtonId, "&Help"), 0, wxALL, 4);
        column->Add(buttons, 0, wxEXPAND);
    }
    window->SetSizer(column);

    // The whole text of a size or angle field is selected as it takes the focus.
    for (const int32_t id : {kWidthEdit, kHeightEdit, kAngleEdit}) {
        if (auto* field = dynamic_cast<wxTextCtrl*>(window->FindWindow(id))) {
            field->Bind(wxEVT_SET_FOCUS, [field](wxFocusEvent& event) {
                event.Skip();
                field->CallAfter([field] { field->SelectAll(); });
            });
        }
    }
}

void materialEditDialog::setUpGeneralPage()
{
    if (currentMat == nullptr) {
        return;
    }
    matDesc& material = *currentMat;
    setItemString(kNameEdit, material.getName(), kGeneralPage);
    // The copyright of the library item the material came from; the line
    // shows only for a text that is there.
    const std::string& copyright = material.getCopyright();
    setItemString(kCopyrightText, copyright, kGeneralPage);
    setItemVisible(kCopyrightText, !copyright.empty(), kGeneralPage);
    setItemVisible(kCopyrightLabel, !copyright.empty(), kGeneralPage);
    setButtonChecked(material.hasNoTexture() ? kSolidRadio : kTextureRadio, true, kGeneralPage);

    // The preset of each group that the material matches, else the group's
    // unshown radio.
    const auto checkPreset = [&](int32_t first, int preset) {
        if (preset >= 0 && preset < 3) {
            setButtonChecked(first + preset, true, kGeneralPage);
        } else if (wxWindow* last = getItemHandle(first + 2, kGeneralPage)) {
            if (auto* none = dynamic_cast<wxRadioButton*>(last->GetNextSibling())) {
                none->SetValue(true);
            }
        }
    };
    checkPreset(kDarkRadio, material.getBrightnessPreset());
    checkPreset(kDullRadio, material.getShininessPreset());

    mTransparency = std::make_unique<sliderEditControl>(
        this, kGeneralPage, kTransparencyBar, kTransparencyEdit, 0, 100, 10, 0, [this](sliderEditControl& slider) {
            const matDesc& m = *currentMat;
            currentMat->setLighting(m.getAmbient(), m.getDiffuse(), m.getSpecular(), m.getShininess(),
                                    m.getEmission(), static_cast<uint8_t>(slider.getValue()));
            refreshPreview();
        });
    mTransparency->setValue(material.getTransparency());
    mBlend.attach(this, kBlendBox);
    updateBlendControls();

    mPreview = std::make_unique<openglPreview>(getViewPtr(), this, kPreviewPlace, kPreviewWindow, kGeneralPage);
    mPreview->setMaterial(currentMat);
    updateTextureControls();
    showScale();
    enableScaleControls(!material.hasNoTexture());
    mSetUp = true;
    if (material.getManufacturerRefOrDefault().isLocked()) {
        disableEditing();
    }
}

void materialEditDialog::disableEditing()
{
    for (const int32_t id : {kNameEdit, kSolidRadio, kTextureRadio, kColourButton, kTextureButton, kBlendGroup,
                             kBlendBox, kBlendColourButton, kScaleGroup, kWidthLabel, kWidthEdit, kHeightLabel,
                             kHeightEdit, kStretchBox, kAngleLabel, kAngleEdit, kBrightnessGroup, kDarkRadio,
                             kMediumRadio, kBrightRadio, kShininessGroup, kDullRadio, kNormalRadio, kShinyRadio,
                             kTransparencyGroup}) {
        setItemEnabled(id, false, kGeneralPage);
    }
    mTransparency->setEnabled(false);
}

// --- Keeping the controls in step ------------------------------------------------------------

void materialEditDialog::updateTextureControls()
{
    const bool texture = isButtonChecked(kTextureRadio, kGeneralPage);
    setItemEnabled(kTextureButton, texture, kGeneralPage);
    setItemEnabled(kColourButton, !texture, kGeneralPage);
    enableScaleControls(texture);
    if (texture) {
        showScale();
    }
    setItemEnabled(kBlendGroup, texture, kGeneralPage);
    setItemEnabled(kBlendBox, texture, kGeneralPage);
    setItemEnabled(kBlendColourButton, texture && isItemChecked(kBlendBox, kGeneralPage), kGeneralPage);
}

void materialEditDialog::updateBlendControls()
{
    const bool texture = !currentMat->hasNoTexture();
    if (texture) {
        mBlend.setValue(currentMat->blendsColourAndTexture());
    }
    setItemEnabled(kBlendGroup, texture, kGeneralPage);
    setItemEnabled(kBlendBox, texture, kGeneralPage);
    setItemEnabled(kBlendColourButton, texture && isItemChecked(kBlendBox, kGeneralPage), kGeneralPage);
    refreshPreview();
}

void materialEditDialog::enableScaleControls(bool enabled)
{
    for (const int32_t id : {kStretchBox, kWidthLabel, kHeightLabel, kAngleEdit, kAngleLabel}) {
        setItemEnabled(id, enabled, kGeneralPage);
    }
    // A stretched texture keeps its sizes out of reach.
    const bool stretched = shownLength(currentMat->getTextureWidth()) == 0 &&
                           shownLength(currentMat->getTextureHeight()) == 0;
    setItemEnabled(kWidthEdit, enabled && !stretched, kGeneralPage);
    setItemEnabled(kHeightEdit, enabled && !stretched, kGeneralPage);
}

void materialEditDialog::showScale()
{
    const int32_t width = shownLength(currentMat->getTextureWidth());
    const int32_t height = shownLength(currentMat->getTextureHeight());
    setItemLength(kWidthEdit, width, false, false, kGeneralPage);
    setItemLength(kHeightEdit, height, false, false, kGeneralPage);
    setItemValue(kStretchBox, int32_t(width == 0 && height == 0 ? 1 : 0), kGeneralPage);
    setItemNumber(kAngleEdit, clampAngle(currentMat->getTextureRotation()), false, kGeneralPage);
}

void materialEditDialog::refreshPreview()
{
    if (mPreview != nullptr) {
        mPreview->setMaterial(currentMat);
    }
}

// --- Commands ----------------------------------------------------------------------------------

void materialEditDialog::commitName()
{
    std::string name = getItemText(kNameEdit, kGeneralPage);
    if (name.size() > kMaxNameCharacters) {
        name.resize(kMaxNameCharacters);
    }
    currentMat->setName(name);
}

void materialEditDialog::readScaleField(int32_t itemId)
{
    int16_t status = 1;
    const int32_t value = getItemLength(itemId, false, &status);
    if (status == -1) {
        return;
    }
    double length = value * gFineIncrement;
    if (length < 0) {
        length = kDefaultScale;
    }
    double width = currentMat->getTextureWidth();
    double height = currentMat->getTextureHeight();
    double& target = itemId == kWidthEdit ? width : height;
    if (target == length) {
        // The field shows the size kept, also when what was typed came to it.
        showScale();
        return;
    }
    target = length;
    currentMat->setTextureSize(width, height);
    showScale();
    refreshPreview();
}

void materialEditDialog::readAngleField()
{
    const int32_t read = getItemInteger(kAngleEdit);
    const int16_t angle = clampAngle(read);
    if (angle == currentMat->getTextureRotation()) {
        // A value outside the range shows as the angle kept.
        showScale();
        return;
    }
    currentMat->setTextureRotation(angle);
    showScale();
    refreshPreview();
}

void materialEditDialog::takeTextureColour()
{
    rgbColor average;
    if (getImageFileAverageColor(currentMat->getTexturePath(), average)) {
        currentMat->setColour(average);
    }
}

void materialEditDialog::chooseTexture()
{
    std::string path = currentMat->getRegisteredTexturePath();
    const fileString current(path);
    if (!chooseFile(this, kChooseFileOpen, path, path.empty() ? std::string() : current.getFolder(),
                    path.empty() ? std::string() : current.getFileName(), -1, loadResourceString(kTextureTitleString),
                    loadResourceString(kPictureFilterString))) {
        return;
    }
    currentMat->setTexture(path, false);
    takeTextureColour();
    int32_t width = 0;
    int32_t height = 0;
    if (getImagePhysicalSize(currentMat->getTexturePath(), width, height)) {
        currentMat->setTextureSize(width * gFineIncrement, height * gFineIncrement);
    }
    showScale();
    enableScaleControls(!currentMat->hasNoTexture());
    updateBlendControls();
}

void materialEditDialog::chooseColour()
{
    rgbColor colour = currentMat->getColour();
    if (chooseColor(this, colour, nullptr, false)) {
        currentMat->setColour(colour);
        refreshPreview();
    }
}

int materialEditDialog::onCommand(int32_t itemId, uint32_t value, wxWindow*, int page)
{
    if (page != kGeneralPage) {
        if (mManufacturerPanel != nullptr) {
            mManufacturerPanel->onCommand(itemId, value, nullptr);
        }
        return 1;
    }
    if (!mSetUp || currentMat == nullptr) {
        return 1;
    }
    const auto code = static_cast<uint16_t>(value >> 16);
    if (code == kNotifyKillFocus) {
        if (itemId == kNameEdit) {
            commitName();
        } else if (itemId == kWidthEdit || itemId == kHeightEdit) {
            readScaleField(itemId);
        } else if (itemId == kAngleEdit) {
            readAngleField();
        }
        return 1;
    }
    if (code != kNotifyClicked) {
        return 1;
    }
    switch (itemId) {
    case kColourButton:
    case kBlendColourButton:
        chooseColour();
        break;
    case kSolidRadio:
        updateTextureControls();
        if (!currentMat->hasNoTexture()) {
            mRememberedTexture = currentMat->getRegisteredTexturePath();
            currentMat->setTexture("", false);
        }
        updateBlendControls();
        break;
    case kTextureRadio:
        updateTextureControls();
        if (currentMat->hasNoTexture() && !mRememberedTexture.empty()) {
            currentMat->setTexture(mRememberedTexture, false);
            if (!currentMat->blendsColourAndTexture()) {
                takeTextureColour();
            }
        }
        updateBlendControls();
        break;
    case kTextureButton:
        chooseTexture();
        break;
    case kBlendBox:
        currentMat->setBlend(mBlend.getValue());
        updateBlendControls();
        break;
    case kStretchBox: {
        const double size = isItemChecked(kStretchBox, kGeneralPage) && !currentMat->hasNoTexture() ? 0.0
                                                                                                     : kDefaultScale;
        currentMat->setTextureSize(size, size);
        showScale();
        enableScaleControls(true);
        refreshPreview();
        break;
    }
    case kDarkRadio:
    case kMediumRadio:
    case kBrightRadio:
        currentMat->setBrightnessPreset(itemId - kDarkRadio);
        refreshPreview();
        break;
    case kDullRadio:
    case kNormalRadio:
    case kShinyRadio:
        currentMat->setShininessPreset(itemId - kDullRadio);
        refreshPreview();
        break;
    default:
        break;
    }
    return 1;
}

bool materialEditDialog::validateDialog(int page)
{
    if (page != kGeneralPage) {
        return mManufacturerPanel == nullptr || mManufacturerPanel->validate();
    }
    if (currentMat == nullptr) {
        return true;
    }
    commitName();
    if (currentMat->getName().empty()) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation, kEmptyName);
        setItemFocus(kNameEdit, kGeneralPage);
        return false;
    }
    return true;
}

void materialEditDialog::applyPage(int page)
{
    if (page != kGeneralPage) {
        if (mManufacturerPanel != nullptr) {
            mManufacturerPanel->apply();
        }
        return;
    }
    if (mIndex >= 0 && mGenInfo != nullptr) {
        mGenInfo->makeMaterialNamesUnique();
    }
}

void materialEditDialog::onClosing()
{
    if (mPreview != nullptr) {
        mPreview->release();
    }
}

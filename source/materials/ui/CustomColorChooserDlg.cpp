#include "materials/ui/CustomColorChooserDlg.h"

#include <algorithm>
#include <memory>

#include <wx/button.h>
#include <wx/cursor.h>
#include <wx/dcclient.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/stattext.h>

#include "app/applicationManager.h"
#include "dialogs/DialogItemKinds.h"
#include "error/MessagingSystem.h"
#include "foundation/ui/rgbColorWx.h"
#include "host/ColorDialogControls.h"
#include "library/LibMgr.h"
#include "materials/matDesc.h"
#include "shell/StringTable.h"

namespace {

constexpr int kCustomColorText = 2121;
constexpr int kMyMaterialsFolder = 2119;
constexpr int kEyedropperSize = 32;

CustomColorChooserDlg* gCurrentColorChooser = nullptr;

// The pointer while a pick runs: the eyedropper's own picture with its tip
// (the bottom left corner) as the hot spot; a cross when there is no picture.
wxCursor eyedropperCursor(const wxIcon& icon)
{
    if (!icon.IsOk()) {
        return wxCursor(wxCURSOR_CROSS);
    }
    wxBitmap bitmap;
    bitmap.CopyFromIcon(icon);
    wxImage image = bitmap.ConvertToImage();
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, 1);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, image.GetHeight() - 2);
    return wxCursor(image);
}

} // namespace

// --- The eyedropper -----------------------------------------------------------------

eyedropperControl::eyedropperControl(CustomColorChooserDlg* dialog, const wxPoint& position, const wxIcon& icon)
    : wxControl(dialog, CustomColorChooserDlg::kEyedropperId, position, wxSize(kEyedropperSize, kEyedropperSize),
                wxBORDER_SUNKEN),
      mDialog(dialog), mIcon(icon)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &eyedropperControl::onPaint, this);
    Bind(wxEVT_LEFT_DOWN, &eyedropperControl::onLeftDown, this);
    // A press soon after the last one is a press all the same.
    Bind(wxEVT_LEFT_DCLICK, &eyedropperControl::onLeftDown, this);
}

void eyedropperControl::onPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxColour background = mDialog->GetBackgroundColour();
    dc.SetBrush(wxBrush(background));
    dc.SetPen(wxPen(background));
    dc.DrawRectangle(wxPoint(0, 0), GetClientSize());
    if (mIcon.IsOk()) {
        dc.DrawIcon(mIcon, 0, 0);
    }
}

void eyedropperControl::onLeftDown(wxMouseEvent&)
{
    mDialog->startPick();
}

// --- The dialog ---------------------------------------------------------------------

CustomColorChooserDlg::CustomColorChooserDlg(TovelView* view, coreWindow* owner, colorChooserRecord& record,
                                             bool createMaterial)
    : modalDialog(view, owner, kResourceId, kDialogBox), mRecord(record), mCreateMaterial(createMaterial),
      mSystem(std::make_unique<host::ColorDialogControls>())
{
    gCurrentColorChooser = this;
}

CustomColorChooserDlg::~CustomColorChooserDlg()
{
    if (HasCapture()) {
        ReleaseMouse();
    }
    if (mEyedropper != nullptr) {
        mEyedropper->Destroy();
        mEyedropper = nullptr;
    }
    if (gCurrentColorChooser == this) {
        gCurrentColorChooser = nullptr;
    }
}

CustomColorChooserDlg* CustomColorChooserDlg::getCurrent()
{
    return gCurrentColorChooser;
}

int CustomColorChooserDlg::run()
{
    mRecord.flags |= colorChooserRecord::kEnableHook | colorChooserRecord::kEnableTemplate;
    mRecord.templateId = kResourceId;
    return doModal() == 1 ? 1 : 0;
}

int CustomColorChooserDlg::hookProcedure(HookMessage message, int32_t itemId, uint16_t code)
{
    CustomColorChooserDlg* dialog = getCurrent();
    if (dialog == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "ccd != NULL");
        return 0;
    }
    switch (message) {
    case kHookInitDialog:
        dialog->setUp();
        return 1;
    case kHookCommand:
        return dialog->handleCommand(itemId, code);
    case kHookMouseMove:
        dialog->trackPick(wxGetMousePosition());
        return 0;
    case kHookLeftButtonUp:
        dialog->endPick();
        return 0;
    default:
        return 0;
    }
}

std::string CustomColorChooserDlg::customColorName(int red, int green, int blue)
{
    return loadResourceString(kCustomColorText) + " (R:" + std::to_string(red) + " G:" + std::to_string(green) +
           " B:" + std::to_string(blue) + ")";
}

void CustomColorChooserDlg::buildPage(int, wxWindow* window)
{
    mSystem->build(window, (mRecord.flags & colorChooserRecord::kShowHelp) != 0);
    auto* hint = new wxStaticText(
        window, wxID_ANY, "Drag the eyedropper to any location on the screen, then release to select the color.",
        window->ConvertDialogToPixels(wxPoint(297, 86)), window->ConvertDialogToPixels(wxSize(70, 34)));
    hint->Wrap(window->ConvertDialogToPixels(wxSize(70, 0)).x);
    auto* create = new wxButton(window, kCreateMaterialId, "Create Material",
                                window->ConvertDialogToPixels(wxPoint(302, 126)),
                                window->ConvertDialogToPixels(wxSize(60, 14)));
    create->Hide();
    window->SetClientSize(window->ConvertDialogToPixels(wxSize(376, 184)));

    // The mouse reaches the dialog while a pick holds the capture.
    Bind(wxEVT_MOTION, [](wxMouseEvent& event) {
        event.Skip();
        hookProcedure(kHookMouseMove, 0);
    });
    Bind(wxEVT_LEFT_UP, [](wxMouseEvent& event) {
        event.Skip();
        hookProcedure(kHookLeftButtonUp, 0);
    });
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        mPickState = kPickIdle;
        if (mEyedropper != nullptr) {
            mEyedropper->Show();
        }
        SetCursor(wxNullCursor);
    });
}

void CustomColorChooserDlg::initDialog(long)
{
    // The system dialog takes its start from the record, then the hook sets
    // up the program's part.
    CustomColours none{};
    const CustomColours& custom = mRecord.customColors != nullptr ? *mRecord.customColors : none;
    std::array<wxColour, host::ColorDialogControls::kCustomCount> colours;
    for (size_t i = 0; i < colours.size(); ++i) {
        colours[i] = toWxColour(custom[i]);
    }
    const bool fullOpen = (mRecord.flags & colorChooserRecord::kFullOpen) != 0;
    mSystem->start((mRecord.flags & colorChooserRecord::kRgbInit) != 0 ? toWxColour(mRecord.color) : *wxBLACK,
                   colours, fullOpen);
    if ((mRecord.flags & colorChooserRecord::kPreventFullOpen) != 0 || fullOpen) {
        disableItem(host::kColorDefineId);
    }
    if ((mRecord.flags & colorChooserRecord::kEnableHook) != 0) {
        hookProcedure(kHookInitDialog, 0);
    }
}

void CustomColorChooserDlg::setUp()
{
    const wxIcon icon = applicationManager::loadIcon("IDI_CHOOSECOLOR");
    if (mEyedropper == nullptr) {
        mEyedropper = new eyedropperControl(this, ConvertDialogToPixels(wxPoint(320, 45)), icon);
    }
    SetCursor(wxNullCursor);
    setItemVisible(kCreateMaterialId, mCreateMaterial);
}

void CustomColorChooserDlg::applyPage(int)
{
    mRecord.color = rgbColor(mSystem->getColour());
    if (mRecord.customColors != nullptr) {
        const auto& custom = mSystem->getCustomColours();
        for (size_t i = 0; i < custom.size(); ++i) {
            (*mRecord.customColors)[i] = rgbColor(custom[i]);
        }
    }
}

int CustomColorChooserDlg::onCommand(int32_t itemId, uint32_t value, wxWindow*, int)
{
    return hookProcedure(kHookCommand, itemId, static_cast<uint16_t>(value >> 16));
}

int CustomColorChooserDlg::handleCommand(int32_t itemId, uint16_t code)
{
    if (code != kNotifyClicked) {
        return 0;
    }
    if (itemId == kCreateMaterialId) {
        createMaterial();
    } else if (itemId == host::kColorHelpId) {
        onHelp(0);
    }
    // The system dialog goes on with the command as usual.
    return 0;
}

void CustomColorChooserDlg::startPick()
{
    mPickState = kEyedropperId;
    CaptureMouse();
    const wxIcon icon = applicationManager::loadIcon("IDI_CHOOSECOLOR");
    SetCursor(eyedropperCursor(icon));
    // Only the pointer is dragged.
    if (mEyedropper != nullptr) {
        mEyedropper->Hide();
    }
}

void CustomColorChooserDlg::trackPick(const wxPoint& onScreen)
{
    if (mPickState != kEyedropperId || !HasCapture()) {
        return;
    }
    wxColour colour;
    {
        wxScreenDC screen;
        if (!screen.GetPixel(onScreen.x, onScreen.y, &colour) || !colour.IsOk()) {
            return;
        }
    }
    setItemNumber(host::kColorRedId, colour.Red(), false);
    setItemNumber(host::kColorGreenId, colour.Green(), false);
    setItemNumber(host::kColorBlueId, colour.Blue(), false);
}

void CustomColorChooserDlg::endPick()
{
    if (mPickState == kPickIdle) {
        return;
    }
    mPickState = kPickIdle;
    if (mEyedropper != nullptr) {
        mEyedropper->Show();
    }
    SetCursor(wxNullCursor);
    if (HasCapture()) {
        ReleaseMouse();
    }
}

void CustomColorChooserDlg::createMaterial()
{
    const int red = std::clamp(getItemInteger(host::kColorRedId), 0, 255);
    const int green = std::clamp(getItemInteger(host::kColorGreenId), 0, 255);
    const int blue = std::clamp(getItemInteger(host::kColorBlueId), 0, 255);
    const std::string name = customColorName(red, green, blue);
    auto material = std::make_shared<matDesc>();
    material->setDescription(name);
    material->setColour(rgbColor(static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue)));
    auto element = std::make_shared<libObjectElement>(material, true);
    element->setName(name);
    LibMgr::getInstance().addToUserFolder(element, loadResourceString(kMyMaterialsFolder));
}

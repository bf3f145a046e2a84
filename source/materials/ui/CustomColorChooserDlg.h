#pragma once
// The program's colour dialog: the system's colour dialog on the program's
// own layout "Color Chooser", with an eyedropper that picks the colour of any
// pixel on the screen and, when asked for, "Create Material", which stores
// the chosen colour as a new material of the user's library.
#include <cstdint>
#include <memory>
#include <string>

#include <wx/control.h>
#include <wx/icon.h>

#include "dialogs/FileChooser.h"
#include "dialogs/modalDialog.h"
#include "foundation/rgbColor.h"

namespace host {
class ColorDialogControls;
}

// The colour request of the system dialog: filled by the caller, and after
// OK holding the chosen colour and the custom colours as the user left them.
struct colorChooserRecord {
    static constexpr uint32_t kRgbInit = 0x01;
    static constexpr uint32_t kFullOpen = 0x02;
    static constexpr uint32_t kPreventFullOpen = 0x04;
    static constexpr uint32_t kShowHelp = 0x08;
    static constexpr uint32_t kEnableHook = 0x10;
    static constexpr uint32_t kEnableTemplate = 0x20;

    wxWindow* owner = nullptr;
    rgbColor color;
    CustomColours* customColors = nullptr;
    uint32_t flags = 0;
    // The layout the dialog is shown with (with kEnableTemplate).
    int32_t templateId = 0;
};

class CustomColorChooserDlg;

// The eyedropper: a small box with its icon; pressing the left button on it
// starts a pick of the dialog.
class eyedropperControl : public wxControl {
public:
    eyedropperControl(CustomColorChooserDlg* dialog, const wxPoint& position, const wxIcon& icon);

private:
    void onPaint(wxPaintEvent& event);
    void onLeftDown(wxMouseEvent& event);

    CustomColorChooserDlg* mDialog;
    wxIcon mIcon;
};

class CustomColorChooserDlg : public modalDialog {
public:
    static constexpr int16_t kResourceId = 15025;
    static constexpr int32_t kEyedropperId = 10000;
    static constexpr int32_t kCreateMaterialId = 732;
    static constexpr int32_t kPickIdle = -1;
    static constexpr int kEyedropperCursor = 40;

    // The messages the hook procedure hears of the system dialog.
    enum HookMessage { kHookInitDialog, kHookCommand, kHookMouseMove, kHookLeftButtonUp, kHookOther };

    CustomColorChooserDlg(TovelView* view, coreWindow* owner, colorChooserRecord& record, bool createMaterial);
    ~CustomColorChooserDlg() override;
    CustomColorChooserDlg(const CustomColorChooserDlg&) = delete;
    CustomColorChooserDlg& operator=(const CustomColorChooserDlg&) = delete;

    // Runs the system dialog on this layout: non-zero after OK, the record
    // then holding the chosen colour and the custom colours.
    int run();

    // The colour dialog that is up (one at a time), null when none.
    static CustomColorChooserDlg* getCurrent();
    // The hook of the system dialog: hands the message to the current colour
    // dialog (a failed check when there is none) and answers whether it was
    // handled (1 only for the initialisation). Commands carry the item id and
    // the notification code.
    static int hookProcedure(HookMessage message, int32_t itemId, uint16_t code = 0);

    // The name of a material made from a colour:
    // "Custom Color (R:255 G:128 B:0)".
    static std::string customColorName(int red, int green, int blue);

    int32_t getPickState() const { return mPickState; }
    wxWindow* getEyedropper() const { return mEyedropper; }
    bool showsCreateMaterial() const { return mCreateMaterial; }
    // The left button went down on the eyedropper.
    void startPick();

    std::string getPageTitle(int /*page*/) const override { return "Color Chooser"; }
    bool ownerlessOK() const override { return true; }
    void buildPage(int page, wxWindow* pageWindow) override;
    void initDialog(long param) override;
    void applyPage(int page) override;
    int onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page) override;

private:
    void setUp();
    int handleCommand(int32_t itemId, uint16_t code);
    void trackPick(const wxPoint& onScreen);
    void endPick();
    void createMaterial();

    colorChooserRecord& mRecord;
    int32_t mPickState = kPickIdle;
    eyedropperControl* mEyedropper = nullptr;
    bool mCreateMaterial = false;
    std::unique_ptr<host::ColorDialogControls> mSystem;
};

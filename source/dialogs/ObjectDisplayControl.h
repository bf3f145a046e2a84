#pragma once
// The live preview of an object dialog: a window placed to the right of the
// sheet's page with the preview surface and, below it, a caption and an
// "Interior"/"Exterior" choice. The dialog draws the preview itself; the
// surface asks it to when it paints, and passes clicks and the choice back.
#include <cstdint>
#include <memory>
#include <string>

#include <wx/panel.h>
#include <wx/window.h>

class coreWindow;
class coreWindowDeprecated;
class modalDialog;
class wxCheckBox;
class wxCommandEvent;
class wxRadioButton;
class wxShowEvent;
class wxStaticText;

class ObjectDisplayControl;

// The surface the preview is drawn on.
class ObjectDisplayPanel : public wxPanel {
public:
    ObjectDisplayPanel(ObjectDisplayControl* control, int32_t id);

    ObjectDisplayControl* getControl() const { return mControl; }

private:
    void onPaint(wxPaintEvent& event);
    void onLeftDown(wxMouseEvent& event);

    ObjectDisplayControl* mControl;
};

class ObjectDisplayControl : public wxWindow {
public:
    // Display flags: which of the controls below the surface are made.
    static constexpr uint32_t kCaption = 0x1;
    static constexpr uint32_t kShowColor = 0x2;
    static constexpr uint32_t kInteriorExterior = 0x4;

    ObjectDisplayControl(modalDialog* dialog, uint32_t flags);
    ~ObjectDisplayControl() override;

    // Places the control beside the page and widens the sheet for it, once.
    void layOut(int page);
    bool isLaidOut() const { return mLaidOut; }

    modalDialog* getDialog() const { return mDialog; }
    uint32_t getFlags() const { return mFlags; }
    // The surface's window as a window of the program, made on first
    // request, with pixels of the surface's present size that previews draw
    // into.
    coreWindow* getDisplayWindow();
    // Sizes the display window's pixels to the surface.
    void fitPixelsToSurface();
    // Shows the display window's pixels again; nothing while the surface
    // paints, which shows them itself.
    void refreshSurface();
    bool isPainting() const { return mPainting; }
    void setPainting(bool on) { mPainting = on; }
    ObjectDisplayPanel* getSurface() const { return mSurface; }
    wxRadioButton* getExteriorButton() const { return mExterior; }
    wxRadioButton* getInteriorButton() const { return mInterior; }
    wxStaticText* getCaption() const { return mCaption; }
    wxCheckBox* getShowColorBox() const { return mShowColor; }
    // Checks the outside or inside button; the choice holds through the
    // control's first layout.
    void setSide(bool exterior);

private:
    void onSideChosen(wxCommandEvent& event);
    void onShowColor(wxCommandEvent& event);
    void onPaint(wxPaintEvent& event);
    void onDialogShown(wxShowEvent& event);

    modalDialog* mDialog;
    bool mLaidOut = false;
    // Waiting for the sheet to show, to lay out beside this page.
    bool mWaitingForShow = false;
    int mWaitingPage = 0;
    uint32_t mFlags;
    std::unique_ptr<coreWindowDeprecated> mDisplayWindow;
    wxSize mPixelSize;
    bool mPainting = false;
    bool mExteriorSide = true;
    wxRadioButton* mExterior = nullptr;
    wxRadioButton* mInterior = nullptr;
    wxStaticText* mCaption = nullptr;
    wxCheckBox* mShowColor = nullptr;
    ObjectDisplayPanel* mSurface = nullptr;
};

// The part of a dialog that owns its preview.
class ObjectDisplayInterface {
public:
    ObjectDisplayInterface() = default;
    ObjectDisplayInterface(const ObjectDisplayInterface&) = delete;
    ObjectDisplayInterface& operator=(const ObjectDisplayInterface&) = delete;

    // Makes the preview beside the page when there is none yet; later calls
    // (other pages coming to the front) leave it where it is.
    void createDisplay(modalDialog* dialog, int page);
    coreWindow* getDisplayWindow();
    // Whether the preview shows colours: true without the "Show Color" box.
    bool isColorShown() const;
    void setCaption(const std::string& text);
    void setExterior(bool exterior);
    // Shows what was drawn into the display window.
    void refreshDisplay();

    uint32_t getDisplayFlags() const { return mDisplayFlags; }
    // Which controls go below the surface; before the preview is made.
    void setDisplayFlags(uint32_t flags) { mDisplayFlags = flags; }
    ObjectDisplayControl* getControl() const { return mControl; }

private:
    uint32_t mDisplayFlags = ObjectDisplayControl::kCaption | ObjectDisplayControl::kShowColor |
                             ObjectDisplayControl::kInteriorExterior;
    // A child window of the dialog, destroyed with it.
    ObjectDisplayControl* mControl = nullptr;
};

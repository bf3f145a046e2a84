// What a dialog's own page receives besides its controls' notices: its
// drawing shows on screen under the controls and keeps to what it drew, a
// paint while a command runs draws nothing of the dialog's, its timers reach
// it, and the left button on the page (not on a control) reaches it with the
// point of the page.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "DialogDriving.h"
#include "common/TestSupport.h"
#include "dialogs/DialogItemKinds.h"
#include "dialogs/modalDialog.h"
#include "draw/drawingContext.h"
#include "host/DrawDevice.h"

using dialog_driving::settle;

namespace {

constexpr int32_t kButtonId = 401;
constexpr int kSwatchLeft = 20;
constexpr int kSwatchTop = 20;
constexpr int kSwatchRight = 60;
constexpr int kSwatchBottom = 44;

class PaintingDialog : public modalDialog {
public:
    PaintingDialog() : modalDialog(nullptr, nullptr, 2201, kModelessDialog) {}

    int paints = 0;
    int timers = 0;
    std::vector<wxPoint> downs;
    std::vector<wxPoint> ups;
    // What a command of the button does: repaint the dialog at once.
    bool repaintDuringCommand = false;
    int paintsDuringCommand = -1;

    std::string getPageTitle(int) const override { return "Painting"; }
    bool ownerlessOK() const override { return true; }
    void buildPage(int, wxWindow* window) override
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->AddSpacer(80);
        column->Add(new wxButton(window, kButtonId, "Repaint"), 0, wxALL, 8);
        window->SetSizer(column);
        window->SetMinSize(wxSize(260, 160));
    }
    void onPaint(drawingContext& context, int) override
    {
        ++paints;
        host::Device* device = context.getHDC();
        ASSERT_NE(device, nullptr);
        host::Brush* red = host::createSolidBrush(host::makeDeviceColor(220, 20, 20));
        device->fillRect(host::DevRect{kSwatchLeft, kSwatchTop, kSwatchRight, kSwatchBottom}, *red);
        host::deleteObject(red);
    }
    void onTimer(int) override { ++timers; }
    void onLeftButtonDown(int32_t x, int32_t y, int) override { downs.emplace_back(x, y); }
    void onLeftButtonUp(int32_t x, int32_t y, int) override { ups.emplace_back(x, y); }
    int onCommand(int32_t itemId, uint32_t value, wxWindow*, int) override
    {
        if (itemId == kButtonId && static_cast<uint16_t>(value >> 16) == kNotifyClicked && repaintDuringCommand) {
            const int before = paints;
            Refresh();
            Update();
            testing_support::pumpEventsUntil([] { return false; }, 150);
            paintsDuringCommand = paints - before;
        }
        return 1;
    }
};

wxImage screenOfInDialogPageEvents(wxWindow& window)
{
    const wxSize size = window.GetClientSize();
    wxBitmap copy(size);
    {
        wxMemoryDC memory(copy);
        wxClientDC screen(&window);
        memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    return copy.ConvertToImage();
}

bool isRed(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) > 190 && image.GetGreen(x, y) < 60 && image.GetBlue(x, y) < 60;
}

std::unique_ptr<PaintingDialog> showPainting()
{
    testing_support::ensureGui();
    auto dialog = std::make_unique<PaintingDialog>();
    dialog->doModal();
    dialog->Raise();
    testing_support::pumpEventsUntil([&] { return dialog->IsActive() && dialog->paints > 0; }, 3000);
    settle(100);
    return dialog;
}

} // namespace

TEST(DialogPageEvents, WhatThePageDrawsShowsOnScreenAndTheRestIsLeftAlone)
{
    auto dialog = showPainting();
    ASSERT_GT(dialog->paints, 0);
    const wxImage shown = screenOfInDialogPageEvents(*dialog);
    struct Case {
        int x, y;
        bool red;
    };
    for (const Case& c : {Case{kSwatchLeft, kSwatchTop, true}, Case{kSwatchRight - 1, kSwatchBottom - 1, true},
                          Case{40, 30, true}, Case{kSwatchLeft - 1, 30, false}, Case{kSwatchRight, 30, false},
                          Case{40, kSwatchBottom, false}, Case{5, 5, false}}) {
        EXPECT_EQ(isRed(shown, c.x, c.y), c.red) << c.x << "," << c.y;
    }
    // Outside the swatch the page shows its own background.
    const wxColour face = dialog->GetBackgroundColour();
    EXPECT_NEAR(shown.GetRed(5, 5), face.Red(), 8);
    EXPECT_NEAR(shown.GetGreen(kSwatchRight + 6, 60), face.Green(), 8);
}

TEST(DialogPageEvents, APaintWhileACommandRunsDrawsNothingOfTheDialogs)
{
    auto dialog = showPainting();
    dialog->repaintDuringCommand = true;
    wxUIActionSimulator user;
    dialog_driving::clickOn(user, dialog->FindWindow(kButtonId));
    testing_support::pumpEventsUntil([&] { return dialog->paintsDuringCommand >= 0; }, 2000);
    EXPECT_EQ(dialog->paintsDuringCommand, 0);
    // Afterwards the page paints again.
    const int before = dialog->paints;
    dialog->Refresh();
    testing_support::pumpEventsUntil([&] { return dialog->paints > before; }, 2000);
    EXPECT_GT(dialog->paints, before);
    testing_support::parkPointer();
}

TEST(DialogPageEvents, TimersAndClicksOnThePageReachTheDialog)
{
    auto dialog = showPainting();
    wxTimer timer(dialog.get(), 77);
    timer.Start(20);
    testing_support::pumpEventsUntil([&] { return dialog->timers >= 3; }, 3000);
    timer.Stop();
    EXPECT_GE(dialog->timers, 3);

    wxUIActionSimulator user;
    user.MouseMove(dialog->ClientToScreen(wxPoint(75, 12)));
    settle(60);
    user.MouseClick();
    settle(150);
    ASSERT_EQ(dialog->downs.size(), 1u);
    ASSERT_EQ(dialog->ups.size(), 1u);
    EXPECT_EQ(dialog->downs[0], wxPoint(75, 12));
    EXPECT_EQ(dialog->ups[0], wxPoint(75, 12));
    // A click on a control is the control's.
    dialog_driving::clickOn(user, dialog->FindWindow(kButtonId));
    EXPECT_EQ(dialog->downs.size(), 1u);
    testing_support::parkPointer();
}

#include "dialogs/progressDlg.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include "dialogs/ElapsedTimeProgressDlg.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "host/TickCount.h"
#include "shell/StringTable.h"

namespace {

constexpr int kElapsedTimeString = 10106;

// At most one progress dialog is on screen; the others only count and pump.
progressDlg* gShownProgress = nullptr;

bool toolkitRunning()
{
    return wxTheApp != nullptr && wxTheApp->IsGUI() && wxThread::IsMain();
}

int32_t percentInRange(int32_t percent)
{
    return std::clamp(percent, int32_t{0}, int32_t{100});
}

// The window-free layers make their progress displays through the shell's
// interface. A dialog is made only while the toolkit runs and a top-level
// window is open to stand over: without one (a test, a picture made off
// screen) the work goes on as with nothing shown.
bool canShowModelProgress()
{
    return toolkitRunning() && wxTheApp->GetTopWindow() != nullptr;
}

std::unique_ptr<ProgressShow> makeElapsedTimeProgress(int16_t stringId, double total, int32_t delayMs)
{
    if (!canShowModelProgress()) {
        return nullptr;
    }
    return std::make_unique<ElapsedTimeProgressDlg>(nullptr, stringId, 0, total, delayMs);
}

const bool gElapsedTimeProgressInstalled = (setProgressShowMaker(&makeElapsedTimeProgress), true);

// The builds in stages the model runs (the terrain's) show the two-bar dialog.
std::unique_ptr<BuildProgress> makeTwoBarProgress(int16_t stringId)
{
    if (!canShowModelProgress()) {
        return nullptr;
    }
    auto dialog = std::make_unique<progressDlg2>(nullptr, stringId, 0);
    dialog->show();
    return dialog;
}

const bool gBuildProgressInstalled = (setBuildProgressMaker(&makeTwoBarProgress), true);

} // namespace

progressDlg::progressDlg(coreWindow* owner, int16_t stringId, int16_t helpTopic, int16_t templateId)
    : modalDialog(nullptr, owner, templateId, kModelessDialog), mHelpTopic(helpTopic),
      mTitle(stringId < 0 ? std::string(" ") : loadResourceString(stringId)),
      // A title without a message of its own (the operation sets it) starts
      // with a blank message.
      mMessage(stringId < 0 || !hasResourceString(stringId + 1) ? std::string(" ") : loadResourceString(stringId + 1))
{
}

progressDlg::~progressDlg()
{
    if (gShownProgress == this) {
        gShownProgress = nullptr;
    }
}

progressDlg* progressDlg::getShownProgress()
{
    return gShownProgress;
}

int progressDlg::doModal()
{
    if (gShownProgress != nullptr || !toolkitRunning()) {
        return 0;
    }
    gShownProgress = this;
    return modalDialog::doModal();
}

std::string progressDlg::getPageTitle(int page) const
{
    return page == 0 ? mTitle : std::string(" ");
}

void progressDlg::buildPage(int /*page*/, wxWindow* pageWindow)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    const auto addText = [&](int32_t id, const char* text) {
        column->Add(new wxStaticText(pageWindow, id, text, wxDefaultPosition, wxSize(320, -1),
                                     wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_MIDDLE),
                    0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    };
    const auto addBar = [&](int32_t id) {
        column->Add(new wxGauge(pageWindow, id, 100, wxDefaultPosition, wxSize(320, 18)), 0,
                    wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    };
    addText(kMessageItem, "Operation Text");
    if (getPageTemplateId(0) == kTwoBarTemplate) {
        addBar(kBarItem);
        addText(kStatusItem, "object");
        addBar(kSecondBarItem);
    } else {
        addText(kStatusItem, "object");
        addBar(kBarItem);
    }
    auto* cancel = new wxButton(pageWindow, IDCANCEL, "Cancel");
    cancel->Show(mCancelAllowed);
    column->Add(cancel, 0, wxALIGN_CENTER | wxALL, 10);
    pageWindow->SetSizer(column);
}

void progressDlg::initDialog(long /*param*/)
{
    mRange = 100;
    mStepCount = 0;
    mCancelled = false;
    mPosition = 0;
    SetTitle(wxString::FromUTF8(mTitle));
    setItemString(kMessageItem, mMessage);
    setItemString(kStatusItem, mStatus);
    showBars();
}

void progressDlg::cancelDialog(int /*page*/)
{
    if (mCancelAllowed) {
        mCancelled = true;
    }
}

void progressDlg::showBars()
{
    if (!IsShown()) {
        return;
    }
    setItemRange(kBarItem, 0, mRange, kBarPage);
    setItemValue(kBarItem, std::clamp(mPosition, int32_t{0}, mRange));
    setItemRange(kSecondBarItem, 0, 100, kBarPage);
    setItemValue(kSecondBarItem, mSecondPosition);
    Update();
}

void progressDlg::setRange(int32_t maximum)
{
    mRange = std::max(maximum, int32_t{0});
    if (IsShown()) {
        setItemRange(kBarItem, 0, mRange, kBarPage);
    }
}

bool progressDlg::setProgress(int32_t percent)
{
    return setBothProgress(percent, mSecondPosition);
}

bool progressDlg::setSecondProgress(int32_t percent)
{
    if (mCancelled) {
        return false;
    }
    mSecondPosition = percentInRange(percent);
    showBars();
    pumpMessage();
    return true;
}

bool progressDlg::setBothProgress(int32_t percent, int32_t secondPercent)
{
    if (mCancelled) {
        return false;
    }
    mRange = 100;
    mPosition = percentInRange(percent);
    mSecondPosition = percentInRange(secondPercent);
    showBars();
    pumpMessage();
    return true;
}

bool progressDlg::setStatus(const std::string& text, bool step)
{
    if (mCancelled) {
        return false;
    }
    setStatusText(text);
    if (step) {
        ++mStepCount;
        mPosition = mStepCount;
    }
    showBars();
    pumpMessage();
    return true;
}

bool progressDlg::setStatusAndAdvanceSecond(int32_t amount, const std::string& text)
{
    if (mCancelled) {
        return false;
    }
    setStatusText(text);
    mSecondPosition = percentInRange(mSecondPosition + amount);
    showBars();
    pumpMessage();
    return true;
}

void progressDlg::setMessage(const std::string& text)
{
    mMessage = text;
    setItemString(kMessageItem, text);
}

void progressDlg::setStatusText(const std::string& text)
{
    mStatus = text;
    setItemString(kStatusItem, text);
}

void progressDlg::checkCancel()
{
    pumpMessage();
    if (mCancelled) {
        throw VixException(__FILE_NAME__, __LINE__, kVixCancelled);
    }
}

void progressDlg::disableCancel()
{
    mCancelAllowed = false;
    hideItem(IDCANCEL);
}

void progressDlg::pumpMessage()
{
    if (!toolkitRunning()) {
        return;
    }
    // Disabled windows get no mouse or keyboard input: what the user aims
    // at them meanwhile is dropped, while painting and timers go on.
    wxWindowDisabler others(IsShown() ? static_cast<wxWindow*>(this) : nullptr);
    wxTheApp->Yield(true);
}

// --- The elapsed-time dialog ------------------------------------------------------

ElapsedTimeProgressDlg::ElapsedTimeProgressDlg(coreWindow* owner, int16_t stringId, int16_t helpTopic, double total,
                                               int32_t delayMs)
    : progressDlg(owner, stringId, helpTopic, kOneBarTemplate), mStart(host::getTickCount()), mLastUpdate(mStart),
      mDelayMs(delayMs), mTotal(total)
{
}

std::string ElapsedTimeProgressDlg::getElapsedLine() const
{
    const auto seconds = static_cast<int32_t>((static_cast<int64_t>(host::ticksSince(mStart)) + 500) / 1000);
    return formatMessageText(loadResourceString(kElapsedTimeString), {seconds});
}

void ElapsedTimeProgressDlg::refreshLine()
{
    setStatusText(getElapsedLine());
    progressDlg::setMessage(getMessage());
}

void ElapsedTimeProgressDlg::setMessage(const std::string& text)
{
    progressDlg::setMessage(text);
    refreshLine();
}

void ElapsedTimeProgressDlg::showWhenDue()
{
    if (mShownYet || host::ticksSince(mStart) <= mDelayMs) {
        return;
    }
    mShownYet = true;
    show();
    if (!mKeepCancel) {
        disableCancel();
    }
}

bool ElapsedTimeProgressDlg::setValue(double value)
{
    if (static_cast<uint32_t>(host::ticksSince(mLastUpdate)) <= kUpdateIntervalMs) {
        return !isCancelled();
    }
    mLastUpdate = host::getTickCount();
    showWhenDue();
    bool answer = false;
    if (!isCancelled()) {
        const double percent = mTotal != 0.0 ? std::round(value / mTotal * 100.0) : 0.0;
        answer = setProgress(static_cast<int32_t>(std::clamp(percent, 0.0, 100.0)));
    }
    refreshLine();
    return answer;
}

bool ElapsedTimeProgressDlg::advance(double amount)
{
    return setValue(std::fmod(getProgress() + amount, 100.0));
}

// --- Making them ------------------------------------------------------------------

progressDlg* createProgressDialog(coreWindow* owner, int16_t stringId, int16_t helpTopic)
{
    auto* dialog = new progressDlg(owner, stringId, helpTopic);
    dialog->show();
    return dialog;
}

progressDlg2* createProgressDialog2(coreWindow* owner, int16_t stringId, int16_t helpTopic)
{
    auto* dialog = new progressDlg2(owner, stringId, helpTopic);
    dialog->show();
    return dialog;
}

ElapsedTimeProgressDlg* createElapsedTimeProgressDialog(coreWindow* owner, int16_t stringId, int16_t helpTopic,
                                                         double total, int32_t delayMs)
{
    return new ElapsedTimeProgressDlg(owner, stringId, helpTopic, total, delayMs);
}

#pragma once
// The progress dialogs of long operations that run on the GUI thread and
// update the dialog themselves. Each update lets the waiting events through
// once (the dialog repaints, timers run, its Cancel button works) while every
// other window is disabled, so that input aimed at them is dropped. A Cancel
// click only sets a flag: the operation sees it at its next update (which
// answers false) or unwinds through checkCancel.
//
// The dialog keeps its values without a window too: one that is not shown
// (a second progress dialog, or an elapsed-time dialog before its delay)
// still counts, answers and pumps.
#include <cstdint>
#include <string>

#include "dialogs/modalDialog.h"
#include "shell/BuildProgress.h"

class progressDlg : public modalDialog, public BuildProgress {
public:
    // The layouts: message, status, bar; or message, bar, status, second bar.
    static constexpr int16_t kOneBarTemplate = 1177;
    static constexpr int16_t kTwoBarTemplate = 1178;
    static constexpr int32_t kMessageItem = 100;
    static constexpr int32_t kStatusItem = 101;
    static constexpr int32_t kBarItem = 102;
    static constexpr int32_t kSecondBarItem = 103;
    static constexpr int32_t kBarPage = 10;

    // The title is string stringId, the message stringId + 1 (a single space
    // when the table has no such string); a negative id gives a single space
    // for both.
    progressDlg(coreWindow* owner, int16_t stringId, int16_t helpTopic, int16_t templateId = kOneBarTemplate);
    ~progressDlg() override;

    // Shows the dialog unless another progress dialog is shown: 0 then, and
    // this one stays hidden. Without a GUI toolkit nothing is shown either.
    int doModal() override;
    int show() { return doModal(); }

    // The first bar runs from 0 to maximum.
    void setRange(int32_t maximum);
    // Bars in percent (0 to 100). Each repaints and pumps; false, changing
    // nothing, once cancelled.
    bool setProgress(int32_t percent);
    bool setSecondProgress(int32_t percent);
    bool setBothProgress(int32_t percent, int32_t secondPercent) override;
    // The status line; with step the step count grows by one and becomes the
    // first bar's position.
    bool setStatus(const std::string& text, bool step);
    bool setStatusAndAdvanceSecond(int32_t amount, const std::string& text);
    // The message and status lines, without pumping.
    void setMessage(const std::string& text) override;
    void setStatusText(const std::string& text) override;

    int32_t getProgress() const { return mPosition; }
    int32_t getSecondProgress() const { return mSecondPosition; }
    int32_t getRange() const { return mRange; }
    int32_t getStepCount() const { return mStepCount; }
    const std::string& getTitle() const { return mTitle; }
    const std::string& getMessage() const { return mMessage; }
    const std::string& getStatusText() const { return mStatus; }
    bool isCancelled() const override { return mCancelled; }
    bool isCancelAccepted() const { return mCancelAllowed; }

    // Pumps, then throws VixException kVixCancelled (with an empty text) when
    // the user has cancelled.
    void checkCancel();
    // Hides Cancel and stops accepting it.
    void disableCancel();
    // Lets the waiting events through once, with every window but this
    // dialog (when shown) disabled; the point where a Cancel click (or any
    // other pending event) reaches the running operation.
    virtual void pumpMessage();

    // The progress dialog on screen, null when none is.
    static progressDlg* getShownProgress();

protected:
    bool ownerlessOK() const override { return true; }
    int getPageHelpId(int /*page*/) const override { return mHelpTopic; }
    std::string getPageTitle(int page) const override;
    void buildPage(int page, wxWindow* pageWindow) override;
    void initDialog(long param) override;
    void cancelDialog(int page) override;
    // Cancel never closes the dialog: the operation decides.
    bool cancelResult() const override { return false; }
    // Shows the bars on the window, when there is one.
    void showBars();

private:
    int16_t mHelpTopic;
    int32_t mRange = 100;
    int32_t mStepCount = 0;
    int32_t mPosition = 0;
    int32_t mSecondPosition = 0;
    bool mCancelled = false;
    bool mCancelAllowed = true;
    std::string mTitle;
    std::string mMessage;
    std::string mStatus;
};

// The two-bar layout; no other difference.
class progressDlg2 : public progressDlg {
public:
    progressDlg2(coreWindow* owner, int16_t stringId, int16_t helpTopic)
        : progressDlg(owner, stringId, helpTopic, kTwoBarTemplate)
    {
    }
};

class ElapsedTimeProgressDlg;

// Made and shown at once; the caller owns the dialog.
progressDlg* createProgressDialog(coreWindow* owner, int16_t stringId, int16_t helpTopic);
progressDlg2* createProgressDialog2(coreWindow* owner, int16_t stringId, int16_t helpTopic);
// Made but shown only once the operation has run longer than the delay.
ElapsedTimeProgressDlg* createElapsedTimeProgressDialog(coreWindow* owner, int16_t stringId, int16_t helpTopic,
                                                         double total, int32_t delayMs);

#pragma once
// What to do with walls of a selected area that stand off the plan's allowed
// angles: rotate them onto allowed angles, add their angles to the plan's
// table of allowed angles, or leave them as they are.
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/modalDialog.h"

class TovelView;

class allowedAngDlg : public modalDialog {
public:
    static constexpr int16_t kTemplate = 998;
    static constexpr int32_t kOffShareItem = 101;
    static constexpr int32_t kMovedAwayItem = 103;
    static constexpr int32_t kRotateItem = 110;
    static constexpr int32_t kAddEntriesItem = 111;
    static constexpr int32_t kLeaveItem = 112;
    // The answers: rotate the walls, add table entries, leave the walls.
    static constexpr int16_t kRotate = 0;
    static constexpr int16_t kAddEntries = 1;
    static constexpr int16_t kLeave = 2;
    // At most this many angles are offered for the table.
    static constexpr int16_t kMostEntries = 6;

    // angles and weights: each group of off-angle walls and how much wall it
    // holds; allowedWeight: how much of the selection stands at allowed
    // angles already.
    allowedAngDlg(TovelView* view, std::vector<double> angles, std::vector<double> weights, double allowedWeight);

    std::string getPageTitle(int page) const override;
    void initDialog(long param) override;
    int onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page) override;

    int16_t getChoice() const { return mChoice; }
    int16_t getEntryCount() const { return mEntryCount; }

protected:
    void buildPage(int page, wxWindow* pageWindow) override;

private:
    std::vector<double> mAngles;
    std::vector<double> mWeights;
    double mAllowedWeight;
    int16_t mChoice = kLeave;
    int16_t mEntryCount = 0;
    std::vector<std::string> mFormats;
};

// Asks the user; -1 after Cancel (entryCount left alone), else the choice,
// with entryCount the number of angles to add.
int16_t askAllowedAnglesAction(TovelView* view, const std::vector<double>& angles, const std::vector<double>& weights,
                               double allowedWeight, int16_t& entryCount);

#pragma once
// The staircase dialog ("Staircase Specification"): opened from one stair
// section, it works on the whole staircase that section belongs to. The
// General page shows a row per flight (up to ten, in walk order) with its
// length, tread width, tread count, width and rise angle, the staircase's
// totals, the best riser count for the height it climbs and whether its
// risers reach the next floor ("Make Reach" fixes the count). The Style page
// holds the railing sides, open risers and stringers, the rail width and the
// carpet runner's width. Line style, fill style and materials follow.
//
// Rows change the flights only on OK; the rail width buttons change the
// first flight at once, and Cancel puts its style back as it was when the
// dialog opened.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/attributesDlg.h"

class coreWindow;
class edit;
class stairSection;
class StairGeneralPanel;
class StairStylePanel;

class stairDlg : public attributesDlg {
public:
    // Line style, fill style and materials.
    static constexpr int32_t kPanelMask = kHasLineStylePanel | kHasFillStylePanel | kHasMaterialPanel;
    static constexpr int kMaxRows = 10;

    // The General page's items.
    static constexpr int32_t kStatusItem = 22;
    static constexpr int32_t kMakeReachItem = 23;
    static constexpr int32_t kRevertItem = 17;
    static constexpr int32_t kSectionsItem = 241;
    static constexpr int32_t kLandingsItem = 242;
    static constexpr int32_t kRisersItem = 243;
    static constexpr int32_t kRiserHeightItem = 244;
    static constexpr int32_t kBestTreadItem = 245;
    static constexpr int32_t kBestRiserHeightItem = 51;
    static constexpr int32_t kBestRiserCountItem = 52;
    static constexpr int32_t kHeightToReachItem = 53;
    static constexpr int32_t kUnitLabel = 31;
    static constexpr int32_t kReachLabel = 32;
    static constexpr int32_t kRowColumnLabel = 250;
    static constexpr int32_t kRowNumberItem = 60;
    static constexpr int32_t kLengthItem = 100;
    static constexpr int32_t kTreadWidthItem = 110;
    static constexpr int32_t kTreadCountItem = 120;
    static constexpr int32_t kWidthItem = 140;
    static constexpr int32_t kAngleItem = 150;
    // The Style page's items.
    static constexpr int32_t kOpenUnderneathItem = 265;
    static constexpr int32_t kOpenRisersItem = 266;
    static constexpr int32_t kLargeStringerItem = 267;
    static constexpr int32_t kExteriorMaterialsItem = 268;
    static constexpr int32_t kLeftRailingItem = 260;
    static constexpr int32_t kRightRailingItem = 261;
    static constexpr int32_t kRailNarrowItem = 214;
    static constexpr int32_t kRailWideItem = 215;
    static constexpr int32_t kRunnerLabel = 223;
    static constexpr int32_t kRunnerWidthItem = 217;

    // Option bits of a stair section the pages read and write.
    static constexpr int kSubsectionMode = 2;

    // One row: a flight, or in subsection mode one edge of a flight.
    struct Row {
        stairSection* section = nullptr;
        int32_t length = 0; // fine units
        int16_t treadWidth = 0;
        int16_t treads = 0;
        int32_t width = 0;
        double angle = 0.0;
        // As read at the last top-level reading of the rows.
        double recordedLength = 0.0;
        int16_t recordedTreadWidth = 0;
        int16_t recordedTreads = 0;
        // The edge of its section (subsection mode), else -1.
        int32_t edge = -1;
    };

    stairDlg(edit& controller, stairSection& edited, coreWindow* owner);
    ~stairDlg() override;

    // After OK the first flight's style reaches every flight, and the
    // staircase is laid out and drawn again.
    int doModal() override;
    void cancelDialog(int page) override;

    stairSection& getEdited() const { return mEdited; }
    // The flight of row 0, null without rows.
    stairSection* getFirstStairs() const;
    const std::vector<Row>& getRows() const { return mRows; }
    int16_t getTotalRisers() const { return mTotalRisers; }
    int16_t getSectionCount() const { return mSections; }
    int16_t getLandingCount() const { return mLandings; }
    bool reachesLandingAbove() const { return mEndsAtLanding; }
    bool isSubsectionMode() const;
    // The string list entry (the dialog's own texts), empty beyond it.
    std::string listText(size_t index) const;

    // --- What the pages do --------------------------------------------------------
    // Reads the rows from the staircase; a top-level reading also records
    // each row's length and tread width as OK's reference.
    void readRows(bool record);
    // The height the edited flight climbs to (model units).
    double heightToReach() const;
    int16_t bestRiserCount() const;
    // The rise angle of every row again, from its treads and length.
    void computeAngles();
    int16_t status() const;
    // A row's edits (values in fine units or degrees); each keeps the row
    // and the totals in step. Answers the value kept.
    int32_t setRowLength(size_t row, int32_t typed);
    int16_t setRowTreadWidth(size_t row, int32_t typed);
    int16_t setRowTreads(size_t row, int32_t typed);
    int32_t setRowWidth(size_t row, int32_t typed);
    double setRowAngle(size_t row, double typed);
    // The first row's treads that make the staircase reach the floor.
    void makeReach();
    // Clicks of the rail width buttons (0 or 1): the first flight takes
    // that rail width at once.
    void chooseRailWidth(int button);
    // The style copy back into the edited flight, and the pages refreshed.
    void revert();
    // OK's work on the flights, from the General page.
    void applyRows();

    StairGeneralPanel* getGeneralPanel() const { return mGeneral.get(); }
    StairStylePanel* getStylePanel() const { return mStyle.get(); }

private:
    void moveGeometry();
    void redistributeTreads(stairSection& section, int16_t treads) const;

    stairSection& mEdited;
    std::array<uint32_t, 2> mOptions{};
    std::vector<std::string> mTexts;
    std::vector<Row> mRows;
    int16_t mTotalRisers = 0;
    int16_t mSections = 0;
    int16_t mLandings = 0;
    bool mEndsAtLanding = false;
    // The edited flight's style as it was when the rows were first read.
    std::unique_ptr<stairSection> mStyleCopy;
    // 1 when the user picked the edited flight in its second half.
    int mPickHalf = 0;
    int16_t mRefreshGuard = 0;
    bool mRestored = false;
    std::shared_ptr<StairGeneralPanel> mGeneral;
    std::shared_ptr<StairStylePanel> mStyle;

    friend class StairGeneralPanel;
};

// Runs the staircase dialog from the flight; positive after OK.
int openStairDialog(edit& controller, stairSection& edited, coreWindow* owner);

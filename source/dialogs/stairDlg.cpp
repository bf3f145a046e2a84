// The staircase dialog, its General and Style pages, and the opening of it
// from a stair section.
#include "dialogs/stairDlg.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/StairDialogRules.h"
#include "dialogs/dialogPanel.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "foundation/AngleText.h"
#include "foundation/DisplayStyles.h"
#include "foundation/Units.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "stairs/landing.h"
#include "stairs/stairRunIterator.h"
#include "stairs/stairSection.h"

namespace rules = stairDialogRules;

namespace {

// The constructor passes these two numbers to loadStringList to fill mTexts. The text indexes
// below are positions in that list.
constexpr int kStairStringFirst = 2045;
constexpr int kStairStringCount = 15;
// Entries of the string list.
constexpr size_t kMetricUnitText = 4;
constexpr size_t kMetricReachText = 5;
constexpr size_t kStairCaptionText = 6;
constexpr size_t kGeneralTitleText = 7;
constexpr size_t kStyleTitleText = 8;
constexpr size_t kImperialLandingText = 11;
constexpr size_t kMetricLandingText = 12;
constexpr size_t kSectionColumnText = 13;
constexpr size_t kSubsectionColumnText = 14;
// The walk-line offset option, and the options the dialog carries through.
constexpr int kWalkLineAtOffset = 25;
constexpr int kStoredCountBit = 1;
constexpr int kEdgeCountsBit = 2;
constexpr int kLockedTreadBit = 10;
constexpr int kEvenTreadsBit = 12;
// Option bits of the Style page.
constexpr int kLeftRailingBit = 16;
constexpr int kRightRailingBit = 17;
constexpr int kOpenUnderneathBit = 21;
constexpr int kOpenRisersBit = 22;
constexpr int kLargeStringerBit = 23;
constexpr int kExteriorMaterialsBit = 24;
// The hidden button of the rail width group.
constexpr int32_t kRailNeitherItem = 216;
// A row index that does not match its edge.
constexpr long long kRowEdgeMismatch = 314003926;

// The number of fine units in one model length unit. The dialog's rows hold whole fine units,
// while the stair's widths, walk lengths and tread widths are model lengths in floating point.
// Multiplying by this goes into the rows and dividing by it comes back.
double finePerBase()
{
    return double(gLengthSubdivisions);
}

int32_t toFine32(double modelLength)
{
    return int32_t(std::lround(modelLength * finePerBase()));
}

int16_t toFine16(double modelLength)
{
    return int16_t(std::clamp<long>(std::lround(modelLength * finePerBase()), -32768, 32767));
}

// A fine length as the statics beside "inches" (or "mm") show it.
std::string fineNumberText(int32_t fine)
{
    // A metric length is shown as the whole fine number, an imperial one as inches with two
    // decimals. If an inch had 32 steps, 248 would show as 7.75.
    if (gUseMetric != 0) {
        return std::to_string(fine);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", fine / double(gStepsPerInch));
    return text;
}

bool onRowItem(int32_t itemId, int32_t first, size_t& row)
{
    // Each column of the table uses kMaxRows consecutive ids starting at its first one, so the row
    // is the distance from it. The row is written on success and left alone otherwise.
    if (itemId < first || itemId >= first + stairDlg::kMaxRows) {
        return false;
    }
    row = size_t(itemId - first);
    return true;
}

} // namespace

// --- The pages ---------------------------------------------------------------------------

class StairGeneralPanel : public dialogPanel {
public:
    static constexpr int kTemplate = 1220;
    static constexpr int kArcTemplate = 1228;

    // The title is read from the dialog's string list here, so that list must be loaded before the
    // panel is made.
    explicit StairGeneralPanel(stairDlg& dialog)
        : dialogPanel(&dialog), mDialog(dialog), mTitle(dialog.listText(kGeneralTitleText))
    {
    }

    // A flight with an arc edge answers a different template number, but buildPage lays out the
    // same controls for both.
    int getTemplateId() const override { return mDialog.getEdited().hasArcEdge() ? kArcTemplate : kTemplate; }
    const std::string& getTitle() const override { return mTitle; }

    void buildPage(wxWindow* page) override
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        auto* top = new wxBoxSizer(wxHORIZONTAL);
        top->Add(new wxStaticText(page, stairDlg::kStatusItem, "Staircase does not reach next floor"), 1,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
        top->Add(new wxButton(page, stairDlg::kMakeReachItem, "Make Reach"), 0, wxRIGHT, 8);
        top->Add(new wxButton(page, stairDlg::kRevertItem, "Revert"), 0);
        column->Add(top, 0, wxEXPAND | wxALL, 8);

        auto* totals = new wxFlexGridSizer(2, wxSize(12, 4));
        const std::pair<const char*, int32_t> shown[] = {{"No. Sections", stairDlg::kSectionsItem},
                                                         {"No. Landings", stairDlg::kLandingsItem},
                                                         {"No. Risers", stairDlg::kRisersItem},
                                                         {"Riser Height", stairDlg::kRiserHeightItem},
                                                         {"Best Tread", stairDlg::kBestTreadItem}};
        for (const auto& [caption, id] : shown) {
            totals->Add(new wxStaticText(page, wxID_STATIC, caption));
            totals->Add(new wxStaticText(page, id, "0", wxDefaultPosition, wxSize(80, -1)));
        }
        column->Add(totals, 0, wxLEFT | wxRIGHT, 8);

        auto* best = new wxBoxSizer(wxHORIZONTAL);
        best->Add(new wxStaticText(page, wxID_STATIC, "Best riser height of"), 0, wxRIGHT, 4);
        best->Add(new wxStaticText(page, stairDlg::kBestRiserHeightItem, "0", wxDefaultPosition, wxSize(50, -1)), 0,
                  wxRIGHT, 4);
        best->Add(new wxStaticText(page, stairDlg::kUnitLabel, "inches requires"), 0, wxRIGHT, 4);
        best->Add(new wxStaticText(page, stairDlg::kBestRiserCountItem, "0", wxDefaultPosition, wxSize(30, -1)), 0,
                  wxRIGHT, 4);
        best->Add(new wxStaticText(page, wxID_STATIC, "risers to reach"), 0, wxRIGHT, 4);
        best->Add(new wxStaticText(page, stairDlg::kHeightToReachItem, "0", wxDefaultPosition, wxSize(60, -1)), 0,
                  wxRIGHT, 4);
        best->Add(new wxStaticText(page, stairDlg::kReachLabel, "inches to next floor."));
        column->Add(best, 0, wxALL, 8);
        column->Add(new wxStaticText(page, wxID_STATIC, "Keep rise angle under 42 degrees"), 0, wxLEFT | wxBOTTOM, 8);

        auto* table = new wxFlexGridSizer(6, wxSize(6, 3));
        table->Add(new wxStaticText(page, stairDlg::kRowColumnLabel, "Section #"));
        table->Add(new wxStaticText(page, wxID_STATIC, "Length"));
        table->Add(new wxStaticText(page, 181, "Tread Width"));
        table->Add(new wxStaticText(page, wxID_STATIC, "# Treads"));
        table->Add(new wxStaticText(page, wxID_STATIC, "Sec Width"));
        table->Add(new wxStaticText(page, 180, "Rise Angle"));
        const wxSize narrow = page->ConvertDialogToPixels(wxSize(24, 12));
        const wxSize wide = page->ConvertDialogToPixels(wxSize(52, 12));
        // The controls of every possible row are made once, and refresh later hides those beyond
        // the rows in use. Their ids must stay consecutive, because itemLostFocus works out the
        // row from the id.
        for (int i = 0; i < stairDlg::kMaxRows; ++i) {
            table->Add(new wxTextCtrl(page, stairDlg::kRowNumberItem + i, wxEmptyString, wxDefaultPosition, narrow,
                                      wxTE_READONLY));
            table->Add(new wxTextCtrl(page, stairDlg::kLengthItem + i, wxEmptyString, wxDefaultPosition, wide));
            table->Add(new wxTextCtrl(page, stairDlg::kTreadWidthItem + i, wxEmptyString, wxDefaultPosition, wide));
            table->Add(new wxTextCtrl(page, stairDlg::kTreadCountItem + i, wxEmptyString, wxDefaultPosition, narrow));
            table->Add(new wxTextCtrl(page, stairDlg::kWidthItem + i, wxEmptyString, wxDefaultPosition, wide));
            table->Add(new wxTextCtrl(page, stairDlg::kAngleItem + i, wxEmptyString, wxDefaultPosition, wide));
        }
        column->Add(table, 0, wxALL, 8);
        page->SetSizer(column);
    }

    int initPage(int page) override
    {
        dialogPanel::initPage(page);
        refresh();
        return 1;
    }

    // Reads the rows again and shows the totals, the best values, the rows
    // and the status line.
    void refresh()
    {
        modalDialog* owner = getOwner();
        const int page = getPage();
        const bool metric = gUseMetric != 0;
        if (metric) {
            owner->setItemString(stairDlg::kUnitLabel, mDialog.listText(kMetricUnitText), page);
            owner->setItemString(stairDlg::kReachLabel, mDialog.listText(kMetricReachText), page);
        }
        // The guard is zero just for an outermost call. That call records the rows as the state
        // later edits are compared with, while a call made during a refresh keeps the record it
        // finds.
        const bool topLevel = mDialog.mRefreshGuard == 0;
        mDialog.readRows(topLevel);
        // This follows the reading of the rows and the metric caption, so the landing wording
        // replaces the text about the next floor.
        if (mDialog.reachesLandingAbove()) {
            owner->setItemString(stairDlg::kReachLabel,
                                 mDialog.listText(metric ? kMetricLandingText : kImperialLandingText), page);
        }
        ++mDialog.mRefreshGuard;
        const double height = mDialog.heightToReach();
        const int16_t bestCount = mDialog.bestRiserCount();
        owner->setItemString(stairDlg::kSectionsItem, std::to_string(mDialog.getSectionCount()), page);
        owner->setItemString(stairDlg::kLandingsItem, std::to_string(mDialog.getLandingCount()), page);
        owner->setItemString(stairDlg::kBestRiserHeightItem,
                             fineNumberText(rules::bestRiserHeight(height, bestCount)), page);
        owner->setItemString(stairDlg::kBestRiserCountItem, std::to_string(bestCount), page);
        owner->setItemString(stairDlg::kHeightToReachItem, fineNumberText(toFine32(height)), page);
        // The stored riser height is shown first, but showAngles below writes the same riser and
        // best tread fields again from the height to reach and the total of the rows. Those
        // computed figures are what stays on the page.
        const int32_t storedRiser = toFine32(mDialog.getEdited().fields().riserHeight);
        owner->setItemString(stairDlg::kRisersItem, std::to_string(mDialog.getTotalRisers()), page);
        owner->setItemString(stairDlg::kRiserHeightItem, fineNumberText(storedRiser), page);
        owner->setItemString(stairDlg::kBestTreadItem, fineNumberText(rules::bestTread(storedRiser)), page);
        owner->setItemString(stairDlg::kRowColumnLabel,
                             mDialog.listText(mDialog.isSubsectionMode() ? kSubsectionColumnText : kSectionColumnText),
                             page);
        const std::vector<stairDlg::Row>& rows = mDialog.getRows();
        for (int i = 0; i < stairDlg::kMaxRows; ++i) {
            const bool used = size_t(i) < rows.size();
            for (const int32_t first : {stairDlg::kRowNumberItem, stairDlg::kLengthItem, stairDlg::kTreadWidthItem,
                                        stairDlg::kTreadCountItem, stairDlg::kWidthItem, stairDlg::kAngleItem}) {
                // Rows beyond the ones read are hidden, and their old text is left in them. Code
                // that handles a row's item therefore checks the row against the row count as
                // well.
                owner->setItemVisible(first + i, used, page);
            }
            if (used) {
                showRow(size_t(i));
            }
            for (const int32_t first : {stairDlg::kLengthItem, stairDlg::kTreadWidthItem, stairDlg::kTreadCountItem,
                                        stairDlg::kWidthItem, stairDlg::kAngleItem}) {
                owner->setItemEnabled(first + i, true, page);
            }
        }
        showAngles();
        showStatus();
        --mDialog.mRefreshGuard;
        owner->setItemFocus(stairDlg::kRevertItem, page);
    }

    void showRow(size_t i)
    {
        modalDialog* owner = getOwner();
        const int page = getPage();
        // The angle is left out here because it depends on the riser total of the whole staircase;
        // showAngles writes it.
        const stairDlg::Row& row = mDialog.getRows()[i];
        const int32_t n = int32_t(i);
        owner->setItemString(stairDlg::kRowNumberItem + n, std::to_string(i + 1), page);
        owner->setItemLength(stairDlg::kLengthItem + n, row.length, false, true, page);
        owner->setItemLength(stairDlg::kTreadWidthItem + n, row.treadWidth, false, false, page);
        owner->setItemString(stairDlg::kTreadCountItem + n, std::to_string(row.treads), page);
        owner->setItemLength(stairDlg::kWidthItem + n, row.width, false, true, page);
    }

    // Every row's rise angle, the staircase's riser and its best tread.
    void showAngles()
    {
        modalDialog* owner = getOwner();
        const int page = getPage();
        // One row's tread count changes the riser total, and every row's angle is computed from
        // that total. The angles of all rows are therefore worked out and shown again, not just
        // those of the row edited.
        mDialog.computeAngles();
        const std::vector<stairDlg::Row>& rows = mDialog.getRows();
        for (size_t i = 0; i < rows.size(); ++i) {
            owner->setItemString(stairDlg::kAngleItem + int32_t(i),
                                 formatAngleString(rows[i].angle, gAngleDisplayStyle, 0), page);
        }
        const int32_t riser =
            toFine32(rules::stairRiser(mDialog.heightToReach(), mDialog.getTotalRisers()));
        owner->setItemString(stairDlg::kRiserHeightItem, fineNumberText(riser), page);
        owner->setItemString(stairDlg::kRisersItem, std::to_string(mDialog.getTotalRisers()), page);
        owner->setItemString(stairDlg::kBestTreadItem, fineNumberText(rules::bestTread(riser)), page);
    }

    void showStatus()
    {
        modalDialog* owner = getOwner();
        const int16_t status = mDialog.status();
        owner->setItemString(stairDlg::kStatusItem, rules::statusText(rules::Status(status)), getPage());
        // The button appears only while the staircase is short of its height, so the status must
        // be worked out again after each change to the rows.
        owner->setItemVisible(stairDlg::kMakeReachItem, status == rules::kDoesNotReach, getPage());
    }

    void itemLostFocus(int32_t itemId, wxWindow*) override
    {
        modalDialog* owner = getOwner();
        const int page = getPage();
        size_t row = 0;
        // Takes over a field when the user leaves it. The typed value goes to the dialog's setter
        // for that column, which answers the value it kept, and the field is rewritten where the
        // two differ. The other fields of the row follow from the setter, so showRowCounts shows
        // them afterwards. The stair sections themselves are not changed until apply.
        if (mDialog.getRows().empty()) {
            return;
        }
        // A match also stores the row number in row, which the branch that follows relies on.
        // Items of hidden rows do not match.
        auto inRows = [&](int32_t first) { return onRowItem(itemId, first, row) && row < mDialog.getRows().size(); };
        int16_t read = 1;
        if (inRows(stairDlg::kLengthItem)) {
            const int32_t typed = owner->getItemLength(itemId, false, &read, page);
            // A read result of -1 ends the handling, and the row keeps its former value.
            if (read == -1) {
                return;
            }
            const int32_t kept = mDialog.setRowLength(row, typed);
            if (kept != typed) {
                owner->setItemLength(itemId, kept, false, true, page);
            }
            showRowCounts(row);
        } else if (inRows(stairDlg::kTreadWidthItem)) {
            const int32_t typed = owner->getItemLength(itemId, false, &read, page);
            if (read == -1) {
                return;
            }
            const int16_t kept = mDialog.setRowTreadWidth(row, typed);
            if (kept != typed) {
                owner->setItemLength(itemId, kept, false, false, page);
            }
            showRowCounts(row);
        } else if (inRows(stairDlg::kTreadCountItem)) {
            const int32_t typed = owner->getItemInteger(itemId, page);
            const int16_t kept = mDialog.setRowTreads(row, typed);
            // The text is compared as well as the number, so a field holding "012" that reads as
            // 12 is rewritten as "12".
            if (kept != typed || owner->getItemText(itemId, page) != std::to_string(kept)) {
                owner->setItemString(itemId, std::to_string(kept), page);
            }
            showRowCounts(row);
        } else if (inRows(stairDlg::kWidthItem)) {
            const int32_t typed = owner->getItemLength(itemId, false, &read, page);
            if (read == -1) {
                return;
            }
            const int32_t kept = mDialog.setRowWidth(row, typed);
            for (size_t i = 0; i < mDialog.getRows().size(); ++i) {
                // The edited row's field is rewritten if its value was changed, and the other rows
                // of the same flight always, since in subsection mode they share one width.
                if (i == row ? kept != typed : mDialog.getRows()[i].section == mDialog.getRows()[row].section) {
                    owner->setItemLength(stairDlg::kWidthItem + int32_t(i), mDialog.getRows()[i].width, false, true,
                                         page);
                }
            }
        } else if (inRows(stairDlg::kAngleItem)) {
            // The limits here are wide on purpose of reading alone; setRowAngle brings the angle
            // into its own range and turns it into a row length, so the length field has to be
            // shown again too.
            const double typed = owner->readAngleItem(itemId, gAngleDisplayStyle, -1000.0, 1000.0);
            const double kept = mDialog.setRowAngle(row, typed);
            owner->setItemString(itemId, formatAngleString(kept, gAngleDisplayStyle, 0), page);
            owner->setItemLength(stairDlg::kLengthItem + int32_t(row), mDialog.getRows()[row].length, false, true,
                                 page);
            // This computes the angles afresh from whole treads and rounded lengths, which can
            // differ slightly from what was typed. That is why the row's angle and field are put
            // back after it and not before. The next showAngles computes the angle again.
            showRowCounts(row);
            // The row keeps the angle typed, as the field shows it.
            mDialog.mRows[row].angle = kept;
            owner->setItemString(itemId, formatAngleString(kept, gAngleDisplayStyle, 0), page);
        }
    }

    void itemClicked(int32_t itemId, wxWindow*) override
    {
        if (itemId == stairDlg::kMakeReachItem && !mDialog.getRows().empty()) {
            mDialog.makeReach();
            // makeReach changes the first row alone, so its fields are the ones to show again.
            showRowCounts(0);
        } else if (itemId == stairDlg::kRevertItem) {
            mDialog.revert();
        }
    }

    void apply() override { mDialog.applyRows(); }

private:
    // A row's length, tread width and treads as they stand, with every
    // row's angle and the status line.
    void showRowCounts(size_t row)
    {
        modalDialog* owner = getOwner();
        const int page = getPage();
        const stairDlg::Row& shown = mDialog.getRows()[row];
        owner->setItemLength(stairDlg::kLengthItem + int32_t(row), shown.length, false, true, page);
        owner->setItemLength(stairDlg::kTreadWidthItem + int32_t(row), shown.treadWidth, false, false, page);
        owner->setItemString(stairDlg::kTreadCountItem + int32_t(row), std::to_string(shown.treads), page);
        showAngles();
        showStatus();
    }

    stairDlg& mDialog;
    std::string mTitle;
};

// The page for options, rail width and runner width. It shows the first flight's values and writes
// back to that flight alone; stairDlg::doModal carries them to the other flights. The check boxes
// and the runner width wait for apply, but a rail width goes into the flight at the click, so
// cancelling has something to undo.
class StairStylePanel : public dialogPanel {
public:
    static constexpr int kTemplate = 1221;

    explicit StairStylePanel(stairDlg& dialog)
        : dialogPanel(&dialog), mDialog(dialog), mTitle(dialog.listText(kStyleTitleText))
    {
    }

    int getTemplateId() const override { return kTemplate; }
    const std::string& getTitle() const override { return mTitle; }

    void buildPage(wxWindow* page) override
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        for (const auto& [caption, id] : std::initializer_list<std::pair<const char*, int32_t>>{
                 {"Open Underneath", stairDlg::kOpenUnderneathItem},
                 {"Open Risers", stairDlg::kOpenRisersItem},
                 {"Large Stringer Base", stairDlg::kLargeStringerItem},
                 {"Use Exterior Materials", stairDlg::kExteriorMaterialsItem}}) {
            column->Add(new wxCheckBox(page, id, caption), 0, wxLEFT | wxTOP, 8);
        }
        auto* railing = new wxStaticBoxSizer(wxVERTICAL, page, "Railing");
        railing->Add(new wxCheckBox(railing->GetStaticBox(), stairDlg::kLeftRailingItem, "Left Railing"), 0, wxALL, 4);
        railing->Add(new wxCheckBox(railing->GetStaticBox(), stairDlg::kRightRailingItem, "Right Railing"), 0, wxALL,
                     4);
        column->Add(railing, 0, wxALL, 8);
        auto* rail = new wxStaticBoxSizer(wxHORIZONTAL, page, "Rail Width");
        rail->Add(new wxRadioButton(rail->GetStaticBox(), stairDlg::kRailNarrowItem, "50mm", wxDefaultPosition,
                                    wxDefaultSize, wxRB_GROUP),
                  0, wxALL, 4);
        rail->Add(new wxRadioButton(rail->GetStaticBox(), stairDlg::kRailWideItem, "100mm"), 0, wxALL, 4);
        // A rail width neither button shows checks this one, never shown:
        // the toolkit keeps one button of a group checked.
        auto* neither = new wxRadioButton(rail->GetStaticBox(), kRailNeitherItem, wxEmptyString);
        neither->Hide();
        rail->Add(neither);
        column->Add(rail, 0, wxLEFT | wxRIGHT, 8);
        auto* runner = new wxBoxSizer(wxHORIZONTAL);
        runner->Add(new wxStaticText(page, stairDlg::kRunnerLabel, "Runner Width"), 0,
                    wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
        runner->Add(new wxTextCtrl(page, stairDlg::kRunnerWidthItem, wxEmptyString, wxDefaultPosition,
                                   page->ConvertDialogToPixels(wxSize(52, 12))));
        column->Add(runner, 0, wxALL, 8);
        page->SetSizer(column);
    }

    int initPage(int page) override
    {
        // A flight with an arc edge reads its rows here too.
        if (mDialog.getEdited().hasArcEdge() && mDialog.getGeneralPanel() != nullptr &&
            !mDialog.getGeneralPanel()->isInitialised()) {
            // Without rows getFirstStairs answers null and showValues would leave the page
            // unfilled. The General page normally reads them, so this is needed just while that
            // page has not been initialised.
            mDialog.readRows(true);
        }
        dialogPanel::initPage(page);
        showValues();
        return 1;
    }

    // The values of the first flight.
    void showValues()
    {
        stairSection* first = mDialog.getFirstStairs();
        if (first == nullptr) {
            return;
        }
        modalDialog* owner = getOwner();
        const int page = getPage();
        for (const auto& [id, bit] : checkBoxes()) {
            owner->setItemValue(id, first->hasOptionBit(bit), page);
        }
        // The runner width is stored in fine units already, so it is taken over as it stands. The
        // handrail width is a model length and goes through toFine32 in showRailWidth.
        mRunnerWidth = first->fields().runnerWidth;
        owner->setItemLength(stairDlg::kRunnerWidthItem, mRunnerWidth, false, false, page);
        for (int n = 0; n < 2; ++n) {
            owner->setItemString(n == 0 ? stairDlg::kRailNarrowItem : stairDlg::kRailWideItem,
                                 rules::railButtonCaption(n), page);
        }
        showRailWidth();
        showRunnerEnabled();
    }

    void showRailWidth()
    {
        stairSection* first = mDialog.getFirstStairs();
        if (first == nullptr) {
            return;
        }
        // The answer is 0 for the first button, 1 for the second and negative for neither. The
        // three calls below test the same number, so no more than one button is checked.
        const int checked = rules::checkedRailButton(toFine32(first->getHandrailWidth()));
        getOwner()->setButtonChecked(stairDlg::kRailNarrowItem, checked == 0, getPage());
        getOwner()->setButtonChecked(stairDlg::kRailWideItem, checked == 1, getPage());
        getOwner()->setButtonChecked(kRailNeitherItem, checked < 0, getPage());
    }

    void itemClicked(int32_t itemId, wxWindow*) override
    {
        if (itemId == stairDlg::kRailNarrowItem || itemId == stairDlg::kRailWideItem) {
            // This writes to the first flight immediately, without waiting for apply.
            mDialog.chooseRailWidth(itemId == stairDlg::kRailNarrowItem ? 0 : 1);
        } else if (itemId == stairDlg::kOpenRisersItem) {
            showRunnerEnabled();
        }
    }

    void itemLostFocus(int32_t itemId, wxWindow*) override
    {
        if (itemId != stairDlg::kRunnerWidthItem || mDialog.getRows().empty() || mDialog.getFirstStairs() == nullptr) {
            return;
        }
        int16_t read = 1;
        const int32_t typed = getOwner()->getItemLength(itemId, false, &read, getPage());
        if (read == -1) {
            return;
        }
        // The limit uses the first row's width as edited so far, not the width still stored in the
        // flight. It is applied when the runner field is left, so a later change of the section
        // width does not run it again.
        mRunnerWidth = rules::clampRunnerWidth(typed, mDialog.getRows()[0].width,
                                               mDialog.getFirstStairs()->fields().nosing);
        if (mRunnerWidth != typed) {
            getOwner()->setItemLength(itemId, mRunnerWidth, false, false, getPage());
        }
    }

    void apply() override
    {
        stairSection* first = mDialog.getFirstStairs();
        if (first == nullptr) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "getFirstStairs() != NULL");
            return;
        }
        // The field is a 16-bit number, so the width is held to 0 to 32767 before the cast; 40000
        // would be stored as 32767 and not wrap to a negative number.
        first->fields().runnerWidth = int16_t(std::clamp(mRunnerWidth, 0, 32767));
        for (const auto& [id, bit] : checkBoxes()) {
            first->setOptionBit(bit, getOwner()->isItemChecked(id, getPage()));
        }
    }

private:
    // Pairs each check box with its option bit. showValues and apply both go through this table,
    // so a box added here is both shown and stored.
    static const std::vector<std::pair<int32_t, int>>& checkBoxes()
    {
        static const std::vector<std::pair<int32_t, int>> boxes = {
            {stairDlg::kLeftRailingItem, kLeftRailingBit},          {stairDlg::kRightRailingItem, kRightRailingBit},
            {stairDlg::kOpenUnderneathItem, kOpenUnderneathBit},    {stairDlg::kOpenRisersItem, kOpenRisersBit},
            {stairDlg::kLargeStringerItem, kLargeStringerBit},      {stairDlg::kExteriorMaterialsItem, kExteriorMaterialsBit}};
        return boxes;
    }

    void showRunnerEnabled()
    {
        // Open risers disable the runner width but do not clear it. mRunnerWidth keeps its number,
        // and apply still stores it.
        const bool open = getOwner()->isItemChecked(stairDlg::kOpenRisersItem, getPage());
        getOwner()->setItemEnabled(stairDlg::kRunnerWidthItem, !open, getPage());
        getOwner()->setItemEnabled(stairDlg::kRunnerLabel, !open, getPage());
    }

    stairDlg& mDialog;
    std::string mTitle;
    // The runner width in fine units, filled by showValues and changed when the field is left;
    // apply stores this and does not read the field again.
    int32_t mRunnerWidth = 0;
};

// --- The dialog --------------------------------------------------------------------------

stairDlg::stairDlg(edit& controller, stairSection& edited, coreWindow* owner)
    : attributesDlg(controller.getSelection(), false, &controller.getView(), owner, kPanelMask,
                    -1, -1),
      mEdited(edited)
{
    // The strings come first because the caption and both panel titles below are taken from them.
    loadStringList(kStairStringFirst, kStairStringCount, ',', mTexts);
    setTitle(listText(kStairCaptionText));
    const double along = edited.getDistanceAlong(controller.getPickPoint());
    // Remembers which half of the flight was picked: 0 for the half toward its start, 1 from the
    // middle on. On a run of 10, a pick at 4 gives 0 and a pick at 5 gives 1. moveGeometry
    // stretches the edited flight at that end.
    mPickHalf = along >= edited.getRunLength() / 2.0 ? 1 : 0;
    // A working copy of both option words. isSubsectionMode and the walk-line option in applyRows
    // read this copy, so code that changes the section's flags, as revert does, has to renew it
    // too.
    mOptions = {edited.fields().flags, edited.fields().flags2};
    mGeneral = std::make_shared<StairGeneralPanel>(*this);
    mStyle = std::make_shared<StairStylePanel>(*this);
    insertPanels({mGeneral, mStyle});
}

stairDlg::~stairDlg() = default;

std::string stairDlg::listText(size_t index) const
{
    // An index past the end gives an empty text, so a list that loaded short costs a caption and
    // nothing more.
    return index < mTexts.size() ? mTexts[index] : std::string();
}

bool stairDlg::isSubsectionMode() const
{
    return (mOptions[0] >> kSubsectionMode & 1u) != 0;
}

stairSection* stairDlg::getFirstStairs() const
{
    // The first row belongs to the first flight met from the start of the staircase, which need
    // not be the edited one. The answer is null until readRows has found a flight.
    return mRows.empty() ? nullptr : mRows.front().section;
}

void stairDlg::readRows(bool record)
{
    // The copy is taken at the first read, before the pages can change anything, and later reads
    // keep it. revert and cancelDialog restore from it.
    if (!mStyleCopy) {
        mStyleCopy = std::make_unique<stairSection>(mEdited);
    }
    // The old rows are set aside because their recorded values may be carried over at the end. The
    // counters start from zero again, since the walk below counts from the start of the staircase
    // and not from the edited flight.
    std::vector<Row> before = std::move(mRows);
    mRows.clear();
    mTotalRisers = 0;
    mSections = 0;
    mLandings = 0;
    mEndsAtLanding = false;
    polyLineS* member = findStaircaseStart(&mEdited);
    while (member != nullptr && mRows.size() < size_t(kMaxRows)) {
        // This counts a landing that the walk itself arrives at, such as one at the start. A
        // landing above a flight is counted further down and stepped over there, so it is not
        // counted twice.
        if (auto* platform = dynamic_cast<landing*>(member)) {
            ++mLandings;
            member = platform->getNextSection();
            continue;
        }
        auto* section = dynamic_cast<stairSection*>(member);
        if (section == nullptr) {
            break;
        }
        const int32_t width = toFine32(section->getWidth());
        if (isSubsectionMode()) {
            // In subsection mode each edge in use gets its own row. Empty slots are skipped, so a
            // row's edge number can be higher than its place among the flight's rows.
            for (int32_t e = 0; e < section->numEdges() && mRows.size() < size_t(kMaxRows); ++e) {
                if (section->isEdgeSlotEmpty(e)) {
                    continue;
                }
                Row row;
                row.section = section;
                row.edge = e;
                row.length = toFine32(section->getEdgeWalkLength(e));
                // At least one tread is assumed, which keeps the division on the next line from
                // having a zero divisor.
                row.treads = std::max<int16_t>(section->getEdgeTreads(e), 1);
                row.treadWidth = int16_t(std::lround(double(row.length) / row.treads));
                row.width = width;
                mTotalRisers = int16_t(mTotalRisers + row.treads);
                mRows.push_back(row);
            }
        } else {
            Row row;
            row.section = section;
            row.length = toFine32(section->getWalkLength());
            row.treads = std::max<int16_t>(section->fields().numTreads, 1);
            row.treadWidth = int16_t(std::lround(double(row.length) / row.treads));
            row.width = width;
            mTotalRisers = int16_t(mTotalRisers + row.treads);
            mRows.push_back(row);
        }
        // A flight has one riser more than it has treads. Two flights of 6 and 7 treads give 6 + 1
        // + 7 + 1 = 15 risers. In subsection mode the extra riser is added once for the flight,
        // not for each edge, so edges of 3 and 4 treads make 8.
        mTotalRisers = int16_t(mTotalRisers + 1);
        ++mSections;
        // End 1 is the end where the walk goes on. Without a landing there the staircase is
        // finished; with one, the walk goes on with the section after it, and a landing that leads
        // nowhere sets mEndsAtLanding.
        landing* upper = section->getLandingAt(1);
        if (upper == nullptr) {
            break;
        }
        ++mLandings;
        member = upper->getNextSection();
        if (member == nullptr) {
            mEndsAtLanding = true;
        }
    }
    for (size_t i = 0; i < mRows.size(); ++i) {
        Row& row = mRows[i];
        // The recorded values are the baseline by which applyRows and moveGeometry tell whether a
        // row was edited. They are renewed when asked for, or for a row that had no predecessor.
        // Otherwise they are carried over by position, so an edit still counts as a change.
        if (record || i >= before.size()) {
            row.recordedLength = row.length;
            row.recordedTreadWidth = row.treadWidth;
            row.recordedTreads = row.treads;
        } else {
            row.recordedLength = before[i].recordedLength;
            row.recordedTreadWidth = before[i].recordedTreadWidth;
            row.recordedTreads = before[i].recordedTreads;
        }
    }
}

double stairDlg::heightToReach() const
{
    return mEdited.fields().heightToReach;
}

int16_t stairDlg::bestRiserCount() const
{
    return rules::bestRiserCount(heightToReach());
}

void stairDlg::computeAngles()
{
    // This replaces each angle, including one the user has typed. It needs mTotalRisers to be
    // current, so the setters adjust the total along with a row's treads.
    for (Row& row : mRows) {
        row.angle = rules::rowRiseAngle(heightToReach(), mTotalRisers, row.treads, row.length);
    }
}

int16_t stairDlg::status() const
{
    return rules::stairStatus(mTotalRisers, bestRiserCount(), heightToReach());
}

int32_t stairDlg::setRowLength(size_t index, int32_t typed)
{
    if (index >= mRows.size()) {
        return typed;
    }
    Row& row = mRows[index];
    row.length = rules::clampRowLength(typed);
    // A length change can alter either the number of treads or their width. The count stays fixed
    // when the flight has a stored count and its tread is not locked; in the other cases it
    // follows the length.
    const bool countFollows = !(row.section->hasOptionBit(kStoredCountBit) && !row.section->hasOptionBit(kLockedTreadBit));
    if (countFollows && row.treadWidth > 0) {
        // Suppose the clamps leave the numbers alone and a row of 10 treads at width 25 is set to
        // length 285. Then 285 / 25 = 11.4 gives 11 treads, the riser total grows by 1 and the
        // tread width becomes 26. With a stored count the 10 treads stay and the width becomes 29.
        const int16_t treads = rules::clampTreadCount(int32_t(std::lround(double(row.length) / row.treadWidth)));
        mTotalRisers = int16_t(mTotalRisers + treads - row.treads);
        row.treads = treads;
    }
    // The width is derived last, from the count settled above, so that length, count and width fit
    // together up to rounding.
    row.treadWidth = rules::clampTreadWidth(int32_t(std::lround(double(row.length) / row.treads)));
    return row.length;
}

int16_t stairDlg::setRowTreadWidth(size_t index, int32_t typed)
{
    if (index >= mRows.size()) {
        return int16_t(typed);
    }
    Row& row = mRows[index];
    row.treadWidth = rules::clampTreadWidth(typed);
    // The count stays and the length gives way: 10 treads at 28 make a length of 280. The riser
    // total is therefore unaffected.
    row.length = int32_t(row.treadWidth) * row.treads;
    return row.treadWidth;
}

int16_t stairDlg::setRowTreads(size_t index, int32_t typed)
{
    if (index >= mRows.size()) {
        return int16_t(typed);
    }
    Row& row = mRows[index];
    const int16_t treads = rules::clampTreadCount(typed);
    // An unchanged count must not touch the length, because the tread width is rounded. A row of
    // length 285 with 11 treads has width 26, and 26 x 11 would turn it into 286 each time the
    // field is left. With a new count the width stays and the length follows, 12 treads at 25
    // giving 300.
    if (treads != row.treads) {
        row.length = int32_t(row.treadWidth) * treads;
        mTotalRisers = int16_t(mTotalRisers + treads - row.treads);
        row.treads = treads;
    }
    return treads;
}

int32_t stairDlg::setRowWidth(size_t index, int32_t typed)
{
    if (index >= mRows.size()) {
        return typed;
    }
    const int32_t width = rules::clampSectionWidth(typed);
    mRows[index].width = width;
    if (isSubsectionMode()) {
        // A flight has one width, so its other edge rows take it too. Were one to keep the old
        // figure, applyRows would set the flight's width back when it came to that row.
        for (Row& row : mRows) {
            if (row.section == mRows[index].section) {
                row.width = width;
            }
        }
    }
    return width;
}

double stairDlg::setRowAngle(size_t index, double typed)
{
    if (index >= mRows.size()) {
        return typed;
    }
    const double angle = rules::clampRiseAngle(typed);
    Row& row = mRows[index];
    row.angle = angle;
    // The row's share of the staircase's rise is its treads over the riser total. With 12 treads,
    // 15 risers and a rise of 3.0 the share is 2.4. A total of zero gives no rise and avoids the
    // division.
    const double rise = mTotalRisers > 0 ? row.treads * mEdited.fields().staircaseRise / mTotalRisers : 0.0;
    // The run is the rise over the tangent of the angle, which is in degrees and needs converting.
    // A rise of 2.4 at 45 degrees gives a run of 2.4.
    const double run = rise / std::tan(angle * std::numbers::pi / 180.0);
    // setRowLength may change the row's tread count and with it the riser total, so the angle that
    // computeAngles finds afterwards can differ from the one answered here.
    setRowLength(index, int32_t(std::lround(run * finePerBase())));
    return angle;
}

void stairDlg::makeReach()
{
    if (mRows.empty()) {
        return;
    }
    // The whole correction goes into the first row. setRowTreads keeps that row's tread width,
    // lengthens or shortens it and adjusts the riser total.
    setRowTreads(0, rules::makeReachTreads(bestRiserCount(), mRows[0].treads, mTotalRisers));
}

void stairDlg::chooseRailWidth(int button)
{
    if (stairSection* first = getFirstStairs()) {
        // The rule answers in fine units and the flight keeps a model length, hence the division.
        first->setHandrailWidth(rules::railWidthOfButton(button) / finePerBase());
    }
}

void stairDlg::revert()
{
    // There is nothing to go back to until readRows has made the copy.
    if (!mStyleCopy) {
        return;
    }
    const StairSectionFields& kept = mStyleCopy->fields();
    mEdited.fields().flags = kept.flags;
    mEdited.fields().flags2 = kept.flags2;
    // The options must be back before the refresh below, because they decide whether the rows
    // stand for flights or for edges.
    mOptions = {kept.flags, kept.flags2};
    if (mGeneral->isInitialised()) {
        // Row edits live in mRows until apply, so reading the rows again from the sections drops
        // them. An outermost refresh also records the rows anew as the baseline.
        mGeneral->refresh();
    }
    mEdited.setHandrailWidth(mStyleCopy->getHandrailWidth());
    StairSectionFields& f = mEdited.fields();
    f.riserExtra = kept.riserExtra;
    f.stringerDepth = kept.stringerDepth;
    f.runnerWidth = kept.runnerWidth;
    f.walklineOffset = kept.walklineOffset;
    f.wallClearance = kept.wallClearance;
    f.nosing = kept.nosing;
    f.treadThickness = kept.treadThickness;
    if (mStyle->isInitialised()) {
        mStyle->showValues();
    }
}

void stairDlg::redistributeTreads(stairSection& section, int16_t treads) const
{
    std::vector<int32_t> edges;
    for (int32_t e = 0; e < section.numEdges(); ++e) {
        if (!section.isEdgeSlotEmpty(e)) {
            edges.push_back(e);
        }
    }
    // With a single edge there is nothing to share out, and it takes the full count.
    if (edges.size() < 2) {
        if (!edges.empty()) {
            section.setEdgeTreads(edges.front(), treads);
        }
        return;
    }
    double tread = section.fields().treadWidth;
    double step = tread * 0.2;
    // Looks for a tread width at which the rounded counts of the edges add up to the wanted
    // number. It starts with the flight's own width and a step of a fifth of it. After ten passes
    // the counts of the last pass stay, even if their sum is off. A width of zero or less ends the
    // search, as it could not divide the lengths.
    for (int pass = 0; pass < 10 && tread > 0.0; ++pass) {
        int32_t sum = 0;
        for (const int32_t e : edges) {
            // Each edge gets at least one tread, however short it is.
            const int16_t n = int16_t(std::max<long>(std::lround(section.getEdgeWalkLength(e) / tread), 1));
            section.setEdgeTreads(e, n);
            sum += n;
        }
        if (sum == treads) {
            break;
        }
        // Too few treads call for a narrower tread, too many for a wider one, and the step is
        // halved each time. Edges of 2.0 and 1.0 at width 0.3 give 7 + 3 = 10; if 12 are wanted,
        // the width drops by 0.06 to 0.24 and gives 8 + 4 = 12.
        tread += sum < treads ? -step : step;
        step /= 2.0;
    }
}

void stairDlg::moveGeometry()
{
    // The edited flight is the fixed point from which the others are placed. In rows by edge this
    // is the first row of that flight.
    size_t editedRow = 0;
    for (size_t i = 0; i < mRows.size(); ++i) {
        if (mRows[i].section == &mEdited) {
            editedRow = i;
            break;
        }
    }
    for (size_t i = 0; i < mRows.size(); ++i) {
        Row& row = mRows[i];
        if (row.section == nullptr) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "seci != NULL");
            continue;
        }
        if (row.edge >= 0 && row.section->isEdgeSlotEmpty(row.edge)) {
            reportInternalError(__FILE_NAME__, __LINE__, kRowEdgeMismatch);
        }
        // The change is measured from the recorded length and turned into a model length. Rows
        // that stand for one edge are not stretched, and a difference too small to matter is
        // passed over.
        const double change = (double(row.length) - row.recordedLength) / finePerBase();
        if (std::fabs(change) < 0.00001 || row.edge >= 0) {
            continue;
        }
        // Flights after the edited one are stretched at end 1, flights before it at end 0, and the
        // edited flight at the end nearer the pick. With three flights and the middle one edited,
        // the first uses end 0 and the last end 1, so lengths grow away from the middle.
        const int end = i > editedRow ? 1 : (i < editedRow ? 0 : mPickHalf);
        row.section->stretchAtEnd(i == 0 && end == 0 ? 0 : end, change);
    }
}

void stairDlg::applyRows()
{
    // Writes the rows into the stair sections. Options, counts and widths come first, then the
    // lengths, and last the figures that depend on the finished lengths. Without rows nothing is
    // written.
    if (mRows.empty()) {
        return;
    }
    stairSection* first = getFirstStairs();
    const bool subsections = isSubsectionMode();
    for (Row& row : mRows) {
        stairSection& section = *row.section;
        if (&section != &mEdited) {
            section.fields().materials = mEdited.fields().materials;
        }
        section.setOptionBit(kWalkLineAtOffset, (mOptions[0] >> kWalkLineAtOffset & 1u) != 0);
        section.fields().walklineOffset = first->fields().walklineOffset;
        // An untouched row is left out, because the row's figures are rounded to fine units and
        // writing them back would alter the section's more exact values.
        const bool changed = std::lround(row.recordedLength) != row.length || row.recordedTreads != row.treads;
        if (!subsections && changed) {
            section.fields().numTreads = row.treads;
            // The width is divided out of the length again and not taken from the row's tread
            // width, which is rounded. The treads then add up to the length.
            section.fields().treadWidth = row.length / finePerBase() / row.treads;
            // The count the user set stays through the layout that follows.
            if (row.recordedTreads != row.treads) {
                section.setOptionBit(kStoredCountBit, true);
            }
        } else if (subsections && changed) {
            section.setEdgeTreads(row.edge, row.treads);
            // The edges keep the counts the rows give them.
            if (row.recordedTreads != row.treads) {
                section.setOptionBit(kStoredCountBit, true);
            }
        }
        // The width is read from the section for each row, so a later edge row of the same flight
        // is compared with the width an earlier row has already set.
        const int32_t width = toFine32(section.getWidth());
        if (std::abs(row.width - width) >= 1) {
            // A side standing against walls stays there: the band grows or
            // narrows on its other side.
            const double change = (row.width - width) / finePerBase();
            const bool side0 = section.getSideStatus(0) == 1;
            const bool side1 = section.getSideStatus(1) == 1;
            // With status 1 on exactly one side, the other side is moved by the change. When both
            // sides or neither have it, no side is preferred and the width is set as a whole.
            if (side0 != side1) {
                section.resizeWidth(side0 ? 1 : 0, change);
            } else {
                section.setWidth(row.width / finePerBase());
            }
        }
        // A locked tread rules out fixed counts, so both count options are cleared with it. This
        // has to come after the tread counts above, because those may just have set the stored
        // count option. The lock itself is taken from the edited flight and given to each flight
        // in the rows.
        const bool locked = mEdited.hasOptionBit(kLockedTreadBit);
        section.setOptionBit(kLockedTreadBit, locked);
        section.setOptionBit(kEvenTreadsBit, mEdited.hasOptionBit(kEvenTreadsBit));
        section.setOptionBit(kStoredCountBit, !locked && section.hasOptionBit(kStoredCountBit));
        section.setOptionBit(kEdgeCountsBit, !locked && (mEdited.hasOptionBit(kEdgeCountsBit)));
    }
    if (subsections) {
        // Each flight's treads are the sum of its rows.
        for (size_t i = 0; i < mRows.size(); ++i) {
            // Rows of one flight stand next to each other, so waiting for its last row makes the
            // sum once per flight. Edges with 3 and 4 treads give the flight 7.
            if (i + 1 < mRows.size() && mRows[i + 1].section == mRows[i].section) {
                continue;
            }
            stairSection& section = *mRows[i].section;
            int32_t sum = 0;
            for (const Row& row : mRows) {
                sum += row.section == &section ? row.treads : 0;
            }
            if (sum > 0) {
                section.fields().numTreads = int16_t(sum);
                section.fields().treadWidth = section.getWalkLength() / sum;
            }
        }
    }
    // The lengths change here, after the widths and options are in place. The sharing out of
    // treads below measures the edges and must therefore come later.
    moveGeometry();
    if (!subsections) {
        for (const Row& row : mRows) {
            redistributeTreads(*row.section, row.treads);
        }
    }
    if (mTotalRisers > 0) {
        // The rise is spread evenly over the risers: 3.0 over 15 gives 0.2. A total of zero leaves
        // the stored height alone.
        mEdited.fields().riserHeight = mEdited.fields().staircaseRise / mTotalRisers;
    }
}

void stairDlg::cancelDialog(int page)
{
    attributesDlg::cancelDialog(page);
    // Restoring happens once, even if the dialog is cancelled again, and not before a copy exists.
    if (mRestored || !mStyleCopy) {
        return;
    }
    mRestored = true;
    // The first flight is the one the Style page writes to, so a rail width chosen by a click is
    // undone here. The row edits need no undoing, as they have not left mRows.
    if (stairSection* first = getFirstStairs()) {
        mStyleCopy->copySettingsTo(*first, true);
        first->fields().flags = mStyleCopy->fields().flags;
    }
}

int stairDlg::doModal()
{
    const int result = attributesDlg::doModal();
    // A result of zero or less leaves here, before the other flights, the plan or the document are
    // touched.
    if (result <= 0) {
        return result;
    }
    // The rows may not have been read yet, and without them there is no first flight to start
    // from.
    if (mRows.empty()) {
        readRows(false);
    }
    stairSection* first = getFirstStairs();
    if (first == nullptr) {
        return result;
    }
    // The style the pages left in the first flight reaches the others; each
    // keeps its own low options.
    stairRunIterator walk(first, stairRunIterator::kAllLandings);
    while (polyLineS* member = walk.next()) {
        // The walk also yields landings, for which the cast gives null, and the first flight
        // itself, which is the source of the copy.
        if (auto* section = dynamic_cast<stairSection*>(member); section != nullptr && section != first) {
            first->copySettingsTo(*section, false);
        }
    }
    Document* document = getDocPtr();
    // The staircase is updated once the flights share their settings, and its members are
    // invalidated after that, so that what is redrawn is the updated state.
    mEdited.updateStaircase(document);
    if (basePlan* plan = getPlanPtr()) {
        stairRunIterator again(first, stairRunIterator::kAllLandings);
        // The earlier iterator has run to its end, so a second one goes over the staircase again.
        // This time landings are included, since the update may have affected them too.
        while (polyLineS* member = again.next()) {
            plan->invalidateObject(member, 2, true);
        }
    }
    if (TovelView* view = getViewPtr()) {
        view->invalidateWindow(true);
    }
    markDocumentChanged();
    return result;
}

int openStairDialog(edit& controller, stairSection& edited, coreWindow* owner)
{
    stairDlg dialog(controller, edited, owner);
    return dialog.doModal();
}

int32_t stairSection::openDialog(edit& context)
{
    // While another dialog is current the request is dropped and answers 0, so a second stair
    // dialog does not open over the first.
    if (gCurrentDialog != nullptr) {
        return 0;
    }
    return openStairDialog(context, *this, nullptr);
}

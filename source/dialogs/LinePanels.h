#pragma once
// The dialog pages that edit straight lines and polylines, and the dialog
// "Polyline Specification" that carries them.
//
// LinePanel edits the geometry of straight lines (free lines in the line
// dialog, or the selected edge of a polyline): length, angle and the end
// point, the start staying where it is. The fields work on copies of the
// lines' geometry; OK copies the changed ones into the lines.
// PolylinePanel shows the perimeter, area and volume of the polylines and
// changes nothing. PolyLineDialog is the object dialog of polylines; other
// polyline-based objects derive their dialogs from it.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "dialogs/attributesDlg.h"
#include "dialogs/dialogPanel.h"
#include "dialogwidgets/PropertyControl.h"
#include "foundation/pvector.h"

class Line;
class edit;
class polyLine;

// The objects of the edit's selection entries in selection order, or the
// single edited object when there are no entries; an entry whose object has
// gone is the failed check "object" and is left out.
std::vector<lobject*> editedObjectsOf(const edit& controller);
// Those of them that are of the class, in the same order.
template <class T>
std::vector<T*> editedObjectsOfClass(const edit& controller)
{
    std::vector<T*> found;
    for (lobject* object : editedObjectsOf(controller)) {
        if (auto* one = dynamic_cast<T*>(object)) {
            found.push_back(one);
        }
    }
    return found;
}

// After a page changed an edge: the neighbouring edges move their touching
// ends to the edge's new ends, and its polyline recalculates itself.
void rejoinNeighbours(Line& line, bool moveNeighbours);

class LinePanel : public dialogPanel {
public:
    // The page for one given line.
    LinePanel(attributesDlg* owner, Line* line);
    // The lines of the edit's selection (those that are straight lines).
    LinePanel(attributesDlg* owner, const edit& controller);

    int getTemplateId() const override { return 1266; }
    const std::string& getTitle() const override { return mTitle; }
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    void itemLostFocus(int32_t itemId, wxWindow* control) override;
    void itemChanged(int32_t itemId, wxWindow* control) override;
    void apply() override;
    void redisplayValues() override;
    bool queryFlag() const override { return true; }

    const std::vector<Line*>& getLines() const { return mLines; }
    const std::vector<pvector>& getWorkingGeometry() const { return mWorking; }

    static constexpr double kLowest = std::numeric_limits<double>::lowest();
    static constexpr double kLargest = std::numeric_limits<double>::max();
    PropertyControl<double> length{kLength, kLowest, kLargest};
    PropertyControl<double> angle{kAngle, kLowest, kLargest};
    PropertyControl<double> startX{kLength, kLowest, kLargest};
    PropertyControl<double> startY{kLength, kLowest, kLargest};
    PropertyControl<double> endX{kLength, kLowest, kLargest};
    PropertyControl<double> endY{kLength, kLowest, kLargest};

private:
    void setTitle();
    // Every control merges the value of every working copy.
    void showLengthAndAngle();
    void showEnd();
    void showStart();

    std::vector<Line*> mLines;
    std::vector<pvector> mWorking;
    std::string mTitle;
    // A handler at work: the changes it makes to other fields are not edits.
    bool mHandling = false;
    // The field typed into since it last gave its value (0: none).
    int32_t mPendingItem = 0;
};

class PolylinePanel : public dialogPanel {
public:
    PolylinePanel(attributesDlg* owner, const edit& controller);

    int getTemplateId() const override { return 1284; }
    const std::string& getTitle() const override { return mTitle; }
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    void redisplayValues() override { perimeter.redisplay(); }

    const std::vector<polyLine*>& getPolyLines() const { return mPolyLines; }

    PropertyControl<double> perimeter{kLength, LinePanel::kLowest, LinePanel::kLargest};
    PropertyControl<std::string> area{kPlain, std::string(), std::string()};
    PropertyControl<std::string> volume{kPlain, std::string(), std::string()};

private:
    std::vector<polyLine*> mPolyLines;
    std::string mTitle;
};

class PolyLineDialog : public attributesDlg {
public:
    PolyLineDialog(edit& controller, coreWindow* owner, int32_t panelMask);
    ~PolyLineDialog() override;

    const std::vector<polyLine*>& getPolyLines() const { return mPolyLines; }

    // A new polyline dialog opens on the page that was shown last.
    int getStartPage() const override;
    void setCurrentPage(int page) override;
    // The page shared by all polyline dialogs while the program runs.
    static int getLastPage() { return sLastPage; }
    static void setLastPage(int page) { sLastPage = page; }

private:
    std::vector<polyLine*> mPolyLines;
    static int sLastPage;
};

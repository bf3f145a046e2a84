#pragma once
// The dialog of stair landings: the polyline dialog with a General page in
// front that edits the landings' elevation and thickness, each of which may
// be left to follow the stairs (the default marker). Fields where the
// landings differ show "No Change" and are left alone on OK.
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/LinePanels.h"

class Line;
class coreWindow;
class edit;
class landing;

class landingDlg : public PolyLineDialog {
public:
    static constexpr int kTemplate = 1275;
    static constexpr int32_t kElevationItem = 101;
    static constexpr int32_t kThicknessItem = 102;
    // Line style, fill style and materials.
    static constexpr int32_t kPanelMask = 14;

    landingDlg(edit& controller, coreWindow* owner);
    ~landingDlg() override;

    const std::vector<landing*>& getLandings() const { return mLandings; }
    // The edge that was selected when the dialog opened: a straight or a
    // curved edge, null otherwise.
    Line* getSelectedEdge() const { return mSelectedEdge; }

    // The page the next landing dialog opens on: the one shown last.
    int getStartPage() const override { return sLastPage; }
    void setCurrentPage(int page) override;
    static int getLastPage() { return sLastPage; }
    static void setLastPage(int page) { sLastPage = page; }

private:
    std::vector<landing*> mLandings;
    Line* mSelectedEdge = nullptr;
    static int sLastPage;
};

// The thickness a landing takes when it follows its stairs, in integer
// length steps: the tread thickness of the first stair section linked to one
// of its edges, a foot without one.
int32_t automaticLandingThickness(const landing& platform);

// Runs the landing dialog over the controller's landings; true after OK when
// the edited object is a landing.
bool editLanding(edit& controller, coreWindow* owner);

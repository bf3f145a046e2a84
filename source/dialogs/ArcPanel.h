#pragma once
// The page of the object dialog that shows and edits the geometry of arcs:
// centre, radius, angles, length, both ends with their directions and the
// chord. Every edited field acts at once on working copies of the arcs and
// all fields are shown again, so that the user sees what follows; the arcs
// themselves change only when the dialog is accepted. The start point of
// every arc stays where it is.
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/attributesDlg.h"
#include "dialogs/dialogPanel.h"
#include "dialogwidgets/PropertyControl.h"

class cirArc;
class edit;

class ArcPanel : public dialogPanel {
public:
    // The page of one arc (the selected arc edge of a polyline).
    ArcPanel(attributesDlg* owner, cirArc* arc);
    // The arcs of the edit's selection.
    ArcPanel(attributesDlg* owner, const edit& controller);
    ~ArcPanel() override;

    int getTemplateId() const override { return 1267; }
    const std::string& getTitle() const override { return mTitle; }
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    void itemLostFocus(int32_t itemId, wxWindow* control) override;
    void itemChanged(int32_t itemId, wxWindow* control) override;
    void apply() override;
    void redisplayValues() override;

    const std::vector<cirArc*>& getArcs() const { return mArcs; }
    const std::vector<std::unique_ptr<cirArc>>& getWorkingCopies() const { return mWorkingCopies; }

    // The edit fields, items 1035 to 1049 in order.
    static constexpr int32_t kFirstField = 1035;
    static constexpr int32_t kLastField = 1049;
    PropertyControl<double>& field(int32_t itemId) { return *mFields[static_cast<size_t>(itemId - kFirstField)]; }

private:
    void setTitle();
    // Every field merges the value of every working copy.
    void showValues();
    // The field's value given to every working copy.
    void applyField(int32_t itemId);

    std::vector<cirArc*> mArcs;
    std::vector<std::unique_ptr<cirArc>> mWorkingCopies;
    std::array<std::unique_ptr<PropertyControl<double>>, kLastField - kFirstField + 1> mFields;
    std::string mTitle;
    bool mHandling = false;
    // The field typed into since it last gave its value (0: none).
    int32_t mPendingItem = 0;
};

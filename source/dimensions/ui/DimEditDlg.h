#pragma once
// The "Dimension Line Specification" dialog: a property sheet over the
// selected dimension lines or angular dimensions whose first pages are the
// dimensions' own ("Dimension", and "Extensions" for a single line), before
// the shared layer and arrow pages.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/attributesDlg.h"
#include "dialogs/dialogPanel.h"
#include "dimensions/dimenLine.h"

class dimenArc;
class edit;

// Page "Dimension" of dimension lines: the number height (402) and whether
// segments across a wall's thickness go unlabelled (403).
class DimenLineSpecSetupPanel : public dialogPanel {
public:
    static constexpr int kTemplate = 1153;
    static constexpr int32_t kHeightItem = 402;
    static constexpr int32_t kThicknessItem = 403;

    DimenLineSpecSetupPanel(const std::vector<dimenLine*>& lines, attributesDlg* owner);

    int getTemplateId() const override { return kTemplate; }
    const std::string& getTitle() const override { return mTitle; }
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    void apply() override;
    void itemLostFocus(int32_t itemId, wxWindow* control) override;
    bool queryFlag() const override { return true; }

private:
    const std::vector<dimenLine*>& mLines;
    std::string mTitle;
};

// Page "Dimension" of angular dimensions: the number height (502) and the
// angle style (504-508, 509 mixed).
class AngDimenSpecSetupPanel : public dialogPanel {
public:
    static constexpr int kTemplate = 1157;
    static constexpr int32_t kHeightItem = 502;
    static constexpr int32_t kFirstStyleItem = 504;
    static constexpr int32_t kPitchItem = 508;
    static constexpr int32_t kMixedStyleItem = 509;

    AngDimenSpecSetupPanel(const std::vector<dimenArc*>& arcs, attributesDlg* owner);

    int getTemplateId() const override { return kTemplate; }
    const std::string& getTitle() const override { return mTitle; }
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    void apply() override;
    void itemLostFocus(int32_t itemId, wxWindow* control) override;
    bool queryFlag() const override { return true; }

private:
    const std::vector<dimenArc*>& mArcs;
    std::string mTitle;
};

// Page "Extensions" of a single dimension line: each mark's extension line
// settings on a working copy of the marks, the reference mark and the
// line's offset.
class DimenLineSpecExtensionPanel : public dialogPanel {
public:
    static constexpr int kTemplate = 1156;
    static constexpr int32_t kMarkList = 602;
    static constexpr int32_t kUseDefaults = 603;
    static constexpr int32_t kToObject = 604;
    static constexpr int32_t kGap = 605;
    static constexpr int32_t kFixed = 606;
    static constexpr int32_t kFixedLength = 607;
    static constexpr int32_t kOvershoot = 609;
    static constexpr int32_t kApplyToAll = 610;
    static constexpr int32_t kReference = 611;
    static constexpr int32_t kOffset = 613;

    DimenLineSpecExtensionPanel(dimenLine* line, attributesDlg* owner);

    int getTemplateId() const override { return kTemplate; }
    const std::string& getTitle() const override { return mTitle; }
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    void apply() override;
    void itemChanged(int32_t itemId, wxWindow* control) override;
    void itemClicked(int32_t itemId, wxWindow* control) override;
    bool queryFlag() const override { return true; }

    const std::vector<dimenMark>& getWorkingMarks() const { return mMarks; }
    size_t getCurrentMark() const { return mCurrent; }
    // Shows the mark of the index (the list's choice).
    void selectMark(size_t index);
    // The current mark's extension settings go to every other mark; their
    // reference flags stay.
    void applyToAll();

private:
    void showMark();
    void storeMark();
    void showValues(bool fromDefaults);
    void defaultsRule();
    void kindRule();
    void referenceRule();
    double readLength(int32_t itemId, double fallback);
    void showLength(int32_t itemId, double value);

    dimenLine* mLine;
    std::vector<dimenMark> mMarks;
    size_t mCurrent = 0;
    double mOffset = 0.0;
    std::string mTitle;
    bool mBlocked = false;
};

class DimEditDlg : public attributesDlg {
public:
    explicit DimEditDlg(edit& controller);

    const std::vector<dimenLine*>& getLines() const { return mLines; }
    const std::vector<dimenArc*>& getArcs() const { return mArcs; }

private:
    std::vector<dimenLine*> mLines;
    std::vector<dimenArc*> mArcs;
};

#pragma once
// The "Create New Plan" dialog: the user picks a plan template from those the
// list files of the Templates folder name, sees its picture and description,
// and chooses U.S. or metric units; the answer is the template plan's path
// or that of its metric variant.
//
// A list file ("*.dat") holds one template a line: plan file, name, picture
// file and description, separated by ';', the files named relative to the
// Templates folder. A file named by an absolute path or by one that leads out
// of the folder is not taken: such lines are left out, told once per list
// file. Templates whose plan and metric variant are both missing are left out.
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "dialogs/modalDialog.h"

class TovelView;

struct PlanTemplate {
    std::string name;
    std::string description;
    std::string planFile;
    std::string pictureFile;
    std::string category;
};

// The metric variant of a template plan: its title with "M" added.
std::string metricTemplateVariant(const std::string& planFile);
// The templates a list file names, in its order; folder ends with '/'.
// Answers how many lines were left out for naming a file outside the folder.
int readPlanTemplateList(std::istream& in, const std::string& folder, const std::string& category,
                         std::vector<PlanTemplate>& out);

class OpenPlanStyleDlg : public modalDialog {
public:
    static constexpr int16_t kTemplate = 1706;
    static constexpr int32_t kPreviewItem = 101;
    static constexpr int32_t kTemplateList = 102;
    static constexpr int32_t kDescriptionItem = 103;
    static constexpr int32_t kUsUnits = 104;
    static constexpr int32_t kMetricUnits = 105;
    static constexpr int32_t kUnitsLabel = 106;
    static constexpr int32_t kMoreInformation = 107;
    static constexpr int32_t kCategoryCombo = 108;
    static constexpr int32_t kCategoryLabel = 109;

    // The templates of the folder (ending with '/'); the category preferred
    // is chosen first when a list file of that title is there.
    OpenPlanStyleDlg(TovelView* view, const std::string& templatesFolder, const std::string& preferredCategory);

    std::string getPageTitle(int page) const override;
    // It opens before any plan window, over no window of its own.
    bool ownerlessOK() const override { return true; }
    void initDialog(long param) override;
    int onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page) override;
    void applyPage(int page) override;
    // The template list has the keys first: Return there takes the
    // template, as a double click does.
    int32_t getInitialFocus(int32_t) override { return kTemplateList; }

    // The chosen template's plan file, or its metric variant.
    std::string getChosenPath() const;
    const std::vector<PlanTemplate>& getTemplates() const { return mTemplates; }
    const PlanTemplate& getCurrent() const { return mCurrent; }
    bool isMetric() const { return mMetric; }
    // The preview of the current template: its picture, else "No Preview".
    void paintPreview();

protected:
    void buildPage(int page, wxWindow* pageWindow) override;

private:
    void fillTemplateList();
    void selectTemplate();
    void updateUnits();
    std::string chosenCategory() const;

    std::string mFolder;
    PlanTemplate mCurrent;
    std::vector<PlanTemplate> mTemplates;
    bool mMetric = false;
    int mCategories = 0;
    std::string mPreferredCategory;
};

// Runs the dialog over the templates folder of the program; true with the
// chosen path after OK.
bool chooseNewPlanTemplate(TovelView* view, std::string& path, const std::string& preferredCategory);

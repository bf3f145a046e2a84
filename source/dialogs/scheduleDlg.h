#pragma once
// The schedule dialog's Text page: which columns the table shows, which of
// the kind's objects it lists, its title and the floor it lists (or every
// floor).
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/modalDialog.h"

class edit;
class schedule;
class TovelView;
struct scheduleColumnChoice;

class scheduleDlg : public modalDialog {
public:
    static constexpr int16_t kTemplate = 1320;
    static constexpr int32_t kColumnsItem = 106;
    static constexpr int32_t kObjectsItem = 107;
    static constexpr int32_t kObjectsLabel = 109;
    static constexpr int32_t kAllFloorsItem = 130;
    static constexpr int32_t kFloorItem = 131;
    static constexpr int32_t kFloorLabel = 132;
    static constexpr int32_t kShowTitleItem = 156;
    static constexpr int32_t kTitleItem = 157;
    // The longest title the field takes.
    static constexpr unsigned long kTitleLimit = 256;

    scheduleDlg(schedule& table, TovelView* view, coreWindow* owner);
    ~scheduleDlg() override;

    // The kind's word and "Schedule Specification" (or "Schedule Defaults").
    std::string getPageTitle(int page) const override;
    void initDialog(long param) override;
    bool validateDialog(int page) override;
    void applyPage(int page) override;
    int onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page) override;

    // The kind's categories of objects and the include-mask bit of each.
    struct Category {
        std::string name;
        int bit;
    };
    static std::vector<Category> categoriesOf(int32_t kind);

protected:
    void buildPage(int page, wxWindow* pageWindow) override;

private:
    schedule& mTable;
    std::vector<scheduleColumnChoice> mChoices;
    std::vector<Category> mCategories;
    int16_t mViewFloor = 1;
};

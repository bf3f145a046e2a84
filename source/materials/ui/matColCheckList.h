#pragma once
// The check list with which the user chooses the columns of a materials
// list: one row per column, its box showing or hiding the column, its text
// the column's title (editable in place), and two buttons that move the
// selected rows up or down. Columns whose display is fixed cannot be
// switched here.
#include <cstdint>
#include <memory>

#include "dialogwidgets/buttonItem.h"
#include "dialogwidgets/checkListItem.h"
#include "materials/matList.h"

class matColCheckList;

// Moves the selected rows of its check list up (direction 0) or down (1)
// when the user releases the button over it.
class moveUpDownButton : public buttonItem {
public:
    static constexpr int kUp = 0;
    static constexpr int kDown = 1;

    moveUpDownButton(modalDialog* dialog, int32_t itemId, matColCheckList* checkList, int direction);

    void onButtonUp(uint32_t flags, int32_t x, int32_t y, int zero) override;

private:
    matColCheckList* mCheckList;
    int mDirection;
};

class matColCheckList : public checkListItem {
public:
    matColCheckList(const matColumnSet& columns, modalDialog* dialog, int32_t listId, int32_t upId, int32_t downId);
    ~matColCheckList() override;

    // Every row's box and text become its column's visibility and title, and
    // the target takes the list's columns (their order as moved).
    void storeColumns(matColumnSet& target) const;
    // Moves the selected rows one place up or down (moveUpDownButton::kUp
    // or kDown); a selection that holds the top (bottom) row moves nothing.
    void moveSelected(int direction);

    void clickReleased(int32_t x, int32_t y) override;

private:
    void swapRows(int32_t a, int32_t b);
    void restoreFixedColumns();

    matColumnSet mWorking;
    matColumnSet mInitial;
    std::unique_ptr<moveUpDownButton> mUp;
    std::unique_ptr<moveUpDownButton> mDown;
};

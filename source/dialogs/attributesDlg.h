#pragma once
// The shared object dialog: the pages of every selected object, edited
// together.
#include <cstdint>
#include <string>
#include <vector>

class TovelView;
class coreWindow;
class lobject;

class attributesDlg {
public:
    // value, first and second are the dialog's options (262, -1, -1 for the
    // dialog of selected plan objects).
    attributesDlg(std::vector<lobject*> objects, bool flag, TovelView* view, coreWindow* parent, int32_t value,
                  int32_t first, int32_t second);

    const std::vector<lobject*>& getObjects() const { return mObjects; }
    bool getFlag() const { return mFlag; }
    TovelView* getView() const { return mView; }
    int32_t getValue() const { return mValue; }
    // The caption; empty for the dialog's own.
    const std::string& getTitle() const { return mTitle; }
    void setTitle(std::string title) { mTitle = std::move(title); }

    // Runs the dialog; positive when the user confirmed it.
    int32_t doModal();

private:
    std::vector<lobject*> mObjects;
    bool mFlag;
    TovelView* mView;
    coreWindow* mParent;
    int32_t mValue;
    int32_t mFirst;
    int32_t mSecond;
    std::string mTitle;
};

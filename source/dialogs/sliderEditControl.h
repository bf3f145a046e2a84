#pragma once
// A trackbar and a numeric edit of a dialog page kept in step: the edit shows
// the trackbar's position, typing a number moves the trackbar, and either
// change calls the owner back with the new value.
#include <cstdint>
#include <functional>

class modalDialog;
class wxCommandEvent;
class wxSlider;
class wxTextCtrl;

class sliderEditControl {
public:
    using ChangeCallback = std::function<void(int32_t value)>;

    // The controls of the ids on the page (-1 the current one); a tick mark
    // and a page step every tickStep (none for 0).
    sliderEditControl(modalDialog* dialog, int page, int32_t trackbarId, int32_t editId, int32_t minimum,
                      int32_t maximum, int32_t tickStep, ChangeCallback onChange);
    ~sliderEditControl();
    sliderEditControl(const sliderEditControl&) = delete;
    sliderEditControl& operator=(const sliderEditControl&) = delete;

    int32_t getValue() const { return mValue; }
    // Shows the value, brought into the range, without calling back.
    void setValue(int32_t value);
    void setEnabled(bool enabled);

private:
    void onSlider(wxCommandEvent& event);
    void onText(wxCommandEvent& event);
    void show();

    wxSlider* mSlider = nullptr;
    wxTextCtrl* mEdit = nullptr;
    int32_t mMinimum;
    int32_t mMaximum;
    int32_t mValue;
    bool mShowing = false;
    ChangeCallback mOnChange;
};

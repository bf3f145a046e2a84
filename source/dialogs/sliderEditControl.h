#pragma once
// A trackbar and a numeric edit of a dialog page kept in step: the edit
// shows the trackbar's position (or, in percent mode, the position as a
// percentage of the trackbar's maximum), a number typed into the edit moves
// the trackbar, and either tells the owner through its change callback.
#include <cstdint>
#include <functional>
#include <string>

class modalDialog;
class wxCommandEvent;
class wxFocusEvent;
class wxSlider;
class wxTextCtrl;

class sliderEditControl {
public:
    using Changed = std::function<void(sliderEditControl&)>;

    // Over the page's trackbar and edit; the tick frequency and the page
    // size are one number. The flag is kept for the owner.
    sliderEditControl(modalDialog* dialog, int page, int32_t trackbarId, int32_t editId, int32_t minimum,
                      int32_t maximum, int32_t tickFrequency, uint32_t flag, Changed changed);
    ~sliderEditControl();
    sliderEditControl(const sliderEditControl&) = delete;
    sliderEditControl& operator=(const sliderEditControl&) = delete;

    // The labelled slider's form: the edit shows percentages when asked.
    sliderEditControl(modalDialog* dialog, int page, int32_t trackbarId, int32_t editId, int32_t minimum,
                      int32_t maximum, int32_t tickFrequency, bool percent);

    int32_t getValue() const { return mValue; }
    // Percent mode (the maximum must be above 0): the edit shows value x 100
    // / maximum and a typed percentage is taken back as percentage x maximum
    // / 100, each rounded to the nearest whole number, halves to the even.
    void setPercent(bool percent);
    bool isPercent() const { return mPercent; }
    static int32_t toPercent(int32_t value, int32_t maximum);
    static int32_t fromPercent(int32_t percent, int32_t maximum);
    // The value of one more edited object: the first sets it, a different
    // later one shows "No Change" and leaves the trackbar where it was.
    void mergeValue(int32_t value);
    // Clamped to [minimum, maximum]; the callback is not called.
    void setValue(int32_t value);
    // The objects edited differ: the edit shows the text (the trackbar stays
    // where it is) until the user moves the trackbar or types a number.
    void setNoChange(const std::string& text);
    bool isNoChange() const { return mNoChange; }
    void setEnabled(bool enabled);
    uint32_t getFlag() const { return mFlag; }

private:
    void onScroll(wxCommandEvent& event);
    void onText(wxCommandEvent& event);
    void onEditLeft(wxFocusEvent& event);
    void show();
    // The edit's number taken as a trackbar position; false when it holds
    // none.
    bool readEdit(int32_t& position) const;

    wxSlider* mSlider = nullptr;
    wxTextCtrl* mEdit = nullptr;
    int32_t mMinimum;
    int32_t mMaximum;
    int32_t mValue;
    uint32_t mFlag;
    bool mUpdating = false;
    bool mNoChange = false;
    bool mPercent = false;
    bool mMerged = false;
    std::string mNoChangeText;
    Changed mChanged;
};

// The trackbar and its labelled edit, under the name the dialogs use.
using LabelledSlider = sliderEditControl;

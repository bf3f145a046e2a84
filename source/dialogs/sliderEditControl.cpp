#include "dialogs/sliderEditControl.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <wx/slider.h>
#include <wx/textctrl.h>

#include "dialogs/modalDialog.h"

sliderEditControl::sliderEditControl(modalDialog* dialog, int page, int32_t trackbarId, int32_t editId,
                                     int32_t minimum, int32_t maximum, int32_t tickStep, ChangeCallback onChange)
    : mMinimum(std::min(minimum, maximum)), mMaximum(std::max(minimum, maximum)), mValue(mMinimum),
      mOnChange(std::move(onChange))
{
    if (dialog != nullptr) {
        mSlider = dynamic_cast<wxSlider*>(dialog->getItemHandle(trackbarId, page));
        mEdit = dynamic_cast<wxTextCtrl*>(dialog->getItemHandle(editId, page));
    }
    if (mSlider != nullptr) {
        mSlider->SetRange(mMinimum, mMaximum);
        if (tickStep > 0) {
            mSlider->SetTickFreq(tickStep);
            mSlider->SetPageSize(tickStep);
        }
        mSlider->Bind(wxEVT_SLIDER, &sliderEditControl::onSlider, this);
    }
    if (mEdit != nullptr) {
        mEdit->Bind(wxEVT_TEXT, &sliderEditControl::onText, this);
    }
    show();
}

sliderEditControl::~sliderEditControl()
{
    if (mSlider != nullptr) {
        mSlider->Unbind(wxEVT_SLIDER, &sliderEditControl::onSlider, this);
    }
    if (mEdit != nullptr) {
        mEdit->Unbind(wxEVT_TEXT, &sliderEditControl::onText, this);
    }
}

void sliderEditControl::setValue(int32_t value)
{
    mValue = std::clamp(value, mMinimum, mMaximum);
    show();
}

void sliderEditControl::setEnabled(bool enabled)
{
    for (wxWindow* window : {static_cast<wxWindow*>(mSlider), static_cast<wxWindow*>(mEdit)}) {
        if (window != nullptr) {
            window->Enable(enabled);
        }
    }
}

void sliderEditControl::show()
{
    mShowing = true;
    if (mSlider != nullptr) {
        mSlider->SetValue(mValue);
    }
    if (mEdit != nullptr) {
        mEdit->ChangeValue(wxString::Format("%d", static_cast<int>(mValue)));
    }
    mShowing = false;
}

void sliderEditControl::onSlider(wxCommandEvent& event)
{
    event.Skip();
    if (mShowing || mSlider == nullptr) {
        return;
    }
    mValue = std::clamp<int32_t>(mSlider->GetValue(), mMinimum, mMaximum);
    show();
    if (mOnChange) {
        mOnChange(mValue);
    }
}

void sliderEditControl::onText(wxCommandEvent& event)
{
    event.Skip();
    if (mShowing || mEdit == nullptr) {
        return;
    }
    // A number being typed moves the trackbar; anything else waits for more.
    const std::string text = mEdit->GetValue().utf8_string();
    char* end = nullptr;
    errno = 0;
    const long read = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || end == text.c_str() || errno != 0) {
        return;
    }
    const auto value = static_cast<int32_t>(std::clamp<long>(read, mMinimum, mMaximum));
    if (value == mValue) {
        return;
    }
    mValue = value;
    mShowing = true;
    if (mSlider != nullptr) {
        mSlider->SetValue(mValue);
    }
    mShowing = false;
    if (mOnChange) {
        mOnChange(mValue);
    }
}

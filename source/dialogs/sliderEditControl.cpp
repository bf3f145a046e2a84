#include "dialogs/sliderEditControl.h"

#include <algorithm>
#include <charconv>
#include <string>

#include <wx/slider.h>
#include <wx/textctrl.h>

#include "dialogs/modalDialog.h"

sliderEditControl::sliderEditControl(modalDialog* dialog, int page, int32_t trackbarId, int32_t editId,
                                     int32_t minimum, int32_t maximum, int32_t tickFrequency, uint32_t flag,
                                     Changed changed)
    : mMinimum(minimum), mMaximum(std::max(minimum, maximum)), mValue(minimum), mFlag(flag),
      mChanged(std::move(changed))
{
    if (dialog != nullptr) {
        mSlider = dynamic_cast<wxSlider*>(dialog->getItemHandle(trackbarId, page));
        mEdit = dynamic_cast<wxTextCtrl*>(dialog->getItemHandle(editId, page));
    }
    if (mSlider != nullptr) {
        mSlider->SetRange(mMinimum, mMaximum);
        mSlider->SetTickFreq(tickFrequency);
        mSlider->SetPageSize(tickFrequency);
        mSlider->Bind(wxEVT_SLIDER, &sliderEditControl::onScroll, this);
    }
    if (mEdit != nullptr) {
        mEdit->Bind(wxEVT_TEXT, &sliderEditControl::onText, this);
        mEdit->Bind(wxEVT_KILL_FOCUS, &sliderEditControl::onEditLeft, this);
    }
    show();
}

sliderEditControl::~sliderEditControl()
{
    if (mSlider != nullptr) {
        mSlider->Unbind(wxEVT_SLIDER, &sliderEditControl::onScroll, this);
    }
    if (mEdit != nullptr) {
        mEdit->Unbind(wxEVT_TEXT, &sliderEditControl::onText, this);
        mEdit->Unbind(wxEVT_KILL_FOCUS, &sliderEditControl::onEditLeft, this);
    }
}

void sliderEditControl::setValue(int32_t value)
{
    mValue = std::clamp(value, mMinimum, mMaximum);
    mNoChange = false;
    show();
}

void sliderEditControl::setNoChange(const std::string& text)
{
    mNoChange = true;
    mNoChangeText = text;
    show();
}

void sliderEditControl::setEnabled(bool enabled)
{
    if (mSlider != nullptr) {
        mSlider->Enable(enabled);
    }
    if (mEdit != nullptr) {
        mEdit->Enable(enabled);
    }
}

void sliderEditControl::show()
{
    mUpdating = true;
    if (mSlider != nullptr) {
        mSlider->SetValue(mValue);
    }
    if (mEdit != nullptr) {
        mEdit->ChangeValue(mNoChange ? wxString::FromUTF8(mNoChangeText) : wxString(std::to_string(mValue)));
    }
    mUpdating = false;
}

void sliderEditControl::onScroll(wxCommandEvent& event)
{
    event.Skip();
    if (mUpdating || mSlider == nullptr) {
        return;
    }
    setValue(mSlider->GetValue());
    if (mChanged) {
        mChanged(*this);
    }
}

void sliderEditControl::onText(wxCommandEvent& event)
{
    event.Skip();
    if (mUpdating || mEdit == nullptr) {
        return;
    }
    // While the user types, a number moves the trackbar; the edit is
    // rewritten in range when it loses the focus.
    const std::string text = mEdit->GetValue().utf8_string();
    int32_t typed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), typed);
    if (error != std::errc() || end != text.data() + text.size()) {
        return;
    }
    mValue = std::clamp(typed, mMinimum, mMaximum);
    mNoChange = false;
    if (mSlider != nullptr) {
        mUpdating = true;
        mSlider->SetValue(mValue);
        mUpdating = false;
    }
    if (mChanged) {
        mChanged(*this);
    }
}

void sliderEditControl::onEditLeft(wxFocusEvent& event)
{
    event.Skip();
    show();
}

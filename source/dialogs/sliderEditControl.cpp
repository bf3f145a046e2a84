/*
 * Keeps a slider and a text field on one clamped number, mValue, which is always held as a
 * position and never as a percentage. Moving the slider or typing updates mValue, brings the other
 * control into line and then calls the owner's callback. show writes both controls from mValue,
 * and mUpdating makes the handlers ignore events raised by such writes. Either control may be
 * missing, and the code then works with the other.
 */
#include "dialogs/sliderEditControl.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>

#include <wx/slider.h>
#include <wx/textctrl.h>

#include "dialogs/modalDialog.h"

// A maximum below the minimum is raised to it, because std::clamp needs an ordered range.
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
        // Without a tick step the trackbar keeps no ticks (a step of 0 never
        // ends marking them).
        if (tickFrequency > 0) {
            mSlider->SetTickFreq(tickFrequency);
            mSlider->SetPageSize(tickFrequency);
        }
        mSlider->Bind(wxEVT_SLIDER, &sliderEditControl::onScroll, this);
    }
    if (mEdit != nullptr) {
        mEdit->Bind(wxEVT_TEXT, &sliderEditControl::onText, this);
        mEdit->Bind(wxEVT_KILL_FOCUS, &sliderEditControl::onEditLeft, this);
    }
    show();
}

sliderEditControl::sliderEditControl(modalDialog* dialog, int page, int32_t trackbarId, int32_t editId,
                                     int32_t minimum, int32_t maximum, int32_t tickFrequency, bool percent)
    : sliderEditControl(dialog, page, trackbarId, editId, minimum, maximum, tickFrequency, 0u, Changed{})
{
    setPercent(percent);
}

namespace {

// numerator / denominator rounded to the nearest whole number, halves to the
// even one; the denominator is above 0.
int32_t roundedQuotientToEven(int64_t numerator, int64_t denominator)
{
    int64_t quotient = numerator / denominator;
    int64_t remainder = numerator % denominator;
    // Integer division cuts toward zero, so a negative remainder is moved up to get the floor. For
    // -5 / 2 that gives -3 with remainder 1, a tie, and the odd -3 then goes up to -2.
    if (remainder < 0) {
        remainder += denominator;
        --quotient;
    }
    const int64_t twice = 2 * remainder;
    if (twice > denominator || (twice == denominator && quotient % 2 != 0)) {
        ++quotient;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(quotient, INT32_MIN, INT32_MAX));
}

} // namespace

int32_t sliderEditControl::toPercent(int32_t value, int32_t maximum)
{
    // The product is formed in 64 bits so that a large position cannot overflow. With a maximum of
    // 8, position 1 is 12.5 and shows 12, while position 3 is 37.5 and shows 38.
    return maximum > 0 ? roundedQuotientToEven(int64_t{value} * 100, maximum) : value;
}

int32_t sliderEditControl::fromPercent(int32_t percent, int32_t maximum)
{
    return maximum > 0 ? roundedQuotientToEven(int64_t{percent} * maximum, 100) : percent;
}

void sliderEditControl::setPercent(bool percent)
{
    mPercent = percent && mMaximum > 0;
    show();
}

void sliderEditControl::mergeValue(int32_t value)
{
    // Clamping comes before the comparison, so two values beyond the same limit count as equal.
    // Merging 5, 5 and 7 leaves the slider at 5 with "No Change" in the edit, and further values
    // then have no effect.
    const int32_t clamped = std::clamp(value, mMinimum, mMaximum);
    if (!mMerged) {
        mMerged = true;
        setValue(clamped);
    } else if (!mNoChange && clamped != mValue) {
        setNoChange("No Change");
    }
}

sliderEditControl::~sliderEditControl()
{
    // The handlers are bound to this object, so they must come off before it goes. The pointers
    // are not owning, and the controls must still exist at this point.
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
        const int32_t shown = mPercent ? toPercent(mValue, mMaximum) : mValue;
        // ChangeValue, unlike SetValue, sends no text event.
        mEdit->ChangeValue(mNoChange ? wxString::FromUTF8(mNoChangeText) : wxString(std::to_string(shown)));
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
    int32_t typed = 0;
    // Text that is not yet a number, such as an empty field or a lone minus sign, leaves the value
    // and the slider alone.
    if (!readEdit(typed)) {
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

bool sliderEditControl::readEdit(int32_t& position) const
{
    if (mEdit == nullptr) {
        return false;
    }
    std::string text = mEdit->GetValue().utf8_string();
    // A percentage may keep its sign.
    if (mPercent && !text.empty() && text.back() == '%') {
        text.pop_back();
    }
    int32_t typed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), typed);
    // The whole text must be a number, so "12x" is refused. In percent mode with a maximum of 8,
    // "50%" gives position 4.
    if (error != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    position = mPercent ? fromPercent(typed, mMaximum) : typed;
    return true;
}

void sliderEditControl::onEditLeft(wxFocusEvent& event)
{
    event.Skip();
    // With a maximum of 100, a typed 500 has already been stored as 100, and this makes the edit
    // say so.
    show();
}

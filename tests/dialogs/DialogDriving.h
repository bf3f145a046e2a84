#pragma once
// Driving dialogs on the test display as the user does: the pointer moved
// onto a control and clicked (without a window manager the keyboard follows
// the pointer), with the toolkit's events run in between.
#include <gtest/gtest.h>

#include <wx/uiaction.h>
#include <wx/window.h>

#include "common/TestSupport.h"

namespace dialog_driving {

inline void settle(int milliseconds = 60)
{
    testing_support::pumpEventsUntil([] { return false; }, milliseconds);
}

inline void clickOn(wxUIActionSimulator& user, wxWindow* window)
{
    ASSERT_NE(window, nullptr);
    const wxRect place = window->GetScreenRect();
    user.MouseMove(place.GetLeft() + place.GetWidth() / 2, place.GetTop() + place.GetHeight() / 2);
    settle(30);
    user.MouseClick();
    settle();
}

} // namespace dialog_driving

#include <gtest/gtest.h>

#include <wx/app.h>

#include "app/frameWindow.h"
#include "common/TestSupport.h"

using testing_support::ensureGui;
using testing_support::pumpEventsUntil;

TEST(FrameWindow, OpensTitledOlvaroAndGoesAwayWhenClosed)
{
    ensureGui();
    auto* frame = new frameWindow();
    frame->Show();
    EXPECT_EQ(gFrameWindow, frame);
    EXPECT_EQ(frame->GetTitle(), "Olvaro");
    EXPECT_TRUE(pumpEventsUntil([&] { return frame->IsShownOnScreen(); }));

    EXPECT_TRUE(frame->Close());
    EXPECT_TRUE(pumpEventsUntil([] { return gFrameWindow == nullptr; }));
}

#include <gtest/gtest.h>

#include <wx/app.h>

#include "FrameTestSupport.h"

using testing_support::OpenFrame;
using testing_support::pumpEventsUntil;

TEST(FrameWindow, OpensAtItsStoredPlaceAndGoesAwayWhenClosed)
{
    OpenFrame frame;
    ASSERT_NE(frame.get(), nullptr);
    EXPECT_EQ(gFrameWindow, frame.get());
    EXPECT_EQ(frame->GetTitle(), "Olvaro 9.0");
    EXPECT_EQ(frame->GetId(), kFrameWindowId);
    EXPECT_EQ(frame->GetMinSize(), wxSize(kFrameMinWidth, kFrameMinHeight));
    EXPECT_EQ(frame->GetPosition(), wxPoint(150, 160));
    EXPECT_EQ(frame->GetSize(), wxSize(700, 500));

    EXPECT_TRUE(frame->Close());
    EXPECT_TRUE(pumpEventsUntil([] { return gFrameWindow == nullptr; }));
}

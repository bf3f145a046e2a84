#pragma once
// The toolkit's file dialog as a person answers it on the road desktop.
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "road/RoadSession.h"

namespace road {

// Types a full path into the file dialog that is showing and confirms it:
// into the location field (opened with ctrl+l) of an open dialog, over the
// selected name of a save dialog.
inline void answerFileDialog(RoadSession& session, const std::string& dialogPattern, const std::string& path,
                             bool openLocation)
{
    using namespace std::chrono_literals;
    const auto dialog = session.waitForWindow(dialogPattern, 15s);
    ASSERT_TRUE(dialog.has_value()) << "no file dialog " << dialogPattern;
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    session.keys({openLocation ? "ctrl+l" : "ctrl+a"});
    session.settle(500ms);
    session.typeText(path);
    session.settle(500ms);
    session.keys({"Return"});
}

} // namespace road

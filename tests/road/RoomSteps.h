#pragma once
// Steps in the room dialog ("Room Specification") of the real program.
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/ScreenChecks.h"

namespace road {

// Picks the entry of the list right of the label: a click opens its
// pop-up over the list, and a click on the entry's text takes it.
inline bool pickRoomListEntry(RoadSession& session, const Screenshot& shot, const std::string& label,
                              const std::string& entry)
{
    using namespace std::chrono_literals;
    const auto at = findText(shot, label, {0, 0, shot.width, shot.height}, 0.1);
    EXPECT_TRUE(at.has_value()) << "no " << label;
    if (!at) {
        return false;
    }
    session.click(at->x + at->width + 60, at->y + at->height / 2);
    session.settle(1000ms);
    const auto open = dialogShowing(session, {entry});
    EXPECT_TRUE(open.has_value());
    if (!open) {
        return false;
    }
    open->savePng(artifactFolder() / ("room-dialog-list-" + entry + ".png"));
    const auto item = findText(*open, entry, {0, 0, open->width, open->height}, 0.1);
    EXPECT_TRUE(item.has_value()) << "the pop-up shows no " << entry;
    if (!item) {
        return false;
    }
    session.click(item->x + item->width / 2, item->y + item->height / 2);
    session.settle(1000ms);
    return true;
}

// On the room dialog's General page as shown: "Use Room Type" cleared and
// the name typed into "Room Name". False when either does not show.
inline bool nameRoomByHand(RoadSession& session, const Screenshot& shown, const std::string& name)
{
    using namespace std::chrono_literals;
    const Rect all{0, 0, shown.width, shown.height};
    const auto useType = findMarkedLabel(shown, "Use Room Type", all, 0.1);
    EXPECT_TRUE(useType.has_value()) << "no Use Room Type box";
    const auto field = findText(shown, "Room Name", all, 0.1);
    EXPECT_TRUE(field.has_value()) << "no Room Name";
    if (!useType || !field) {
        return false;
    }
    session.click(useType->x + useType->width / 2, useType->y + useType->height / 2);
    session.settle(500ms);
    session.click(field->x + field->width + 60, field->y + field->height / 2);
    session.settle(500ms);
    session.keys({"ctrl+a"});
    session.typeText(name);
    session.settle(500ms);
    return true;
}

} // namespace road

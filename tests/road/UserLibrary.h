#pragma once
// The user library as an earlier session would have left it: a first run of
// the program makes the fixed libraries, then the user library gets the
// elements, each filed under its folders in view 1.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "library/LibMgr.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryView.h"
#include "road/LibrarySearchSteps.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/ScreenChecks.h"

namespace road {

struct UserLibraryEntry {
    const libObjectElement* element = nullptr;
    std::vector<std::string> folders;
};

// The user library's file; none, with what failed, when the first run or
// the library did not come.
inline std::optional<std::filesystem::path> fillUserLibrary(RoadSession& session,
                                                            const std::vector<UserLibraryEntry>& entries,
                                                            std::string& failure)
{
    const std::optional<std::string> frame = session.startAndActivate();
    if (!frame.has_value()) {
        failure = "the first run showed no frame";
        return std::nullopt;
    }
    session.settle();
    if (!exitWithFileMenu(session, *frame).has_value()) {
        failure = "the first run did not end";
        return std::nullopt;
    }
    std::optional<std::filesystem::path> path = findFileBelow(session.folder() / "home", "User_Library.brolt");
    if (!path.has_value()) {
        failure = "the first run made no user library";
        return std::nullopt;
    }
    LibraryDatabase database(path->string());
    auto view = database.loadLibraryView(1);
    if (view == nullptr) {
        failure = "the user library has no view 1";
        return std::nullopt;
    }
    {
        LibraryDatabaseTransaction transaction(database);
        for (const UserLibraryEntry& entry : entries) {
            view->addItem(database.storeLibraryObject(*entry.element), entry.folders);
        }
        transaction.commit();
    }
    database.storeLibraryView(1, std::move(view));
    return path;
}

// In the open "Select Library Object" chooser: the item of the name picked
// in the tree (User Libraries clicked, then opened level by level from the
// keyboard until the name shows; then clicked) and taken with OK. What
// failed, empty when the chooser closed with the item taken.
inline std::string pickInLibraryChooser(RoadSession& session, const std::string& name)
{
    using namespace std::chrono_literals;
    const std::optional<std::string> window = session.waitForWindow("^Select Library Object$", std::chrono::seconds(15));
    if (!window.has_value()) {
        return "no library chooser: " + otherWindows(session);
    }
    session.settle(1500ms);
    std::optional<TextMatch> label;
    for (int level = 0; level < 4 && !label; ++level) {
        const auto chooser = session.screenshotWithMenus();
        if (!chooser.has_value()) {
            return "no picture of the chooser";
        }
        const Rect whole{0, 0, chooser->width, chooser->height};
        // A tree item stands right of its icon.
        label = findMarkedLabel(*chooser, name, whole);
        if (label) {
            break;
        }
        if (level == 0) {
            const auto user = findText(*chooser, "User Libraries", whole);
            if (!user.has_value()) {
                return "no User Libraries in the chooser";
            }
            session.click(user->x + user->width / 2, user->y + user->height / 2);
            session.settle(500ms);
        }
        session.keys({"Right"});
        session.settle(500ms);
        session.keys({"Down"});
        session.settle(500ms);
    }
    if (!label.has_value()) {
        return "the chooser shows no \"" + name + "\"";
    }
    session.click(label->x + label->width / 2, label->y + label->height / 2);
    session.settle();
    const auto picked = session.screenshotWithMenus();
    if (!picked.has_value()) {
        return "no picture of the chooser";
    }
    // The chooser's own buttons: those of a dialog behind it may show
    // beside it.
    Rect below{0, label->y, picked->width, picked->height};
    if (const std::optional<Rect> placed = searchWindowBox(session, *window)) {
        below.left = std::max(0, placed->left);
        below.right = std::min(picked->width, placed->right);
        below.bottom = std::min(picked->height, placed->bottom);
    }
    std::optional<TextMatch> ok = findText(*picked, "&OK", below, 0.1);
    if (!ok) {
        // Its label read beside the button's edge: OK lies right of Cancel.
        const auto cancel = findText(*picked, "&Cancel", below, 0.1);
        if (!cancel.has_value()) {
            return "no Cancel and OK buttons in the chooser";
        }
        ok = TextMatch{};
        ok->x = cancel->x + cancel->width + 70;
        ok->y = cancel->y;
        ok->height = cancel->height;
    }
    session.click(ok->x + ok->width / 2, ok->y + ok->height / 2);
    session.settle();
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (session.waitForWindow("^Select Library Object$", 200ms) && std::chrono::steady_clock::now() < end) {
    }
    return session.waitForWindow("^Select Library Object$", 200ms).has_value() ? "OK left the chooser open" : "";
}

} // namespace road

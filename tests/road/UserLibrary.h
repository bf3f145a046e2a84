#pragma once
// The user library as an earlier session would have left it: a first run of
// the program makes the fixed libraries, then the user library gets the
// elements, each filed under its folders in view 1.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "library/LibMgr.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryView.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"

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

} // namespace road

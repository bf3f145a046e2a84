#pragma once
// A home of its own for the library browser's tests (under Xvfb): materials
// stored in library files under their folders, and a panel of the browser in
// a frame over them.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <wx/frame.h>

#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "library/LibMgr.h"
#include "library/LibraryBrowserLayout.h"
#include "library/LibraryDatabase.h"
#include "library/ui/LibraryPanel.h"
#include "library/LibraryView.h"
#include "library/libraryManager.h"
#include "materials/matDesc.h"
#include "shell/AppPaths.h"
#include "shell/PrefMgr.h"

namespace library_test {

inline std::shared_ptr<libObjectElement> libraryMaterial(const std::string& name)
{
    auto object = std::make_shared<matDesc>();
    object->setName(name);
    auto element = std::make_shared<libObjectElement>(object, true);
    element->setName(name);
    element->setKind(8);
    return element;
}

// Stores the materials each under its folders in view 1; a locked library
// also has its lock set.
inline void fillLibraryFile(const std::filesystem::path& path, int category,
                            const std::vector<std::pair<std::string, std::vector<std::string>>>& entries,
                            bool locked = false)
{
    std::filesystem::create_directories(path.parent_path());
    LibraryDatabase database(path.string());
    database.getConnection()->set_synchronous_flag(0);
    database.setCategoryId(category);
    auto view = database.loadLibraryView(1);
    ASSERT_NE(view, nullptr);
    {
        LibraryDatabaseTransaction transaction(database);
        for (const auto& [name, folders] : entries) {
            view->addItem(database.storeLibraryObject(*libraryMaterial(name)), folders);
        }
        transaction.commit();
    }
    database.storeLibraryView(1, std::move(view));
    if (locked) {
        database.setLocked(true);
    }
}

class LibraryTreeHome : public testing::Test {
protected:
    LibraryTreeHome()
        : mRoot(testing_support::makeTempFolder("library_tree")), mData("XDG_DATA_HOME", (mRoot / "data").string())
    {
        testing_support::ensureGui();
        LibraryDatabaseManager::terminate();
        getPrefMgr().setText(kPrefUserSettingsFolder, (mRoot / "settings").string() + "/");
        getPrefMgr().setText(kPrefLibraryPath, (mRoot / "referenced").string() + "/");
        getPrefMgr().setInt(library_browser::kAttributesPreference, 0);
    }
    ~LibraryTreeHome() override
    {
        if (mFrame != nullptr) {
            mFrame->Destroy();
            testing_support::pumpEventsUntil([] { return false; }, 50);
        }
        LibraryDatabaseManager::terminate();
    }
    LibraryPanel& makePanel(int mode = LibraryPanel::kBrowserMode, const wxSize& size = wxSize(600, 400))
    {
        mFrame = new wxFrame(nullptr, wxID_ANY, "library tree", wxDefaultPosition, size);
        mPanel = new LibraryPanel(mFrame, mode, LibrarySearchCriteria());
        mFrame->Show();
        testing_support::pumpEventsUntil([this] { return mPanel->isLayoutDone(); }, 3000);
        return *mPanel;
    }
    std::vector<std::string> childLabels(LibraryTreeControl& tree, const wxTreeItemId& node)
    {
        std::vector<std::string> labels;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree.GetFirstChild(node, cookie); child.IsOk();
             child = tree.GetNextChild(node, cookie)) {
            labels.push_back(tree.getLabel(child));
        }
        return labels;
    }
    wxTreeItemId childNamed(LibraryTreeControl& tree, const wxTreeItemId& node, const std::string& label)
    {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree.GetFirstChild(node, cookie); child.IsOk();
             child = tree.GetNextChild(node, cookie)) {
            if (tree.getLabel(child) == label) {
                return child;
            }
        }
        return {};
    }

    std::filesystem::path mRoot;
    testing_support::PreferencesGuard mPrefs;
    testing_support::EnvironmentGuard mData;
    wxFrame* mFrame = nullptr;
    LibraryPanel* mPanel = nullptr;
};

} // namespace library_test

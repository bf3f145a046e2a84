#pragma once
// What the tests of saving, opening and undo share: folders of their own for
// the backups and the snapshots, a view that shows a document, and the
// reports of a code.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/PrefMgr.h"
#include "cad/Line.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "shell/TovelView.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/UndoRedo.h"
#include "document/baseIOStream.h"
#include "document/fileIOStream.h"

namespace testing_support {

inline int reportsOf(const ReportWatch& watch, int code)
{
    int n = 0;
    for (const MessageRecord& record : watch.added()) {
        n += record.code == code ? 1 : 0;
    }
    return n;
}

// Puts a view into a slot of the view table and the previous one back.
class ViewSlotGuard {
public:
    ViewSlotGuard(int slot, TovelView* view) : mSlot(slot), mPrevious(getViewSlot(slot)) { setViewSlot(slot, view); }
    ~ViewSlotGuard() { setViewSlot(mSlot, mPrevious); }
    ViewSlotGuard(const ViewSlotGuard&) = delete;
    ViewSlotGuard& operator=(const ViewSlotGuard&) = delete;

private:
    int mSlot;
    TovelView* mPrevious;
};

// A view kept open on a document, in slot 0 for its lifetime.
class OpenView {
public:
    explicit OpenView(Document& document, int slot = 0) : mGuard(slot, &mView)
    {
        mView.setDocument(&document);
        mView.setOpen(true);
        mView.setViewType(1);
    }
    TovelView& view() { return mView; }

private:
    TovelView mView;
    ViewSlotGuard mGuard;
};

// Preferences of a test's own: the user settings folder (backups), the undo
// folder, no backup delay; all put back when the test ends.
class FileSettings {
public:
    explicit FileSettings(const std::string& name)
        : mRoot(makeTempFolder(name)), mSettings(mRoot / "settings"), mUndo(mRoot / "undo"),
          mFiles(mRoot / "files")
    {
        std::filesystem::create_directories(mSettings);
        std::filesystem::create_directories(mUndo);
        std::filesystem::create_directories(mFiles);
        PrefMgr& prefs = getPrefMgr();
        // Saving stores every preference: all of them need their values.
        prefs.setDefaults();
        prefs.setText(kPrefUserSettingsFolder, mSettings.string() + "/");
        prefs.setText(kPrefUndoPath, mUndo.string() + "/");
        prefs.setInt(kPrefUndoLevels, 10);
        prefs.setInt(kPrefUndoDelay, 0);
        prefs.setInt(kPrefBackupFrequency, 1);
    }
    const std::filesystem::path& settings() const { return mSettings; }
    const std::filesystem::path& undo() const { return mUndo; }
    std::string file(const std::string& name) const { return (mFiles / name).string(); }

private:
    PreferencesGuard mPreferences;
    std::filesystem::path mRoot;
    std::filesystem::path mSettings;
    std::filesystem::path mUndo;
    std::filesystem::path mFiles;
};

// The names of the files in a folder, in name order.
inline std::vector<std::string> filesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Breaks every write that reaches byte limit of a file whose path holds the
// text, for its lifetime.
class WriteFault {
public:
    WriteFault(std::string pathPart, uint64_t limit)
        : mGuard(fileIOStream::setWriteFaultHook,
                 [part = std::move(pathPart), limit](const std::string& path, uint64_t position, size_t count) {
                     return path.find(part) != std::string::npos && position + count > limit;
                 })
    {
    }

private:
    HookGuard<fileIOStream::WriteFaultHook> mGuard;
};

// Undo and redo of the document asked from the view and run at once, as the
// main frame runs them when the posted message arrives.
inline void undoNow(Document& document, TovelView& view)
{
    document.postUndo(&view);
    processPostedUndoRedo();
}
inline void redoNow(Document& document, TovelView& view)
{
    document.postRedo(&view);
    processPostedUndoRedo();
}

// The document as its snapshots and saves write it; its count of unsaved
// changes stays as it was.
inline std::string documentBytes(Document& document)
{
    memoryBufferIOStream stream(Document::kCurrentFileVersion, baseIOStream::kAccessReadWrite, 0);
    const int32_t unsaved = document.getUnsavedChanges();
    EXPECT_EQ(document.writeToStream(stream), 0);
    document.setUnsavedChanges(unsaved);
    return std::string(stream.bytes().begin(), stream.bytes().end());
}

// A plan with a first floor and its defaults.
inline std::unique_ptr<Document> makePlanDocument()
{
    auto document = std::make_unique<Document>();
    document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
    document->setFloorPlan(1, std::make_unique<plan>(document.get()));
    return document;
}

// Draws a CAD line from (x, 0) to (x, 10) on the first floor: the line's x
// tells the lines of a floor apart.
inline void drawLineAt(Document& document, double x)
{
    document.getFloorPlan(1)->addObject(new Line(pvector(Location2(x, 0), Location2(x, 10))));
}

// The x of every CAD line on the first floor, in list order.
inline std::vector<double> lineXs(Document& document)
{
    std::vector<double> xs;
    if (plan* floor = document.getFloorPlan(1)) {
        for (lobject* object : floor->getAnnotationList()) {
            if (auto* line = dynamic_cast<Line*>(object)) {
                xs.push_back(line->getPvector().getStart().x);
            }
        }
    }
    return xs;
}

} // namespace testing_support

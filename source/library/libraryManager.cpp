/*
 * Makes the one library manager on first use and gives it a module set for each kind, addressed by
 * the kind's number. Kind names load separately and are then copied into the sets, so a set has no
 * name from here until loadKindNames has run. The browser's attribute bits live in the
 * preferences, so reading or changing them needs no manager.
 */
#include "library/libraryManager.h"

#include <memory>

#include "library/LibMgr.h"
#include "edit/WaitCursorManager.h"
#include "library/libModule.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"

namespace {
constexpr int kKindNamesString = 2044;
constexpr int kLibraryKindNameCount = 27;
std::unique_ptr<libraryManager> gLibraryManager;
} // namespace

libraryManager& libraryManager::getInstance()
{
    if (!gLibraryManager) {
        // The constructor is private, so std::make_unique could not call it.
        gLibraryManager.reset(new libraryManager());
    }
    return *gLibraryManager;
}

bool libraryManager::exists()
{
    return gLibraryManager != nullptr;
}

libraryManager::libraryManager()
{
    for (int kind = 0; kind < kKindCount; ++kind) {
        mModuleSets.push_back(std::make_unique<libModuleSet>());
    }
}

// Defined here because destroying the sets needs the complete libModuleSet, which the header only
// declares.
libraryManager::~libraryManager() = default;

void libraryManager::loadKindNames()
{
    if (mNamesLoaded) {
        return;
    }
    mKindNames.clear();
    loadStringList(kKindNamesString, kLibraryKindNameCount, ',', mKindNames);
    mNamesLoaded = true;
    nameModuleSets();
}

void libraryManager::nameModuleSets()
{
    const ScopedWaitCursorDisable noWaitCursor(WaitCursorManager::getInstance());
    for (int kind = 0; kind < kKindCount; ++kind) {
        libModuleSet& set = *mModuleSets[static_cast<size_t>(kind)];
        // Sets are matched to names by index; a kind past the end of the list gets an empty name.
        set.mName = static_cast<size_t>(kind) < mKindNames.size() ? mKindNames[static_cast<size_t>(kind)] : std::string();
        set.mKindIndex = static_cast<int16_t>(kind);
    }
}

libModuleSet& libraryManager::getModuleSet(int kind)
{
    // A negative kind converts to a huge index, so at() throws std::out_of_range for it too.
    return *mModuleSets.at(static_cast<size_t>(kind));
}

void libraryManager::release()
{
    // Only the flag is reset: the old names stay readable until the next loadKindNames replaces
    // them.
    mNamesLoaded = false;
    closeSearchDialog();
    for (const auto& set : mModuleSets) {
        set->clearModules();
    }
    mCurrentElement.reset();
    mChosenElement.reset();
}

void libraryManager::shutdown()
{
    if (exists()) {
        getInstance().release();
    }
}

void libraryManager::terminate()
{
    gLibraryManager.reset();
}

bool libraryManager::testAttributes(int32_t mask)
{
    return (getPrefMgr().getInt(kPrefLibraryBrowserAttributes) & mask) != 0;
}

void libraryManager::setAttribute(int32_t bit, bool on)
{
    int32_t value = getPrefMgr().getInt(kPrefLibraryBrowserAttributes);
    if (on) {
        // The two layouts exclude each other.
        if ((bit & kStackedLayout) != 0) {
            // With 0x8 stored, turning on 0x4 clears 0x8 here and stores 0x4; other bits stay.
            value &= ~kSideBySideLayout;
        }
        if ((bit & kSideBySideLayout) != 0) {
            value &= ~kStackedLayout;
        }
    }
    getPrefMgr().setInt(kPrefLibraryBrowserAttributes, on ? (value | bit) : (value & ~bit));
}


#pragma once
// The library managers: the databases of library elements and the manager of
// the library browser. Here their lifetime and the browser's attribute bits.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class libObjectElement;

class LibraryDatabaseManager {
public:
    // Created on first use.
    static LibraryDatabaseManager& getInstance();
    static bool exists();

private:
    LibraryDatabaseManager() = default;
};

class libraryManager {
public:
    // The bit of "Library Browser Attributes" that marks the browser open.
    static constexpr int32_t kBrowserOpen = 0x8000;

    static libraryManager& getInstance();
    static bool exists();
    // Ends the manager at shutdown; getInstance makes a new one afterwards.
    static void terminate();

    // Whether any of the bits is set in "Library Browser Attributes".
    static bool testAttributes(int32_t mask);
    static void setAttribute(int32_t bit, bool on);

    // The element selected in the library browser (empty for none); the
    // library placement tools place copies of its object.
    void getCurrentElement(std::shared_ptr<libObjectElement>& element) const { element = mCurrentElement; }
    void setCurrentElement(std::shared_ptr<libObjectElement> element) { mCurrentElement = std::move(element); }

    // Adds an element the program made (an imported picture) to the user's
    // library, under the user library's top folder of that name.
    void addUserElement(std::shared_ptr<libObjectElement> element, const std::string& folderName);

    // Set when the user asks for the browser's default position and size:
    // the browser takes its default layout the next time it is shown.
    void setResetLayout(bool on) { mResetLayout = on; }
    bool isResetLayoutPending() const { return mResetLayout; }

    // Why the last library load gave no element: 0 the element was written
    // by a newer version, 2 its object could not be read; none after a load
    // that found nothing wrong.
    std::optional<int> getDatabaseError() const { return mDatabaseError; }
    void setDatabaseError(int problem) { mDatabaseError = problem; }
    void clearDatabaseError() { mDatabaseError.reset(); }

private:
    libraryManager() = default;
    std::optional<int> mDatabaseError;
    std::shared_ptr<libObjectElement> mCurrentElement;
    bool mResetLayout = false;
};

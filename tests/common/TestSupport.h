#pragma once
// Shared helpers of the test executables.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace testing_support {

// A fresh private folder below the run's temporary root, removed at exit.
std::filesystem::path makeTempFolder(const std::string& name);

// The folder of this run's user data ($XDG_DATA_HOME set by the test main).
std::filesystem::path userDataRoot();

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

// Starts the GUI toolkit once for the executable (needs a display).
void ensureGui();
// Runs pending GUI events until the predicate holds or the time is up.
bool pumpEventsUntil(const std::function<bool()>& done, int milliseconds = 5000);

// Runs the work on a new thread with a stack of the given size (as a loader
// thread has) and waits for it. False when the thread could not be started.
bool runOnThreadWithStack(size_t stackBytes, const std::function<void()>& work);

} // namespace testing_support

#pragma once
// The frame of the tools that fill one library database as a whole (the
// legacy library converter and the like): the target opened, the tool's work
// in one transaction, the outcome told, and the browser's tree reloaded.
#include <cstdint>
#include <string>

class LibraryDatabase;

class LibraryGenerator {
public:
    LibraryGenerator() = default;
    // Lets the docked browser show the target's new contents.
    virtual ~LibraryGenerator();
    LibraryGenerator(const LibraryGenerator&) = delete;
    LibraryGenerator& operator=(const LibraryGenerator&) = delete;

    // False: nothing is opened and nothing runs.
    virtual bool prepare() = 0;
    virtual void generate() = 0;
    virtual void finish() = 0;
    // The name the success message gives ("Import" unless said).
    virtual std::string getName() const;

    // Runs the tool on the target: generate inside one transaction, commit,
    // finish, report. A cancel of a progress window rolls back quietly;
    // every other failure rolls back and is thrown on.
    void run(const std::string& targetPath);
    LibraryDatabase* openTarget();
    // Shows the outcome: the recorded failure's text, or the success.
    void report();

    const std::string& getTargetPath() const { return mTargetPath; }

protected:
    std::string mTargetPath;
    std::string mErrorText;
    int32_t mFailed = 0;
};

// The import's choice for a library of the same name that exists already:
// 1 Append (keep it and add), 0 Replace (remove it first). The last one
// confirmed is kept for the rest of the run.
namespace import_library_options {
constexpr int kReplace = 0;
constexpr int kAppend = 1;
int rememberedChoice();
void rememberChoice(int choice);
// The question of the options window for the library's name (the name is
// an argument of the text, never part of its format).
std::string questionText(const std::string& libraryName);
} // namespace import_library_options

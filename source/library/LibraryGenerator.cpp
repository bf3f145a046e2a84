#include "library/LibraryGenerator.h"

#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "library/LibraryDatabase.h"
#include "library/libraryManager.h"
#include "shell/StringTable.h"

namespace {

constexpr const char* kGeneratorSource = "LibraryGenerator.cpp";
constexpr int kGeneratorFailedMessage = 272032175;
constexpr int kGeneratorDoneMessage = 272032287;
int gImportChoice = import_library_options::kReplace;

} // namespace

LibraryGenerator::~LibraryGenerator()
{
    if (!mTargetPath.empty() && libraryManager::exists()) {
        try {
            libraryManager::getInstance().reloadDatabaseInBrowser(mTargetPath);
        } catch (...) {
            // A destructor passes nothing on: the next reload shows the library.
        }
    }
}

std::string LibraryGenerator::getName() const
{
    return loadResourceString(2233);
}

LibraryDatabase* LibraryGenerator::openTarget()
{
    return LibraryDatabaseManager::getInstance().getDatabase(mTargetPath);
}

void LibraryGenerator::run(const std::string& targetPath)
{
    if (!prepare()) {
        return;
    }
    mTargetPath = targetPath;
    LibraryDatabase* database = openTarget();
    if (database == nullptr) {
        throw VixException(kGeneratorSource, __LINE__, kVixNullPointer, "database");
    }
    LibraryDatabaseTransaction transaction(*database);
    try {
        generate();
        transaction.commit();
        finish();
        report();
    } catch (const VixException& error) {
        transaction.rollback();
        if (error.getCode() == kVixCancelled) {
            return;
        }
        throw;
    } catch (...) {
        transaction.rollback();
        throw;
    }
}

void LibraryGenerator::report()
{
    if (mFailed != 0) {
        getMessagingSystem().ask(kGeneratorSource, __LINE__, kInformation, kGeneratorFailedMessage, kButtonsOK,
                                 {mErrorText});
    } else {
        getMessagingSystem().ask(kGeneratorSource, __LINE__, kInformation, kGeneratorDoneMessage, kButtonsOK,
                                 {getName()});
    }
}

namespace import_library_options {

int rememberedChoice()
{
    return gImportChoice;
}

void rememberChoice(int choice)
{
    gImportChoice = choice == kAppend ? kAppend : kReplace;
}

std::string questionText(const std::string& libraryName)
{
    return formatMessageText(loadResourceString(2088), {libraryName});
}

} // namespace import_library_options

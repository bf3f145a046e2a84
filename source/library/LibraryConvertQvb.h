#pragma once
// Converting legacy library module files (.qvb) into library database items:
// every element of each chosen module stored in the target database, filed
// in its view under folders named after the source folders, the module
// files and the module folders, whose names also become keywords.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "library/LibraryGenerator.h"

class LibraryDatabase;
class LibraryView;
class libObjectElement;
class pictIO;
class progressDlg;

class LibraryConvert_qvb_to_db : public LibraryGenerator {
public:
    LibraryConvert_qvb_to_db();
    ~LibraryConvert_qvb_to_db() override;

    bool prepare() override;
    void generate() override;
    void finish() override;
    std::string getName() const override;

    bool selectSources();
    void collectFromFolder(const std::string& path);
    bool containsLegacyFiles(const std::string& path) const;
    static std::string makeUniquePath(const std::string& path);
    static std::string getExtension(const std::string& path);
    void convertIntoTarget();
    void convertToSeparateDatabases();
    void convertPath(LibraryDatabase& database, const std::string& path, const std::string& prefix);
    void collectLegacyFiles(const std::string& path, std::vector<std::string>& folderNames);
    void readLegacyQvbLibrary(const std::string& file, std::vector<std::string> folderNames, LibraryView& view,
                              LibraryDatabase& database);
    bool readModuleStart(pictIO& file);
    void readLegacyElements(pictIO& file, int32_t count, std::vector<std::string>& folderNames, LibraryView& view,
                            LibraryDatabase& database);
    void fixConvertedKind(libObjectElement& element) const;

    // The remembered legacy folder (the process keeps it).
    static std::string& rememberedFolder();

    std::unique_ptr<progressDlg> progress;
    std::map<std::string, std::vector<std::string>> files;
    bool quiet = false;
    bool automatic = false;
    int16_t moduleKind = 0;
    int32_t category = 1;
    bool separateDatabases = false;
    bool folderMode = false;
    std::vector<std::string> selected;
};

// The command that converts chosen legacy files into the import library;
// a failure is told with its text.
void runLegacyLibraryConversion();

/*
 * Sorts paths into kinds by looking up their lower-cased extension in sets that live as long as
 * the process, and builds or compares document names on top of that. The classifying functions
 * fill the sets before they look anything up, so their callers need no set-up call, while
 * getFileExtensionSet reads the sets as they stand. The older-style thumbnail test and the
 * same-document test both go through classifyFileExtension, so an extension added to a set can
 * change their answers too. checkPlanExtension uses no set and may rewrite the path it is given.
 */
#include "document/FileKind.h"

#include <array>
#include <set>

#include "shell/fileString.h"
#include "error/MessagingSystem.h"
#include "foundation/VixUtil.h"

namespace {

constexpr int kAskPlanExtension = 272030923;

// Sets 1 to 9; index 0 is the fallback that stays empty.
std::array<std::set<std::string>, 10>& extensionSets()
{
    static std::array<std::set<std::string>, 10> sets;
    return sets;
}

void fill(FileKind kind, std::initializer_list<const char*> extensions)
{
    std::set<std::string>& set = extensionSets()[size_t(kind)];
    // Leaving a filled set alone lets every lookup ask for the filling again at little cost. It
    // also means that all extensions of a kind must come in one call, since a second call for that
    // kind adds nothing.
    if (!set.empty()) {
        return;
    }
    for (const char* extension : extensions) {
        set.insert(extension);
    }
}

void fillLegacyPlans()
{
    std::set<std::string>& set = extensionSets()[size_t(kFileKindLegacyPlan)];
    if (!set.empty()) {
        return;
    }
    // Floors 0 to 11 as one character; files, backups, companions and their backups.
    static const char kFloors[] = "0123456789ab";
    // Four stems times twelve floor characters give 48 extensions: floor 10 of a plan is ".pla"
    // and its backup ".pba".
    for (const char* stem : {".pl", ".pb", ".ca", ".cb"}) {
        for (const char* floor = kFloors; *floor != '\0'; ++floor) {
            set.insert(std::string(stem) + *floor);
        }
    }
}

bool holds(FileKind kind, const std::string& extension)
{
    return extensionSets()[size_t(kind)].count(extension) != 0;
}

std::string lowerExtensionInFileKind(const std::string& path)
{
    return toLowerCase(fileString(path).getExtension());
}

bool equalsIgnoringCase(const std::string& a, const std::string& b)
{
    return fileString(a) == fileString(b);
}

} // namespace

void initFileExtensionSets()
{
    fill(kFileKindPlan, {".plan"});
    fill(kFileKindMetafile, {".emf", ".wmf"});
    fillLegacyPlans();
    fill(kFileKindPicture, {".jpg", ".png", ".thm", ".bmp", ".gif", ".tif", ".pcx"});
    fill(kFileKindLibrary, {".brolt", ".broltz"});
}

FileKind classifyFileExtension(const std::string& path)
{
    initFileExtensionSets();
    const std::string extension = lowerExtensionInFileKind(path);
    // No extension is put into two sets, so the order of the kinds does not affect the answer; it
    // would if two kinds came to share one.
    for (FileKind kind : {1, 3, 2, 4, 5, 6, 7, 8, 9}) {
        if (holds(kind, extension)) {
            return kind;
        }
    }
    return kFileKindUnknown;
}

const std::set<std::string>& getFileExtensionSet(FileKind kind)
{
    // Any kind outside 1 to 9 is sent to index 0, so the array is not read past its ends.
    return extensionSets()[kind >= 1 && kind <= 9 ? size_t(kind) : 0];
}

bool isPlanFileName(const std::string& path)
{
    initFileExtensionSets();
    const std::string extension = lowerExtensionInFileKind(path);
    return holds(kFileKindLegacyPlan, extension) || holds(kFileKindPlan, extension);
}

bool isLayoutFileName(const std::string& path)
{
    initFileExtensionSets();
    const std::string extension = lowerExtensionInFileKind(path);
    return holds(kFileKindLegacyLayout, extension) || holds(kFileKindLayout, extension);
}

std::string makeThumbnailFileName(const std::string& documentPath, bool isLayout, const std::string& path)
{
    const std::string stem = fileString(path.empty() ? documentPath : path).getPathWithoutExtension();
    return stem + (isLayout ? "_l.jpg" : "_p.jpg");
}

bool isCompanionThumbnail(const std::string& candidate, const std::string& documentPath, FileKind kind)
{
    const fileString picture(candidate);
    const std::string title = picture.getFileTitle();
    const std::string documentTitle = fileString(documentPath).getFileTitle();
    if (picture.getExtension() != ".jpg") {
        return false;
    }
    if (title == documentTitle) {
        return true;
    }
    // The title can still end in a document's extension once ".jpg" is gone: "house.pl1.jpg"
    // leaves "house.pl1", which classifies as a legacy plan and starts with the document title
    // "house".
    if (classifyFileExtension(title) != kind) {
        return false;
    }
    return toLowerCase(title).find(toLowerCase(documentTitle)) == 0;
}

bool isSameDocumentFile(const fileString& a, const fileString& b)
{
    const auto asDocument = [](const fileString& name) {
        // Both names are brought to today's form before they are compared, so "house.pl0" and
        // "house.pb3" in one folder both become "house.plan" and count as the same document.
        switch (classifyFileExtension(name.str())) {
        case kFileKindLegacyPlan: return name.getFolder() + name.getFileTitle() + ".plan";
        case kFileKindLegacyLayout: return name.getFolder() + name.getFileTitle() + ".layout";
        default: return name.str();
        }
    };
    return equalsIgnoringCase(asDocument(a), asDocument(b));
}

int checkPlanExtension(fileString& path)
{
    const std::string extension = path.getExtension();
    if (equalsIgnoringCase(extension, ".plan") || equalsIgnoringCase(extension, ".layout")) {
        return kPlanExtensionAccepted;
    }
    const int answer =
        getMessagingSystem().ask(__FILE_NAME__, __LINE__, kQuestion, kAskPlanExtension, kButtonsOKCancel);
    if (answer != kAnswerOK) {
        return kPlanExtensionDeclined;
    }
    path = fileString(path.getFolder() + path.getFileTitle() + ".plan");
    return kPlanExtensionChanged;
}

#pragma once
// What a file is, decided by its extension alone, and the names derived from
// a document's file name: its thumbnail, the older names that stand for the
// same document, and the plan extension a saved file must carry.
#include <cstdint>
#include <set>
#include <string>

class fileString;

using FileKind = int32_t;
constexpr FileKind kFileKindUnknown = 0;
constexpr FileKind kFileKindPlan = 1;
constexpr FileKind kFileKindLayout = 2;       // no extension has this kind yet
constexpr FileKind kFileKindLegacyPlan = 3;   // per-floor files, their backups and companions
constexpr FileKind kFileKindLegacyLayout = 4; // no extension has this kind yet
constexpr FileKind kFileKindPicture = 5;
constexpr FileKind kFileKindReserved6 = 6;
constexpr FileKind kFileKindMetafile = 7;
constexpr FileKind kFileKindReserved8 = 8;
constexpr FileKind kFileKindLibrary = 9;

// Fills the extension sets of the kinds; a set that is already full is left.
void initFileExtensionSets();
// The kind of a path's lower-cased extension; 0 when no set holds it.
FileKind classifyFileExtension(const std::string& path);
// The lower-case extensions (dot included) of a kind from 1 to 9; an empty
// set for any other value. Does not fill the sets.
const std::set<std::string>& getFileExtensionSet(FileKind kind);
// Extensions of the plan kinds (3, then 1) and of the layout kinds (4, then 2).
bool isPlanFileName(const std::string& path);
bool isLayoutFileName(const std::string& path);

// The thumbnail picture of a document: the given path (or, when it is empty,
// the document's own path) without its extension, then "_l.jpg" for a
// layout and "_p.jpg" for a plan.
std::string makeThumbnailFileName(const std::string& documentPath, bool isLayout, const std::string& path);
// Whether a ".jpg" picture is a thumbnail of an older style that belongs to
// the document: the same title, or (for a title that classifies as the kind
// given) a title that starts with the document's title, without regard to case.
bool isCompanionThumbnail(const std::string& candidate, const std::string& documentPath, FileKind kind);

// Whether two file names name the same document: an old per-floor name
// counts as the ".plan" file of its folder and title (an old layout name as
// the ".layout" file), and names compare without regard to case.
bool isSameDocumentFile(const fileString& a, const fileString& b);

// Answers of checkPlanExtension.
constexpr int kPlanExtensionAccepted = 0;
constexpr int kPlanExtensionChanged = 1;
constexpr int kPlanExtensionDeclined = 3;
// A path ending in ".plan" or ".layout" (any case) is accepted; for another
// the user is asked (message 272030923) whether it should end in ".plan", and
// on OK it is changed to folder + title + ".plan".
int checkPlanExtension(fileString& path);

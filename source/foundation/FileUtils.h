#pragma once
// Thin synchronous wrappers over the file system, used by documents, libraries,
// preferences and the start-up checks. None of them throws or reports; each
// answers a failure value. Paths use '/'.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class wxWindow;

// The access test of the C library (mode 0 existence, 2 write, 4 read, 6 both)
// made with critical-error boxes off: 0 when allowed, -1 otherwise and for a
// null path.
int accessQuietly(const char* path, int mode);
bool fileExists(const char* path);
bool fileExists(const std::string& path);
bool isFileReadable(const std::string& path);
bool isFileWritable(const std::string& path);

// Removes a file (not a folder); true when it was removed.
bool deleteFile(const std::string& path);

// True while another open file of the path holds an exclusive lock on it,
// such as the FileLockHandle of a document that is open. A file nobody
// locks, one that cannot be opened, and a missing file give false.
bool isFileInUse(const std::string& path);

// An open file that holds an exclusive advisory lock (flock) on a document
// while the document is open, so that other copies of the program see the
// file as in use. Released at the latest when the handle ends.
class FileLockHandle {
public:
    FileLockHandle() = default;
    ~FileLockHandle();
    FileLockHandle(FileLockHandle&& other) noexcept;
    FileLockHandle& operator=(FileLockHandle&& other) noexcept;
    FileLockHandle(const FileLockHandle&) = delete;
    FileLockHandle& operator=(const FileLockHandle&) = delete;

    // Releases any lock held, then opens the file and takes the lock without
    // waiting; false (and no handle) when the file cannot be opened or
    // someone else holds a lock on it.
    bool lock(const std::string& path);
    // Unlocks and closes the file; the handle is empty afterwards in every case.
    void release();
    bool isHeld() const;

private:
    int mDescriptor = -1;
};

// Writes every byte to the descriptor, going on after short writes and
// interrupted calls; false when the system refuses a write.
bool writeAll(int descriptor, const void* data, size_t size);
bool writeAll(int descriptor, const std::string& bytes);

// The steps that store a written file. Every writer checks each of them;
// a test makes one fail through setFileStepFault, as a full or failing disk
// would.
enum class FileStep { flush, sync, close, rename };
using FileStepFault = std::function<bool(FileStep step, const std::string& path)>;
// Installs the fault (an empty one for none); answers the one it replaced.
FileStepFault setFileStepFault(FileStepFault fault);
// True when a test's fault breaks this step of the file at path.
bool isFileStepFaulted(FileStep step, const std::string& path);
// fsync, and close, of a descriptor written for the file at path: false when
// the data could not be stored. The descriptor is closed in every case.
bool syncDescriptor(int descriptor, const std::string& path);
bool closeDescriptor(int descriptor, const std::string& path);

// A new version of a file, written beside it and put in its place only when it
// is complete, so that a failed write never destroys the previous file. The
// new file is created exclusively under a fresh name in the target's folder
// (the target's name, a dot and six letters or digits; the rename stays on one
// file system), takes the mode of an existing target, and is removed when the
// replacement ends without install().
//
// While the replacement lives it holds an exclusive advisory lock (flock) on
// its new file. A new file of the target that nobody holds was left by a
// writer that was killed: create() removes those first, so that they do not
// pile up beside the target.
class FileReplacement {
public:
    FileReplacement() = default;
    ~FileReplacement() { discard(); }
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Creates the new file for the target; newFileMode is the mode when the
    // target does not exist yet (the process's umask applies). Answers the
    // open descriptor, -1 on failure. The caller writes and closes it (or
    // hands it to a C stream that closes it), then calls install().
    int create(const std::string& target, unsigned newFileMode);
    // Renames the new file over the target and, with forceFolder, forces
    // the folder onto the disk; false (and the new file removed, the target
    // untouched when the rename failed) when that fails. A file whose data
    // need not outlive the session (an undo snapshot) leaves the folder
    // alone: forcing it waits for the disk.
    bool install(bool forceFolder = true);
    // Removes the new file unless it was installed; nothing to do afterwards.
    void discard();
    const std::string& getTemporaryPath() const { return mTemporary; }
    const std::string& getTarget() const { return mTarget; }

private:
    void releaseLock();

    std::string mTarget;
    std::string mTemporary;
    // A second descriptor of the new file that keeps its lock after the
    // caller has closed its own, until the file is renamed or removed.
    int mLock = -1;
};

// The target that a file of this name would replace when it is the new file
// of a replacement (a name, a dot and six letters or digits); empty for any
// other name.
std::string replacementTargetOf(const std::string& path);

// Removes the new files of replacements of the target that were left behind
// (same folder, the target's name and the replacement suffix, regular files
// of this user that no running writer holds). Errors are ignored.
void removeStaleReplacements(const std::string& target);

// Replaces the file at path by the bytes so that the file is either the old
// one or the whole new one, never a part: the bytes go to a new file in the
// target's folder, which is flushed to disk and then renamed over the target.
// An existing target's permissions are kept; a new file is readable by its
// owner only. False (the old file untouched, no temporary file left) on any
// failure. Every writer of a user's file saves through it.
bool replaceFileAtomically(const std::string& path, const std::string& bytes);

// Copies source over target through a FileReplacement: the target is
// either its old self or a whole copy. False when the source cannot be read
// or the copy cannot be completed.
bool copyFileReplacingSafely(const std::string& source, const std::string& target);

// Creates every missing folder of a path (a trailing '/' is implied); true when
// the folder exists afterwards.
bool createDirectories(const std::string& folder);

// Removes every file (folders are left alone) of the wildcard's folder whose
// name matches the wildcard's last component. Errors are ignored.
void deleteFilesMatching(const std::string& wildcardPath);

// Copies source to target. When the target exists and overwrite is false,
// nothing is copied and the answer is true.
bool copyFileTo(const std::string& source, const std::string& target, bool overwrite);

// False for a missing file; true when the file is writable or its owner write
// permission could be added so that it is.
bool makeWritable(const std::string& path);

// Kinds of shellFileOperation.
constexpr int kShellCopy = 0;
constexpr int kShellMove = 1;
constexpr int kShellTrash = 2;
constexpr int kShellTrashQuietly = 3;
// The longest path shellFileOperation accepts.
constexpr std::size_t kShellMaxPath = 260;

// Copies or moves a file or folder (into the target when the target is an
// existing folder, else to the target's name, creating missing folders and
// replacing existing files), or moves it to the user's trash (the target is
// not used). 0 on success; 1 when a path is longer than kShellMaxPath or the
// source does not exist; otherwise the system error number of the failure.
// Nothing asks the user anything, so the owner window is not used.
int shellFileOperation(const std::string& source, const std::string& target, int kind, wxWindow* owner);

// The length in bytes of a regular file (at most 0xFFFFFFFF); 0 when the file
// does not exist or cannot be opened.
uint32_t fileLength(const std::string& path);

// Copy and move through shellFileOperation, with trailing '/' removed from
// both paths; moving creates the target's folder first.
bool shellCopyFile(const std::string& source, const std::string& target);
bool shellMoveFile(const std::string& source, const std::string& target);

// Appends to the list, as folder + '/' + name, every entry of the folder whose
// name matches the pattern ('*' and '?', any letter case, "*.*" matches every
// name, "." and ".." included when they match). With recursive set, a matching
// subfolder is searched first (the same way) and then listed itself. Entries
// come in name order; folders reached through a symbolic link are listed but
// not searched.
void findFiles(const std::string& folder, const std::string& pattern, std::vector<std::string>& list,
               bool recursive);

// Replaces the list with the names of the folder's files, in name order, and
// with includeFolders set also the names of its folders ("." and ".."
// included), each with a trailing '/'.
void listFolder(const std::string& folder, std::vector<std::string>& list, bool includeFolders);

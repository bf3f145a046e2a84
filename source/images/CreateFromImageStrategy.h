#pragma once
// What a picture from outside (pasted, or an imported file) becomes. A
// strategy takes the picture and makes its kind of object. The file-saving
// strategies keep the picture as a JPEG file of the user's own folder of
// their kind and add a library element holding the object made for it,
// from which the user then places it; they place nothing.
#include <memory>
#include <string>
#include <vector>

class bmpBox;
class imageObj;
class lobject;

class CreateFromImageStrategy {
public:
    virtual ~CreateFromImageStrategy() = default;
    // The box placed for the picture, or null when nothing was placed.
    virtual bmpBox* create(const imageObj& picture) = 0;
};

// The steps the file-saving strategies share: the picture saved as the
// first free "<name>.jpg", "<name>_1.jpg" ... of the user's folder of the
// kind (data folder, then sub-folder), the object made for that file and a
// library element of the file's title holding it. The picture's file is
// created exclusively (an existing file is never overwritten) and every
// write, sync and close is checked: a picture that cannot be saved leaves
// no file and no element.
class FileSavingImageStrategy : public CreateFromImageStrategy {
public:
    bmpBox* create(const imageObj& picture) override;

protected:
    // The user data folder of the kind, and the resource strings of the
    // sub-folder and the file name.
    virtual std::string getDataFolder() const = 0;
    virtual int getSubFolderString() const = 0;
    virtual int getFileNameString() const = 0;
    // The library category of the element; negative leaves the element's.
    virtual int getLibraryCategory() const { return -1; }
    // Whether the busy cursor is kept off while the strategy runs.
    virtual bool keepsWaitCursorOff() const { return false; }
    // The object the element holds, for the saved file.
    virtual std::shared_ptr<lobject> makeObject(const imageObj& picture, const std::string& path) const = 0;
};

class BackdropFromImageStrategy : public FileSavingImageStrategy {
public:
    // Category "Backdrops" of the library.
    static constexpr int kLibraryCategory = 10;

protected:
    std::string getDataFolder() const override;
    int getSubFolderString() const override { return 2120; }
    int getFileNameString() const override { return 2125; }
    int getLibraryCategory() const override { return kLibraryCategory; }
    std::shared_ptr<lobject> makeObject(const imageObj& picture, const std::string& path) const override;
};

// The picture becomes a billboard of the default size (its shape is not
// taken: the image dialog resets the ratio on request).
class ImageFromImageStrategy : public FileSavingImageStrategy {
protected:
    std::string getDataFolder() const override;
    int getSubFolderString() const override { return 2123; }
    int getFileNameString() const override { return 2124; }
    bool keepsWaitCursorOff() const override { return true; }
    std::shared_ptr<lobject> makeObject(const imageObj& picture, const std::string& path) const override;
};

// The picture becomes the texture of a new material named after the file,
// coloured with the picture's average colour when it has one.
class MaterialFromImageStrategy : public FileSavingImageStrategy {
public:
    // Category "Materials" of the library.
    static constexpr int kLibraryCategory = 8;

protected:
    std::string getDataFolder() const override;
    int getSubFolderString() const override { return 8814; }
    int getFileNameString() const override { return 2122; }
    int getLibraryCategory() const override { return kLibraryCategory; }
    bool keepsWaitCursorOff() const override { return true; }
    std::shared_ptr<lobject> makeObject(const imageObj& picture, const std::string& path) const override;
};

// The picture placed as a picture box in the plan of the front view, fitted
// to the view; without a plan view in front the user is warned and nothing
// is placed.
class BmpBoxFromImageStrategy : public CreateFromImageStrategy {
public:
    // "A picture can only be inserted into a plan view. ..."
    static constexpr int kNoPlanViewMessage = 272030024;
    bmpBox* create(const imageObj& picture) override;
};

// Writes the bytes as a new file at base + ".jpg", or else the first of
// base + "_1.jpg", "_2.jpg" ... that does not exist, created exclusively
// (never following a link, never replacing a file); the path written, or
// empty when the file could not be created or stored whole (nothing is
// left behind then).
std::string writeNewPictureFile(const std::string& base, const std::vector<uint8_t>& bytes);

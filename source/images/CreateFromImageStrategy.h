#pragma once
// What a picture from outside (an imported file) becomes. A strategy takes
// the picture and makes its kind of object; the backdrop strategy keeps the
// picture as a file of the user's own backdrops and adds a library element
// for it, from which the user then places it.
#include <string>

class bmpBox;
class imageObj;

class CreateFromImageStrategy {
public:
    virtual ~CreateFromImageStrategy() = default;
    // The box placed for the picture, or null when nothing was placed.
    virtual bmpBox* create(const imageObj& picture) = 0;
};

class BackdropFromImageStrategy : public CreateFromImageStrategy {
public:
    // Category "Backdrops" of the library.
    static constexpr int kLibraryCategory = 10;
    // Saves the picture as "New BackDrop.jpg" (or the first "_n" name that is
    // free) in the user's own backdrop folder and adds a library element
    // holding a backdrop of that file; places nothing.
    bmpBox* create(const imageObj& picture) override;
};

// base + ".jpg" when no such file exists, else base + "_1.jpg", "_2.jpg" ...,
// the first that does not exist.
std::string firstFreePicturePath(const std::string& base);

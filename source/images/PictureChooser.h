#pragma once
// Asking the user for a picture file to place.
#include <functional>
#include <string>

// The file chooser with its preview box over the main frame, titled
// "Import Picture File" and offering the six picture kinds together and
// one by one; true with the chosen path, false (the path emptied) when the
// user cancelled.
bool choosePictureFile(std::string& path);

// The question the picture boxes ask when they have no picture file yet.
// The program answers it with choosePictureFile; model code asks through
// askPictureFile, which without an answer asks nothing and answers false.
using PictureFileQuestion = std::function<bool(std::string& path)>;
// Installs the answer; answers the one it replaced.
PictureFileQuestion setPictureFileQuestion(PictureFileQuestion question);
bool askPictureFile(std::string& path);

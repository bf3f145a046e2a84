#pragma once
// Asking the user for a picture file to place.
#include <string>

// The file chooser with its preview box over the main frame, titled
// "Import Picture File" and offering the six picture kinds together and
// one by one; true with the chosen path, false (the path emptied) when the
// user cancelled.
bool choosePictureFile(std::string& path);

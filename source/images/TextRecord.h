#pragma once
// Texts that old record files store as records of their own after the
// record of the object they belong to (texture paths, category names).
#include <string>

class pictIO;

// Reads the next record when it is a text record and answers its text; any
// other record is left for the next reader and the answer is empty. With
// locate, the text is a texture path and is looked up where the picture is
// now.
std::string readTextRecord(pictIO& file, bool locate);

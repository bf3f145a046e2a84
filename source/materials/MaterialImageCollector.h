#pragma once
// Gathers the image files that the materials of objects use, each once, in
// the order first met.
#include <cstdint>
#include <string>
#include <vector>

class MaterialImageCollector {
public:
    // Adds a file unless it is already there; empty names are kept out.
    void addImageFile(const std::string& file);
    const std::vector<std::string>& getFiles() const { return mFiles; }

private:
    std::vector<std::string> mFiles;
};

#pragma once
// The standard paper sizes of page setup.
#include <string>
#include <vector>

struct PaperSize {
    double width = 0.0;
    double height = 0.0;
    bool millimetres = false;
    std::string name;
};

class PaperSizeTable {
public:
    static PaperSizeTable& getInstance();
    const std::vector<PaperSize>& getSizes() const { return mSizes; }
    // The file the sizes came from; empty for the built-in list.
    const std::string& getSource() const { return mSource; }

private:
    friend void readSheetSizes(const std::string& path);
    std::vector<PaperSize> mSizes;
    std::string mSource;
};

// Fills the table from a sheet-size file ("width,height,mm-flag,name" lines),
// or with the built-in list when the file cannot be read or holds no size.
void readSheetSizes(const std::string& path);

#pragma once
// The program-wide list of paper sizes ("sheetSizes.sheet"): read at
// start-up, edited as a whole by the customize-paper dialog, which writes it
// back.
#include <string>
#include <vector>

struct sheetSize {
    double width = 0.0;
    double height = 0.0;
    // The size is given in millimetres (else in inches).
    bool metric = false;
    std::string name;
    bool operator==(const sheetSize&) const = default;
};

// The list, in the order it is shown.
std::vector<sheetSize>& getSheetSizeList();
// The built-in list (used when the file does not open).
std::vector<sheetSize> getBuiltInSheetSizes();
// The sheet new plans and layouts start on: the largest standard sheet that
// fits the largest paper printed on, an ISO sheet in millimetres when metric.
sheetSize getDefaultSheetSize(bool metric);

// Fills the list from the file, or with the built-in list when it does not
// open. A file of no sizes gives an empty list; of a damaged file the whole
// entries before the damage are kept (reported).
void readSheetSizes(const std::string& path);
// Writes the list: 0, or -1 after the warning 272015536 with the path. The
// previous file stays whole when the write fails.
int writeSheetSizes(const std::string& path);
// Writes the given sizes in the same way, leaving the program's list alone.
int writeSheetSizes(const std::string& path, const std::vector<sheetSize>& sizes);
// Whether the file can be written (the warning 272015536 with the path when
// not); an existing file is left as it is.
bool canWriteSheetSizes(const std::string& path);

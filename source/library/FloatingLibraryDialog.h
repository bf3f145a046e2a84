#pragma once
// What material dialogs use of the library browser: the search for the
// library item that holds an object equal to a given one, and the browser as
// a modal dialog in material-selection mode.
//
// The library databases hold no items yet, so the search finds none and the
// browser, with nobody to answer for it, chooses nothing (-32765 and no
// material). An answerer installed here (tests, scripted runs) answers for
// the browser.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class coreWindow;
class lobject;
class matDesc;

// The record of a library item: its two ids and its two texts.
struct LibraryItemRecord {
    int32_t id = -1;
    int32_t parentId = -1;
    std::string name;
    std::string path;
    bool operator==(const LibraryItemRecord&) const = default;
};

// Finds the library item that holds an object equal to the one visited.
class FindObjectInLibraryVisitor {
public:
    explicit FindObjectInLibraryVisitor(const lobject& object);
    const std::optional<LibraryItemRecord>& getRecord() const { return mRecord; }

private:
    std::optional<LibraryItemRecord> mRecord;
};

class FloatingLibraryDialog {
public:
    static constexpr int16_t kLibraryMaterialChosen = static_cast<int16_t>(-32765);

    // What the browser answered in material-selection mode: the number chosen
    // (kLibraryMaterialChosen when a library material was chosen) and the
    // material.
    struct MaterialChoice {
        int16_t number = kLibraryMaterialChosen;
        std::shared_ptr<matDesc> material;
    };
    struct MaterialRequest {
        int32_t selectionMode = 0;
        std::optional<LibraryItemRecord> startItem;
    };
    // Answers for the browser: true for OK with the choice filled in.
    using MaterialAnswerer = std::function<bool(const MaterialRequest& request, MaterialChoice& choice)>;
    static MaterialAnswerer setMaterialAnswerer(MaterialAnswerer answerer);

    // Runs the browser over the owner, starting on the item; true after OK.
    // The choice is left alone on Cancel.
    static bool runMaterialSelection(coreWindow* owner, const MaterialRequest& request, MaterialChoice& choice);
};

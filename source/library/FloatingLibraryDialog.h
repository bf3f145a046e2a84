#pragma once
// What material dialogs use of the library browser: the search for the
// library item that holds an object equal to a given one, and the browser as
// a modal dialog in material-selection mode.
//
// In the running program the chooser window asks the user; an answerer
// installed here (tests, scripted runs) answers in its place. Without either
// (no main window) nothing is chosen (-32765 and no material).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "library/libraryManager.h"

class coreWindow;
class lobject;
class matDesc;
class libObjectElement;

// Finds the library item that holds an object equal to the one visited.
class FindObjectInLibraryVisitor {
public:
    explicit FindObjectInLibraryVisitor(const lobject& object);
    const std::optional<LibraryItemData>& getRecord() const { return mRecord; }

private:
    std::optional<LibraryItemData> mRecord;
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
        std::optional<LibraryItemData> startItem;
    };
    // Answers for the browser: true for OK with the choice filled in.
    using MaterialAnswerer = std::function<bool(const MaterialRequest& request, MaterialChoice& choice)>;
    static MaterialAnswerer setMaterialAnswerer(MaterialAnswerer answerer);

    // Runs the browser over the owner, starting on the item; true after OK.
    // The choice is left alone on Cancel.
    static bool runMaterialSelection(coreWindow* owner, const MaterialRequest& request, MaterialChoice& choice);

    // --- The chooser's material code ---------------------------------------------
    // What the chooser in material mode holds: the material and its 16-bit
    // code (0x8003 a library material, 0x8000 the default material, 0x8002 or
    // the negated number a chosen default).
    static constexpr uint16_t kCodeLibraryMaterial = 0x8003;
    static constexpr uint16_t kCodeDefaultMaterial = 0x8000;
    static constexpr uint16_t kCodeDefaultOfPlan = 0x8002;
    struct MaterialState {
        std::shared_ptr<matDesc> material;
        uint16_t code = kCodeLibraryMaterial;
        // The element chosen in the library (its object when a material).
        void takeLibrarySelection(const std::shared_ptr<libObjectElement>& element);
        // The "Use default material" box switched: true when it is now on.
        void useDefaultMaterial(bool on, const std::shared_ptr<libObjectElement>& selection);
        // A default material of the plan chosen by its number.
        void takeDefaultMaterial(int32_t number, std::shared_ptr<matDesc> material);
    };
};

// The chooser window run modally in material mode (FloatingLibraryWindow.cpp);
// false without the running program's main window or after Cancel.
bool runMaterialChooser(coreWindow* owner, const FloatingLibraryDialog::MaterialRequest& request,
                        FloatingLibraryDialog::MaterialChoice& choice);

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

#include "library/LibrarySearch.h"
#include "model/Visitor.h"

class coreWindow;
class lobject;
class matDesc;
class libObjectElement;
class libElement;
class baseSymbol;
class Backdrop;
class moldingObject;
class plantImage;
class sprinklerObject;
class lineStyle;

// Finds the library item that holds an object equal to the one visited, and
// the library categories that fit the object (a type mask). Classes that are
// named in the library search by their name; the others take every item of
// their category as a candidate. The first equal candidate is the found item.
class FindObjectInLibraryVisitor : public BaseVisitor,
                                   public Visitor<const lobject>,
                                   public Visitor<const baseSymbol>,
                                   public Visitor<const matDesc>,
                                   public Visitor<const Backdrop>,
                                   public Visitor<const moldingObject>,
                                   public Visitor<const plantImage>,
                                   public Visitor<const sprinklerObject>,
                                   public Visitor<const lineStyle>,
                                   public Visitor<const libElement> {
public:
    FindObjectInLibraryVisitor();
    // Visits the object at once.
    explicit FindObjectInLibraryVisitor(const lobject& object);

    bool visit(const lobject& object) override;
    bool visit(const baseSymbol& object) override;
    bool visit(const matDesc& object) override;
    bool visit(const Backdrop& object) override;
    bool visit(const moldingObject& object) override;
    bool visit(const plantImage& object) override;
    bool visit(const sprinklerObject& object) override;
    bool visit(const lineStyle& object) override;
    bool visit(const libElement& element) override;

    uint32_t getTypeMask() const { return mTypeMask; }
    LibraryItemData getFoundItem() const { return mFoundItem; }
    // The found item, none when nothing equal was found.
    std::optional<LibraryItemData> getRecord() const;
    const LibrarySearchCriteria& getCriteria() const { return mCriteria; }

    // The mask of one library category: its bit, the category taken modulo
    // 32 as the processor shifts (255 gives 0x80000000, no category).
    static uint32_t categoryMask(int32_t category);

private:
    // Searches with the criteria and takes the first candidate the test finds
    // equal.
    void findEqual(const std::function<bool(const lobject& candidate)>& equal);
    void search(uint32_t mask, const std::string* word, const std::function<bool(const lobject& candidate)>& equal);

    LibrarySearchCriteria mCriteria;
    LibraryItemData mFoundItem;
    uint32_t mTypeMask = 0;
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

    // Answers for the chooser on a type mask (tests, scripted runs): the
    // element taken with OK, null for Cancel.
    using ChooserAnswerer =
        std::function<std::shared_ptr<libObjectElement>(uint32_t typeMask, const LibraryItemData& startItem)>;
    static ChooserAnswerer setChooserAnswerer(ChooserAnswerer answerer);
    // Runs the chooser (or the answerer): the element the user picked and
    // took with OK; null after Cancel, or when OK found no item picked.
    static std::shared_ptr<libObjectElement> runChooser(coreWindow* owner, uint32_t typeMask,
                                                        const LibraryItemData& startItem);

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

// The chooser window run modally on the categories of the mask, starting on
// the item (FloatingLibraryWindow.cpp): the element taken with OK; null
// without the running program's main window or after Cancel.
std::shared_ptr<libObjectElement> runLibraryChooser(coreWindow* owner, uint32_t typeMask,
                                                    const LibraryItemData& startItem);

// The chooser window run modally in material mode (FloatingLibraryWindow.cpp);
// false without the running program's main window or after Cancel.
bool runMaterialChooser(coreWindow* owner, const FloatingLibraryDialog::MaterialRequest& request,
                        FloatingLibraryDialog::MaterialChoice& choice);

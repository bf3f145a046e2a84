#pragma once
// Storing the selected plan objects in the library: "Add to Library" (445)
// takes each object's first library category, "Add to Library As..." (23487)
// asks which one where the object allows several. The objects land in the
// import library through the library manager.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "edit/EditCommandBehavior.h"
#include "model/Visitor.h"

class lobject;
class cabinet;
class SymbolObject;
class ArchitecturalBlock;
class Electrical;
class nwindow;
class mullOpening;
class cadBlockInst;
class polyLine;
class BillBoard;
class door;
namespace TerrainSpace {
class ElevationPoint;
class Terrain;
} // namespace TerrainSpace

constexpr int32_t kAddToLibraryCommand = 445;
constexpr int32_t kAddToLibraryAsCommand = 23487;
// The category of an object the library cannot hold.
constexpr int32_t kNoLibraryCategory = 255;
// The number of library categories.
constexpr int32_t libCOUNT = 25;

class AddToLibraryBehavior : public EditCommandBehavior {
public:
    AddToLibraryBehavior(edit& owner, int32_t commandId);

    // The library categories an object may be stored in, in the order they
    // are offered (always at least one; 255 alone for none).
    class CategoriesVisitor : public BaseVisitor,
                              public Visitor<const lobject>,
                              public Visitor<const cabinet>,
                              public Visitor<const SymbolObject>,
                              public Visitor<const ArchitecturalBlock>,
                              public Visitor<const Electrical>,
                              public Visitor<const nwindow>,
                              public Visitor<const mullOpening>,
                              public Visitor<const cadBlockInst>,
                              public Visitor<const polyLine>,
                              public Visitor<const BillBoard>,
                              public Visitor<const TerrainSpace::Terrain>,
                              public Visitor<const TerrainSpace::ElevationPoint>,
                              public Visitor<const door> {
    public:
        explicit CategoriesVisitor(int32_t commandId) : mCommandId(commandId) {}
        const std::vector<int32_t>& getCategories() const { return mCategories; }

        bool visit(const lobject& object) override;
        bool visit(const cabinet& object) override;
        bool visit(const SymbolObject& object) override;
        bool visit(const ArchitecturalBlock& object) override;
        bool visit(const Electrical& object) override;
        bool visit(const nwindow& object) override;
        bool visit(const mullOpening& object) override;
        bool visit(const cadBlockInst& object) override;
        bool visit(const polyLine& object) override;
        bool visit(const BillBoard& object) override;
        bool visit(const TerrainSpace::Terrain& object) override;
        bool visit(const TerrainSpace::ElevationPoint& object) override;
        bool visit(const door& object) override;

    private:
        std::vector<int32_t> mCategories;
        int32_t mCommandId;
    };

    // The category the object is stored in, none when it is not stored.
    // With 23487 a category the user already picked in this run is taken
    // without asking again; otherwise the user is asked and the answer joins
    // the chosen ones.
    static std::optional<int32_t> chooseCategory(const lobject& object, int32_t commandId,
                                                 std::vector<int32_t>& chosen);

    // Who answers the "Add to Library As" question: the dialog by default.
    // The answer is the chosen category, or none for Cancel.
    using CategoryQuestion = std::function<std::optional<int32_t>(const std::vector<int32_t>& allowed)>;
    static CategoryQuestion setCategoryQuestion(CategoryQuestion question);

    // Stores every selected object in selection order.
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};

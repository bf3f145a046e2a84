/*
 * Turns a numeric behaviour id into a new EditBehavior bound to an edit controller, and puts such
 * behaviours on the controller. A compile-time table pairs ids with maker functions; create finds
 * the row by binary search, runs its maker and sends a surface visitor over the result. The push
 * functions decide which ids are made: one from the controller's mode, or those left after
 * intersecting what the selected objects allow. The intersection is finished before the first
 * behaviour is made. For an id without a row create throws, while the push functions catch that
 * error, trace it and carry on without the behaviour.
 */
#include "edit/CopyPasteInPlaceCommand.h"
#include "edit/EditBehaviorFactory.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <set>

#include "shell/CommandIds.h"
#include "shell/PrefMgr.h"
#include "edit/AlternateEditSurfaceVisitor.h"
#include "cabinets/ArchitecturalBlockExplode.h"
#include "cad/CadCommands.h"
#include "dimensions/AutoExteriorDimensionsBehavior.h"
#include "dimensions/CreateDimenLineBehavior.h"
#include "dimensions/CreateOrMoveExtensionBehavior.h"
#include "dimensions/MoveWithDimensionBehavior.h"
#include "dimensions/RotateWithDimensionArcBehavior.h"
#include "edit/ArcEditBehavior.h"
#include "edit/ConcentricEditBehavior.h"
#include "edit/ClickCreateBehavior.h"
#include "edit/CreateBoxBehavior.h"
#include "edit/CreateCADLineBehavior.h"
#include "edit/CopyImageAreaCreationBehavior.h"
#include "edit/CornerEditBehavior.h"
#include "edit/CreateCalloutBehavior.h"
#include "edit/CreateEditAreaBehavior.h"
#include "text/CalloutHatEditBehavior.h"
#include "text/CreateRichTextBehavior.h"
#include "text/FollowHyperlinkCommand.h"
#include "text/TextEditTools.h"
#include "edit/CreateCameraBehavior.h"
#include "edit/CreatePasteBehavior.h"
#include "edit/CreatePolylineBehavior.h"
#include "edit/CreateWallBehavior.h"
#include "edit/CreateWallBreakBehavior.h"
#include "edit/DoorSwingEditBehavior.h"
#include "edit/EdgeEditBehavior.h"
#include "edit/EdgeEditBehaviorGroup.h"
#include "edit/EditBehavior.h"
#include "edit/EditCommandBehavior.h"
#include "edit/EndEditBehavior.h"
#include "edit/EndEditBehaviorGroup.h"
#include "edit/FilletEditBehavior.h"
#include "edit/GenericEditBehavior.h"
#include "edit/SelectionEditBehavior.h"
#include "edit/MainAllowedBehaviorsVisitor.h"
#include "edit/PasteAllowedBehaviorsVisitor.h"
#include "edit/CopyBehaviors.h"
#include "edit/MaterialPainterBehavior.h"
#include "edit/MoveEditBehavior.h"
#include "edit/MoveEditBehaviorGroup.h"
#include "edit/PainterSettings.h"
#include "edit/PanEditBehavior.h"
#include "edit/PathWidthEditBehavior.h"
#include "edit/Resize3DEditBehavior.h"
#include "edit/ResizeEditBehavior.h"
#include "stairs/AutoStairWellCommand.h"
#include "stairs/CreateStairSectionBehavior.h"
#include "stairs/StairMoveEditBehavior.h"
#include "terrain/TerrainCommands.h"
#include "view3d/DeleteFaceBehavior.h"
#include "view3d/RenderingTechniqueCommand.h"
#include "wall/WallAlign.h"
#include "edit/Rotate3EditBehavior.h"
#include "edit/RotateEditBehavior.h"
#include "edit/SymetricAngleResizeBehavior.h"
#include "edit/ToolRegistry.h"
#include "edit/edit.h"
#include "edit/editEntry.h"
#include "library/AddToLibraryBehavior.h"
#include "library/LibraryObjectReplace.h"
#include "roof/BuildRoofBehavior.h"
#include "roof/CreateSkylightBehavior.h"
#include "roof/StraightenCurvedRoofEdgeCommand.h"
#include "openings/DoorSideCommands.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "model/lobject.h"

namespace {

using Maker = std::unique_ptr<EditBehavior> (*)(edit&);

// Maker for classes whose constructor takes the controller alone, by reference. Its address goes
// straight into a row; a class that takes a pointer or further arguments gets a lambda or a maker
// of its own instead.
template <class T>
std::unique_ptr<EditBehavior> make(edit& controller)
{
    return std::make_unique<T>(controller);
}

// The maker is a bare function pointer, so a row cannot carry state. Whatever a behaviour needs
// besides the controller is written into the maker, as a template argument or a literal in a
// captureless lambda, or is read by the maker when it runs.
struct FactoryRow {
    int32_t id;
    Maker maker;
};

// One row per behaviour id, ascending. Ids whose classes are not part of the
// program yet have no row and answer as unknown ids.
std::unique_ptr<EditBehavior> makeLineMove(edit& c)
{
    // Read when the behaviour is made: orthogonal movement turns the line
    // drag into its edge drag.
    const bool orthogonal = getPrefMgr().values().getInt(kPrefOrthogonalMovementMode) != 0;
    // The argument is the inverse of the preference. With the preference at 1 the group gets
    // false, the same as row 4 passes, so ids 3 and 4 then build alike; at 0 it gets true. The
    // argument is not revised when the preference changes later: the next behaviour made reads it
    // anew.
    return std::make_unique<MoveLineEditBehaviorGroup>(c, !orthogonal);
}

// Ids 215 to 219 are the painting scopes, in the order of their commands.
template <size_t N>
std::unique_ptr<EditBehavior> makeScope(edit& c)
{
    // N is the offset from id 215, so id 217 takes entry 2. The rows and the order of
    // kPainterScopeCommands must stay matched: swapping two entries of the same type would swap
    // what two ids do, and the code would still compile.
    return std::make_unique<MaterialPainterScopeCommand>(c, kPainterScopeCommands[N]);
}

// Three ids share one class here and differ only in the command number handed over; id 228, for
// instance, passes 20216. The numbers do not rise with the ids, so each pair has to be kept as
// written and cannot be computed from the id.
template <int32_t Command>
std::unique_ptr<EditBehavior> makeBillboard(edit& c)
{
    return std::make_unique<CreateBillboardCommand>(c, Command);
}

// The array's length is deduced from its rows, so a new row needs no count changed elsewhere. Many
// ids are constants that belong to the behaviour classes, and a new value there can put a row out
// of order: the stair move row, for one, has to stay between 5 and 8. Where a class has two rows,
// the extra argument tells them apart, as true and false do for CornerEditBehavior at 16 and 18.
constexpr std::array kRows{
    FactoryRow{1, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<MoveEditBehavior>(&c); }},
    FactoryRow{2, &make<MoveEditBehaviorGroup>},
    FactoryRow{3, &makeLineMove},
    FactoryRow{4, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<MoveLineEditBehaviorGroup>(c, false); }},
    FactoryRow{5, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<GenericEditBehavior>(&c, 5, false); }},
    FactoryRow{StairMoveEditBehavior::kStairMoveBehaviorId,
               [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<StairMoveEditBehavior>(&c); }},
    FactoryRow{8, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<RotateEditBehavior>(&c); }},
    FactoryRow{9, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<Rotate3EditBehavior>(&c); }},
    FactoryRow{10, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<RotateElevationCadGroupBehavior>(&c); }},
    FactoryRow{12, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<ConcentricEditBehavior>(&c); }},
    FactoryRow{13, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<ResizeEditBehavior>(&c); }},
    FactoryRow{14, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<Resize3DEditBehavior>(&c); }},
    FactoryRow{15, &make<CornerResizeEditBehaviorGroup>},
    FactoryRow{16, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<CornerEditBehavior>(&c, true); }},
    FactoryRow{17, &make<CornerEditBehaviorGroup>},
    FactoryRow{18, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<CornerEditBehavior>(&c, false); }},
    FactoryRow{19, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<FilletEditBehavior>(&c); }},
    FactoryRow{20, &make<ResizeEndEditBehaviorGroup>},
    FactoryRow{21, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<EndEditBehavior>(&c); }},
    FactoryRow{22, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<ResizeEndEditBehavior>(&c); }},
    FactoryRow{23, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<ArcEndEditBehavior>(&c); }},
    FactoryRow{24, &make<ArcEndEditBehaviorGroup>},
    FactoryRow{25, &make<EndEditBehaviorGroup>},
    FactoryRow{26, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<EdgeEditBehavior>(&c, false); }},
    FactoryRow{27, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<EdgeEditBehavior>(&c, true); }},
    FactoryRow{28, &make<EdgeEditBehaviorGroup>},
    FactoryRow{29, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<ArcMoveEdgeBehavior>(&c); }},
    FactoryRow{30, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<ArcCurveEditBehavior>(&c); }},
    FactoryRow{31, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<PathWidthEditBehavior>(&c); }},
    FactoryRow{TabEditBehavior::kBehaviorId, &make<TabEditBehavior>},
    FactoryRow{CalloutHatEditBehavior::kBehaviorId, &make<CalloutHatEditBehavior>},
    FactoryRow{38, [](edit& c) -> std::unique_ptr<EditBehavior> {
                   // The id is handed to the object as well, because rows 38 and 39 build the same
                   // class and nothing else in the call tells the two apart.
                   return std::make_unique<CreateOrMoveExtensionBehavior>(c, 38);
               }},
    FactoryRow{39, [](edit& c) -> std::unique_ptr<EditBehavior> {
                   return std::make_unique<CreateOrMoveExtensionBehavior>(c, 39);
               }},
    FactoryRow{40, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<CreateSameWallBehavior>(c); }},
    FactoryRow{43, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<SymetricAngleResizeBehavior>(&c); }},
    FactoryRow{45, &make<RotateWithDimensionArcBehavior>},
    FactoryRow{46, &make<RotateEdgeWithDimensionArcBehavior>},
    FactoryRow{47, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<DoorSwingEditBehavior>(&c); }},
    FactoryRow{48, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<GenericEditBehavior>(&c, 48, true); }},
    FactoryRow{DragCopyBehavior::kBehaviorId, &make<DragCopyBehavior>},
    FactoryRow{ConcentricDragCopyBehavior::kBehaviorId,
               [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<ConcentricDragCopyBehavior>(&c); }},
    FactoryRow{RotateCopyBehavior::kBehaviorId,
               [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<RotateCopyBehavior>(&c); }},
    FactoryRow{RotateCopyElevationCadGroupBehavior::kBehaviorId,
               [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<RotateCopyElevationCadGroupBehavior>(&c); }},
    FactoryRow{CornerCopyBehavior::kFreeBehaviorId,
               [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<CornerCopyBehavior>(&c, true); }},
    FactoryRow{CornerCopyBehavior::kBehaviorId,
               [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<CornerCopyBehavior>(&c, false); }},
    FactoryRow{FilletCopyBehavior::kBehaviorId,
               [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<FilletCopyBehavior>(&c); }},
    FactoryRow{ResizeCopyBehavior::kBehaviorId,
               [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<ResizeCopyBehavior>(&c); }},
    FactoryRow{CornerCopyBehaviorGroup::kBehaviorId, &make<CornerCopyBehaviorGroup>},
    FactoryRow{MoveWithDimensionBehavior::kBehaviorId, &make<MoveWithDimensionBehavior>},
    FactoryRow{CreateSkylightBehavior::kBehaviorCode, &make<CreateSkylightBehavior>},
    FactoryRow{67, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<CreatePolylineBehavior>(c, true); }},
    FactoryRow{68, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<CreateWallBehavior>(c, true); }},
    FactoryRow{69, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<CreatePasteBehavior>(c, false); }},
    FactoryRow{70, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<CreatePasteBehavior>(c, true); }},
    FactoryRow{71, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<CreateCADLineBehavior>(c, true); }},
    FactoryRow{72, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<PanEditBehavior>(c, kPanWindowCommand); }},
    FactoryRow{73, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<PanEditBehavior>(c, kStickyPanCommand); }},
    FactoryRow{74, &make<CreateBoxBehavior>},
    FactoryRow{CreateStairSectionBehavior::kBehaviorCode, &make<CreateStairSectionBehavior>},
    FactoryRow{78, &make<CreateLibraryObjectBehavior>},
    FactoryRow{81, &make<CreateWallBreakBehavior>},
    FactoryRow{MaterialPainterBehavior::kBehaviorCode, &make<MaterialPainterBehavior>},
    FactoryRow{89, &make<CreateDimenLineBehavior>},
    FactoryRow{93, &make<CreateCalloutBehavior>},
    FactoryRow{95, &make<CopyImageAreaCreationBehavior>},
    FactoryRow{105, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<CreateCameraBehavior>(c, 225); }},
    FactoryRow{106, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<CreateCameraBehavior>(c, 431); }},
    FactoryRow{107, &make<CreateMaterialRectBehavior>},
    FactoryRow{109, &make<CreateRescaleRect>},
    FactoryRow{110, &make<CreateEditAreaBehavior>},
    FactoryRow{112, &make<ClickCreateBehavior>},
    FactoryRow{113, &make<ClickCreateBehaviorNoFeedback>},
    FactoryRow{CreateRichTextBehavior::kBehaviorCode, &make<CreateRichTextBehavior>},
    FactoryRow{115, &make<CreateBackdropBehavior>},
    FactoryRow{kDeleteFaceBehaviorCode, &make<DeleteFaceBehavior>},
    FactoryRow{118, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<SelectionEditBehavior>(&c); }},
    FactoryRow{121, &make<LockSubBehaviorStateCommand>},
    FactoryRow{123, &make<NextObjectBehavior>},
    FactoryRow{124, &make<OpenCameraViewBehavior>},
    FactoryRow{126, &make<OpenObjectBehavior>},
    FactoryRow{CopyObjectBehavior::kBehaviorId, &make<CopyObjectBehavior>},
    FactoryRow{129, &make<CopyPasteInPlaceCommand>},
    FactoryRow{130, &make<DeleteObjectBehavior>},
    FactoryRow{135, &make<AccurateMoveBehavior>},
    FactoryRow{149, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<AddToLibraryBehavior>(c, kAddToLibraryCommand); }},
    FactoryRow{150, [](edit& c) -> std::unique_ptr<EditBehavior> { return std::make_unique<AddToLibraryBehavior>(c, kAddToLibraryAsCommand); }},
    FactoryRow{151, &make<ReplaceFromLibraryBehavior>},
    FactoryRow{152, &make<CenterOnWallCommand>},
    FactoryRow{156, &make<MoveToFrontBehavior>},
    FactoryRow{157, &make<BreakObjectBehavior>},
    FactoryRow{168, &make<ChangeToLineOrArcCommand>},
    FactoryRow{172, &make<FlipWallBehavior>},
    FactoryRow{173, &make<AlignWithWallAboveBehavior>},
    FactoryRow{174, &make<AlignWithWallBelowBehavior>},
    FactoryRow{178, &make<ChangeDoorHingeSideCommand>},
    FactoryRow{179, &make<ChangeDoorSwingSideCommand>},
    FactoryRow{180, &make<MakeGableOverOpeningCommand>},
    FactoryRow{181, &make<DeleteGableOverOpeningCommand>},
    FactoryRow{TextAlignBehavior::kBehaviorId, &make<TextAlignBehavior>},
    FactoryRow{192, &make<EditAreaAllowedAnglesCommand>},
    FactoryRow{199, &make<MainEditModeCommand>},
    FactoryRow{204, &make<TerrainSpace::CreateTerrainBehavior>},
    FactoryRow{205, &make<TerrainSpace::BuildTerrainCommand>},
    FactoryRow{206, &make<TerrainSpace::ClearTerrainCommand>},
    FactoryRow{207, &make<ImportGPSBehavior>},
    FactoryRow{213, &make<MaterialPainterCommand>},
    FactoryRow{MaterialPickerBehavior::kBehaviorCode, &make<MaterialPickerBehavior>},
    FactoryRow{215, &makeScope<0>},
    FactoryRow{216, &makeScope<1>},
    FactoryRow{217, &makeScope<2>},
    FactoryRow{218, &makeScope<3>},
    FactoryRow{219, &makeScope<4>},
    FactoryRow{220, &make<MaterialPainterBlendCommand>},
    FactoryRow{227, &makeBillboard<20050>},
    FactoryRow{228, &makeBillboard<20216>},
    FactoryRow{229, &makeBillboard<20077>},
    FactoryRow{FollowHyperlinkCommand::kBehaviorCode, &make<FollowHyperlinkCommand>},
    FactoryRow{252, &make<EditActiveCameraCommand>},
    FactoryRow{253, &make<ExplodeArchitecturalBlockBehavior>},
    FactoryRow{AutoStairWellCommand::kBehaviorCode, &make<AutoStairWellCommand>},
    FactoryRow{StraightenCurvedRoofEdgeCommand::kBehaviorCode, &make<StraightenCurvedRoofEdgeCommand>},
    FactoryRow{BuildRoofBehavior::kBehaviorCode, &make<BuildRoofBehavior>},
    FactoryRow{273, &make<AutoExteriorDimensionsBehavior>},
    FactoryRow{274, &make<EditDefaultBehavior>},
    FactoryRow{RenderingTechniqueCommand::kBehaviorCode, &make<RenderingTechniqueCommand>},
};

// The binary search in findRow works only on ascending ids, so a misplaced row stops the build
// instead of making ids unfindable at run time. Equal neighbours pass, since the comparison is
// strict; of two rows with the same id, findRow would answer the first.
static_assert(std::is_sorted(kRows.begin(), kRows.end(),
                             [](const FactoryRow& a, const FactoryRow& b) { return a.id < b.id; }));

const FactoryRow* findRow(int32_t id)
{
    // The search gives the first row whose id is not below the wanted one, which can be a row with
    // a larger id. For 11 it stops at row 12, the ids differ and the answer is null; for 12 they
    // agree and that row is returned.
    const auto found = std::lower_bound(kRows.begin(), kRows.end(), id,
                                        [](const FactoryRow& row, int32_t wanted) { return row.id < wanted; });
    // The end test has to come first, because an id above the last row leaves no element to read.
    // The pointer leads into the constant table, so it stays valid for the whole run and the
    // caller must not delete it.
    return found != kRows.end() && found->id == id ? &*found : nullptr;
}

// A behaviour that could not be made: an internal trace, never a stop.
void traceFailure(const VixException& exception)
{
    // The error code comes from the exception, but the file and line are those of this call. The
    // trace therefore tells which error occurred, not which id or which push function met it.
    reportInternalErrorCode(__FILE_NAME__, __LINE__, exception.getCode());
}

} // namespace

// The caller owns the result, and each call builds a new object. The surface visit comes last
// because it needs a finished behaviour; code that constructs a behaviour class directly goes
// without that visit.
std::unique_ptr<EditBehavior> EditBehaviorFactory::create(int32_t behaviorId, edit& controller)
{
    std::unique_ptr<EditBehavior> editBehavior;
    if (const FactoryRow* row = findRow(behaviorId)) {
        editBehavior = row->maker(controller);
    }
    // One test covers both an id without a row and a maker that answered null. It must stay ahead
    // of the visit below, which dereferences the pointer. Id 11 has no row, so it ends here.
    if (!editBehavior) {
        VIX_THROW(kVixNullPointer, "editBehavior");
    }
    // Some objects are dragged on another surface than the controller's.
    AlternateEditSurfaceVisitor().visit(*editBehavior);
    return editBehavior;
}

bool EditBehaviorFactory::isKnown(int32_t behaviorId)
{
    // Only the table is consulted and nothing is built, so true does not promise that create will
    // succeed: the maker can still throw.
    return findRow(behaviorId) != nullptr;
}

std::vector<int32_t> EditBehaviorFactory::knownIds()
{
    std::vector<int32_t> ids;
    // The ids come out in table order, which the compile-time check has already shown to be
    // ascending, so no sort is needed.
    std::transform(kRows.begin(), kRows.end(), std::back_inserter(ids), [](const FactoryRow& row) { return row.id; });
    return ids;
}

std::set<int32_t> intersectAllowedSets(const std::vector<std::set<int32_t>>& sets)
{
    // Without this return, front below would be called on an empty vector, which is undefined.
    if (sets.empty()) {
        return {};
    }
    // Starts from the first set and narrows it by one further set per round. {1, 8, 13}, {1, 13,
    // 20} and {13, 26} give {1, 13} after the first round and {13} after the second. A single set
    // comes back unchanged.
    std::set<int32_t> running = sets.front();
    for (size_t i = 1; i < sets.size(); ++i) {
        // The result needs a set of its own, because set_intersection may not write into a range
        // it is reading. Its inputs must be sorted, which std::set guarantees. The end hint suits
        // output that arrives in ascending order.
        std::set<int32_t> both;
        std::set_intersection(running.begin(), running.end(), sets[i].begin(), sets[i].end(),
                              std::inserter(both, both.end()));
        // Swapping hands the new result over without copying its elements; the previous one leaves
        // with the local set at the end of the round.
        running.swap(both);
    }
    return running;
}

std::set<int32_t> collectAllowedBehaviors(edit& controller)
{
    const bool copyMode = controller.getMode() == kCommandCopyMode;
    // Written on every call, with true or false, so a flag left from an earlier copy mode is
    // cleared too. It precedes the loop so that the visitors, which are given the controller, run
    // with the flag already matching the mode.
    controller.setFlag(kEditFlagCopyMode, copyMode);
    std::vector<std::set<int32_t>> sets;
    // With nothing selected the loop adds no set and the answer is empty, though the flag above
    // has still been updated.
    for (lobject* object : controller.getSelection()) {
        // The copy placing mode offers the copy gestures instead of the
        // ordinary edits.
        if (copyMode) {
            // A new visitor for each object keeps the ids gathered for one object apart from those
            // of the next; the intersection depends on having one separate set per object.
            PasteAllowedBehaviorsVisitor visitor(controller);
            object->accept(visitor);
            sets.push_back(visitor.getAllowed());
            continue;
        }
        MainAllowedBehaviorsVisitor visitor(controller);
        object->accept(visitor);
        sets.push_back(visitor.getAllowed());
    }
    // An object that allows nothing still contributes its empty set, and that alone empties the
    // result for the whole selection.
    return intersectAllowedSets(sets);
}

void pushCommandBehavior(edit& controller)
{
    const int32_t code = lookupBehaviorCode(controller.getMode());
    // Zero means that the mode has no behaviour. Returning here keeps such modes quiet: no row has
    // id 0, so create would throw and an ordinary mode would leave an error trace.
    if (code == 0) {
        return;
    }
    // The guard covers create and pushBehavior alike. Only VixException is caught, so an error of
    // another kind, such as std::bad_alloc, still reaches the caller.
    try {
        controller.pushBehavior(EditBehaviorFactory::create(code, controller));
    } catch (const VixException& exception) {
        traceFailure(exception);
    }
}

void addSelectionBehaviors(edit& controller)
{
    // The allowed set is complete before the first push, so a push cannot alter the set being
    // walked. An empty selection gives an empty set and pushes nothing.
    pushBehaviors(controller, collectAllowedBehaviors(controller));
}

void pushBehaviors(edit& controller, const std::set<int32_t>& ids)
{
    for (const int32_t id : ids) {
        // The try block sits inside the loop so that a failure costs only its own id. For {5, 11,
        // 13}, where 11 has no row, 5 is pushed, 11 is traced and 13 still gets its turn. Around
        // the whole loop it would drop every id after the first failure.
        try {
            controller.pushBehavior(EditBehaviorFactory::create(id, controller));
        } catch (const VixException& exception) {
            traceFailure(exception);
        }
    }
}

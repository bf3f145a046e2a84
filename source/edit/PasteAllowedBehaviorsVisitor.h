#pragma once
// Which copy gestures an object offers in the copy placing mode: the drag,
// turn and corner copies and the paste that copies again, each only while
// the clipboard holds something to paste, and the lock that keeps the mode
// for a chain of copies.
#include "edit/AllowedBehaviorVisitor.h"

class CADObject;
class cabinet;
class dormerBox;
class frameBox;
class lobject;

class PasteAllowedBehaviorsVisitor : public AllowedBehaviorVisitor,
                                     public Visitor<lobject>,
                                     public Visitor<frameBox>,
                                     public Visitor<dormerBox>,
                                     public Visitor<cabinet>,
                                     public Visitor<CADObject> {
public:
    // The behaviour ids offered.
    static constexpr int32_t kLockSubBehavior = 121;
    static constexpr int32_t kPasteAndCopyAgain = 70;
    static constexpr int32_t kMainEditMode = 199;

    explicit PasteAllowedBehaviorsVisitor(edit& controller);

    bool visit(lobject& object) override;
    bool visit(frameBox& object) override;
    bool visit(dormerBox& object) override;
    bool visit(cabinet& object) override;
    bool visit(CADObject& object) override;

    // Rooms, landings and the reference outlines of walls exist only
    // through what surrounds them: they cannot be dragged off as copies.
    static bool canStandAlone(const lobject& object);

private:
    void lobjectRules(lobject& object);
    void cadObjectRules(CADObject& object);
    bool mCanPaste;
};

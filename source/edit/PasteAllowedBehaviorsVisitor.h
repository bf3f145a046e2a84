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
class managedDocument;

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
    // Whether the object may be copied by itself: what an edit may not copy
    // (a room, a camera), a door or window sitting in its wall, a
    // footprint, a sun shadow and an arc dimension go only with what holds
    // them.
    static bool canBeCopied(const lobject& object);
    // Whether the object is known by the document it lies in: references to
    // it are kept by its identity there. An object that keeps no identity
    // is known by the lists that hold it; one whose identity another
    // document keeps is not known. A free wrapper stands for the object it
    // holds; one that holds none stands for nothing.
    static bool isIdentified(const lobject& object, const managedDocument& document);

private:
    void lobjectRules(lobject& object);
    void cadObjectRules(CADObject& object);
    bool mCanPaste;
};

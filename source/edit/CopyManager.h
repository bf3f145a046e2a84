#pragma once
// The copy manager: copying the front plan's selection and pasting it
// through the clipboard. Copy puts copies of the selected objects on floor 1
// of a payload document, with the plan blocks and meshes their library
// symbols and block instances show, and puts that document on the
// clipboard as plan-file bytes (and stamps the content); paste reads the
// bytes back as new objects of a plan, moved so that the centre of what was
// copied lands on the paste point, and they take those blocks and meshes
// from the payload into the plan's document.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Location3.h"

class CadRect;
class CopyDataBase;
class Document;
class TovelView;
class basePlan;
class cabinet;
class cadBlockInst;
class edit;
class lobject;

// Where and into what a paste goes.
struct pasteInfo {
    // The plan point the content's centre moves to; the copied position is
    // kept without one.
    std::optional<Location2> clickPoint;
    // The model point under the click (a picked face in 3D views).
    std::optional<Location3> hitPoint;
    // From the reference point to the click (in plan units) and to the hit
    // point (z always 0): set by the paste from the points, or preset to
    // nothing for a paste that keeps the copied place.
    std::optional<Location2> moveOffset;
    std::optional<Location3> hitOffset;
    // The centre of the bounds of the objects pasted, z 0.
    Location3 referencePoint;
    // The plan the objects join; none: nothing is pasted.
    basePlan* destPlan = nullptr;
    // The plan of a picked face's object, when there is one.
    basePlan* facePlan = nullptr;
    // When set, the pasted objects become its selection.
    edit* controller = nullptr;
    TovelView* view = nullptr;
    // The content stamp the placing tool saw when it was made.
    uint32_t stamp = 0;
    // Set by a paste that told the user itself why it failed.
    bool messageShown = false;
    // How many objects the paste brings; only an object that comes alone
    // looks for its own place at the paste point.
    size_t objectCount = 1;
    // The clipboard kind to paste; 0: the best the clipboard offers.
    int32_t kind = 0;
    // The document the clipboard's plan objects were copied from by this
    // program, when known: pasted back there, the numbers they name
    // (materials, blocks) are right as they stand.
    const Document* copiedFrom = nullptr;
};

class CopyManager {
public:
    static CopyManager& getInstance();
    // Tells the frame that what can be copied or pasted may have changed
    // (command 20198).
    static void postPasteStateChanged();
    // Releases what the manager holds for the clipboard; later calls do nothing.
    void closeDown();
    bool isClosedDown() const { return mClosedDown; }

    // Whether the edit holds a selection that Copy can take: not an edit
    // made for a drawing or placing mode, nor a plain selection gesture.
    static bool canCopy(const edit* controller);
    // Whether the clipboard offers anything a paste puts into a plan.
    bool canPaste() const;
    // The kind a paste takes: the best the clipboard offers of those a paste
    // puts into a plan; unknown for none.
    int32_t getPasteKind() const;
    // Plan objects, pictures, text, rich text and file names; not HTML or
    // metafiles.
    static bool pastesIntoPlans(int32_t kind);
    // Whether a paste of the kind acts at once, without a click to place it
    // (everything but plan objects).
    static bool pastesWithoutPlacement(int32_t kind);
    // Copies the edit's selected objects to the clipboard; false when none
    // could be copied (the clipboard keeps what it held) or the clipboard
    // refused them.
    bool copy(edit& controller);
    // Pastes the clipboard's content of the request's kind (the best one
    // when 0) into the request's plan: plan objects as new objects placed at
    // the click, a text as a text object in the middle of the view, file
    // names as files to open. False when nothing could be pasted. The new
    // objects are added to the list, and become the request's edit's
    // selection when it has one.
    bool paste(pasteInfo& info, std::vector<lobject*>& pasted);
    // Changes with every successful copy; 0 before the first.
    uint32_t getContentStamp() const { return mStamp; }
    // Empties the clipboard.
    void clear();
    // A rectangle covering what the clipboard holds, centred where a paste
    // of it moves nothing (its position is the paste's reference point);
    // null when nothing can be pasted. The payload read for it stays held
    // for the paste that follows.
    std::unique_ptr<CadRect> pasteExtent();
    // Whether a payload read from the clipboard is held for the next paste.
    bool holdsPayload() const;
    // Forgets a payload held for the next paste: the paste reads the
    // clipboard again.
    void dropPayload();
    // While set, a paste keeps the objects where they were copied, whatever
    // point the request names (Paste Hold Position).
    bool isPastingWithoutClick() const { return mPasteWithoutClick; }
    void setPastingWithoutClick(bool on) { mPasteWithoutClick = on; }
    // The kind the next placing tool takes up when it is made (0: the best
    // one); Paste Special sets it while it starts the tool.
    int32_t getPreparedKind() const { return mPreparedKind; }
    void setPreparedKind(int32_t kind) { mPreparedKind = kind; }

private:
    CopyManager();
    ~CopyManager();
    // Makes the payload of the kind (the best one for 0) unless one holding
    // data is kept; false when the kind has no payload.
    bool createPayload(int32_t kind);
    // The held payload, read from the clipboard unless it already holds
    // data; false when it holds nothing afterwards.
    bool readClipboard(int32_t kind);
    // The payload of one operation; null between operations, except after
    // pasteExtent until the paste that follows.
    std::unique_ptr<CopyDataBase> mCopyData;
    bool mClosedDown = false;
    bool mPasteWithoutClick = false;
    int32_t mPreparedKind = 0;
    uint32_t mStamp = 0;
    // The document the held objects were copied from: their material
    // numbers name entries of its table.
    const Document* mSourceDocument = nullptr;
};

// The material painter's current material (a material id; -1 for none).
class MaterialPainter {
public:
    static void clearCurrent();
    static int getCurrent();
    static void setCurrent(int materialId);
};

/*
 * Edits the deck values of several rooms through one set of controls. The constructor creates the
 * controls and collects the rooms; initPage gives the rooms their deck part, looks for joist
 * lines, attaches the controls to the items the page holds and merges the rooms' values into them.
 * apply writes back only the controls that do not report "no change". An item id ties together the
 * window item, its control and the stored field. The controls hold the rooms' values only once
 * initPage has run.
 */
#include "dialogs/DeckPanel.h"

#include <cmath>
#include <numbers>

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "cad/Line.h"
#include "dialogs/modalDialog.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/GeometryMath.h"
#include "foundation/Units.h"
#include "platform/PlatformSupports.h"
#include "platform/platForm.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "shell/StringTable.h"

namespace {

constexpr int kDeckTitle = 8999;
// The stored lengths are 32 bits wide.
constexpr long kLongest = 2147483647L;

// buildPage creates items for the plank, border and herringbone ids; the frame and support ids
// have controls but get no item there.
enum DeckItem : int32_t {
    kPlankOverhang = 301,
    kPlankWidth = 302,
    kFrameDepth = 303,
    kPlankDirection = 304,
    kPlankGap = 305,
    kBorderPlanks = 306,
    kSupportDepth = 307,
    kSupportWidth = 308,
    kSupportSpacing = 309,
    kFrameSpacing = 310,
    kFrameDirection = 322,
    kFrameWidth = 331,
    kPlankDirectionDefault = 1167,
    kFrameDirectionDefault = 1168,
    kNoBorderAgainstWalls = 1169,
    kHerringbone = 1170,
};

// The rooms store directions in degrees while the angle controls work in radians. loadControls
// converts one way and apply the other: a stored 90 is pi / 2 in the control and is written back
// as 90.
double toRadians(double degrees) { return degrees * std::numbers::pi / 180.0; }
double toDegrees(double radians) { return radians * 180.0 / std::numbers::pi; }

// The order in which the value controls check their entries.
constexpr int32_t kCheckOrder[] = {kPlankOverhang, kPlankWidth, kPlankDirection, kPlankGap,
                                   kBorderPlanks,  kFrameDepth, kFrameWidth,     kFrameSpacing,
                                   kFrameDirection, kSupportDepth, kSupportWidth, kSupportSpacing};

// What DeckPanel::enable switches, in order; ids not on the page do nothing.
constexpr int32_t kEnabledFirst[] = {301, 302, 304, 1167, 305, 306, 1169, 1170, 303, 310,
                                     331, 332, 333, 334,  335, 336};
// Kept apart from the first list because enable sets the framing direction and its default box
// between the two. The caption ids of buildPage are in here, so captions turn grey with their
// fields.
constexpr int32_t kEnabledLast[] = {307, 308, 309, 311, 312, 314, 315, 316, 313, 321, 320, 317, 318, 319};

// The value of a long field of a room's parameters.
long longOf(const roomParam& par, int32_t id)
{
    // Each id in mLongs needs a case here, or the control would be loaded with 0 in place of the
    // room's value.
    switch (id) {
    case kPlankOverhang:
        return par.getPlankOverhang();
    case kPlankWidth:
        return par.getPlankWidth();
    case kPlankGap:
        return par.getPlankGap();
    case kBorderPlanks:
        return par.getBorderPlankCount();
    case kFrameDepth:
        return par.getDeckFrameDepth();
    case kFrameWidth:
        return par.getDeckFrameWidth();
    case kFrameSpacing:
        return par.getDeckFrameSpacing();
    case kSupportDepth:
        return par.getDeckSupportDepth();
    case kSupportWidth:
        return par.getDeckSupportWidth();
    case kSupportSpacing:
        return par.getDeckSupportSpacing();
    default:
        return 0;
    }
}

// The writing counterpart of longOf, pointing into the deck it is given. apply writes through the
// result for each id in mLongs, so a new long field needs its case in both functions.
int32_t* longField(deckParam& deck, int32_t id)
{
    switch (id) {
    case kPlankOverhang:
        return &deck.plankOverhang;
    case kPlankWidth:
        return &deck.plankWidth;
    case kPlankGap:
        return &deck.plankGap;
    case kBorderPlanks:
        return &deck.borderPlankCount;
    case kFrameDepth:
        return &deck.deckFrameDepth;
    case kFrameWidth:
        return &deck.deckFrameWidth;
    case kFrameSpacing:
        return &deck.deckFrameSpacing;
    case kSupportDepth:
        return &deck.deckSupportDepth;
    case kSupportWidth:
        return &deck.deckSupportWidth;
    case kSupportSpacing:
        return &deck.deckSupportSpacing;
    default:
        return nullptr;
    }
}

struct PageRow {
    int32_t labelId;
    const char* label;
    int32_t editId;
};

} // namespace

DeckPanel::DeckPanel(modalDialog* owner, const std::vector<lobject*>& objects) : dialogPanel(owner)
{
    // One inch in stored length units, the smallest frame or support size these controls are
    // given.
    const long inch = static_cast<long>(gStepsPerInch);
    const auto addLong = [this](int32_t id, int kind, long minimum) {
        mLongs.push_back({id, std::make_unique<PropertyControl<long>>(kind, minimum, kLongest)});
    };
    addLong(kPlankOverhang, kIntegerLength, 0);
    addLong(kPlankWidth, kIntegerLength, 2);
    addLong(kPlankGap, kIntegerLength, 0);
    // A count rather than a length, and limited to 1000, so it does not go through addLong with
    // its kLongest limit.
    mLongs.push_back({kBorderPlanks, std::make_unique<PropertyControl<long>>(kCount, 0L, 1000L)});
    addLong(kFrameDepth, kIntegerLength, inch);
    addLong(kFrameWidth, kIntegerLength, inch);
    addLong(kFrameSpacing, kIntegerLength, inch);
    addLong(kSupportDepth, kIntegerLength, inch);
    addLong(kSupportWidth, kIntegerLength, inch);
    addLong(kSupportSpacing, kIntegerLength, inch);
    for (int32_t id : {kPlankDirection, kFrameDirection}) {
        // Half a turn is enough for a direction, since planks and joists lie the same either way
        // round.
        mAngles.push_back({id, std::make_unique<PropertyControl<double>>(kAngle, 0.0, std::numbers::pi)});
    }
    for (int32_t id : {kPlankDirectionDefault, kNoBorderAgainstWalls, kHerringbone, kFrameDirectionDefault}) {
        mFlags.push_back({id, std::make_unique<PropertyControl<bool>>(kPlain, false, true)});
    }
    for (lobject* object : objects) {
        // The cast gives null for other objects and for null entries, so both are dropped. The
        // pointers are borrowed: the rooms must outlive the panel.
        if (auto* r = dynamic_cast<room*>(object)) {
            mRooms.push_back(r);
        }
    }
}

DeckPanel::~DeckPanel() = default;

const std::string& DeckPanel::getTitle() const
{
    // Loaded on the first call and kept, so the returned reference stays valid.
    static const std::string title = loadResourceString(kDeckTitle);
    return title;
}

// Null means that no control of this kind has the id; validate relies on that to tell lengths and
// counts from angles.
PropertyControl<long>* DeckPanel::longControl(int32_t itemId)
{
    for (LongField& f : mLongs) {
        if (f.id == itemId) {
            return f.control.get();
        }
    }
    return nullptr;
}

PropertyControl<double>* DeckPanel::angleControl(int32_t itemId)
{
    for (AngleField& f : mAngles) {
        if (f.id == itemId) {
            return f.control.get();
        }
    }
    return nullptr;
}

PropertyControl<bool>* DeckPanel::flagControl(int32_t itemId)
{
    for (FlagField& f : mFlags) {
        if (f.id == itemId) {
            return f.control.get();
        }
    }
    return nullptr;
}

void DeckPanel::buildPage(wxWindow* page)
{
    // The caption ids matter although nothing reads these texts back: enable switches the captions
    // by them.
    static const PageRow rows[] = {{311, "Plank Overhang", kPlankOverhang},
                                   {312, "Plank Width", kPlankWidth},
                                   {315, "Plank Gap Width", kPlankGap},
                                   {314, "Plank Direction", kPlankDirection},
                                   {316, "Number of Border Planks", kBorderPlanks}};
    // Dialog units follow the page's font, so the edit fields grow with it.
    const wxSize editSize = page->ConvertDialogToPixels(wxSize(60, 12));
    auto* box = new wxStaticBoxSizer(new wxStaticBox(page, wxID_ANY, "Deck Planking"), wxVERTICAL);
    auto* grid = new wxFlexGridSizer(3, wxSize(6, 4));
    for (const PageRow& row : rows) {
        grid->Add(new wxStaticText(page, row.labelId, row.label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxTextCtrl(page, row.editId, wxEmptyString, wxDefaultPosition, editSize));
        if (row.editId == kPlankDirection) {
            grid->Add(new wxCheckBox(page, kPlankDirectionDefault, "Default"), 0, wxALIGN_CENTER_VERTICAL);
        } else {
            // The grid has three columns. A row without a box needs this filler, or the next
            // caption would slide into its third cell.
            grid->AddSpacer(1);
        }
    }
    box->Add(grid, 0, wxALL, 4);
    box->Add(new wxCheckBox(page, kNoBorderAgainstWalls, "No Border Against Walls"), 0, wxALL, 4);
    box->Add(new wxCheckBox(page, kHerringbone, "Herringbone "), 0, wxALL, 4);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(box, 0, wxALL, 6);
    page->SetSizer(column);
}

// A deck whose floor platform has a joist direction line drawn over it frames
// along that line: the line's direction, folded into [0, 180] degrees, becomes
// the deck's framing direction with its default flag set, and the page leaves
// the framing direction controls disabled.
void DeckPanel::takeFramingLineDirection(room& deckRoom, double& direction)
{
    plan* floor = deckRoom.getFloorPlanPtr();
    Document* document = floor != nullptr ? floor->getDocument() : nullptr;
    // Each early return leaves direction as the caller set it and the room's stored framing
    // untouched.
    if (document == nullptr || deckRoom.getRoomPar() == nullptr) {
        return;
    }
    platForm* platform = findPlatformAt(floor, deckRoom.getLabelPoint(), 2, false, false);
    const Line* line = platform != nullptr ? findJoistDirectionLine(*document, *platform) : nullptr;
    if (line == nullptr) {
        return;
    }
    const Vector2 along = line->getPvector().getDirection(STARTV);
    double degrees = normalizeAngleDegrees(std::atan2(along.dy, along.dx) * 180.0 / std::numbers::pi);
    // A line and its reverse frame alike, so 225 becomes 45. Exactly 180 stays 180, because the
    // test is strict.
    if (degrees > 180.0) {
        degrees -= 180.0;
    }
    direction = degrees;
    // This changes the room while the page is being opened, not when it is applied. loadControls
    // then reads the new direction and flag back into the controls.
    deckParam& deck = deckRoom.getRoomPar()->ensureDeck();
    deck.deckFrameDirection = degrees;
    deck.deckFrameDirectionDefault = 1;
    // One flag serves the whole panel: a single room with a joist line sets it, and enable and
    // applyDefaultFlagRule act on it for the shared framing controls.
    mDirectionFromFraming = true;
}

int DeckPanel::initPage(int page)
{
    // Both results are started afresh, so the page can be initialised again without keeping
    // entries or the flag from an earlier run.
    mDirectionFromFraming = false;
    mFramingDirections.clear();
    // This loop must come before loadControls, which reads the deck parts and framing directions
    // prepared here.
    for (room* r : mRooms) {
        if (r->getRoomPar() != nullptr) {
            r->getRoomPar()->ensureDeck();
        }
        // One entry is added per room, even for one without parameters, so the list lines up with
        // mRooms. A room with no joist line keeps this start value.
        mFramingDirections.push_back(2147483647.0);
        takeFramingLineDirection(*r, mFramingDirections.back());
    }
    dialogPanel::initPage(page);
    modalDialog* owner = getOwner();
    if (owner != nullptr) {
        // Controls whose id the page does not hold stay without a window.
        for (LongField& f : mLongs) {
            if (owner->getItemHandle(f.id, page) != nullptr) {
                f.control->attach(owner, f.id);
            }
        }
        for (AngleField& f : mAngles) {
            if (owner->getItemHandle(f.id, page) != nullptr) {
                f.control->attach(owner, f.id);
            }
        }
        for (FlagField& f : mFlags) {
            if (owner->getItemHandle(f.id, page) != nullptr) {
                f.control->attach(owner, f.id);
            }
        }
    }
    loadControls();
    // Needs the loaded controls, as it reads the state of the default boxes.
    applyDefaultFlagRule();
    return page;
}

void DeckPanel::loadControls()
{
    // The controls are emptied first, so the merge below starts from these rooms and not from
    // values of an earlier load.
    for (LongField& f : mLongs) {
        f.control->reset();
    }
    for (AngleField& f : mAngles) {
        f.control->reset();
    }
    for (FlagField& f : mFlags) {
        f.control->reset();
    }
    for (room* r : mRooms) {
        const roomParam* par = r->getRoomPar();
        if (par == nullptr) {
            continue;
        }
        const deckParam* deck = par->getDeck();
        for (LongField& f : mLongs) {
            f.control->mergeValue(longOf(*par, f.id));
        }
        // Room parameters without a deck part count as direction 0 here.
        angleControl(kPlankDirection)->mergeValue(toRadians(deck != nullptr ? deck->plankDirection : 0.0));
        angleControl(kFrameDirection)->mergeValue(toRadians(deck != nullptr ? deck->deckFrameDirection : 0.0));
        flagControl(kPlankDirectionDefault)->mergeValue(par->isPlankDirectionDefault());
        flagControl(kFrameDirectionDefault)->mergeValue(par->isDeckFrameDirectionDefault());
        // The two boxes are single bits of the room's flags word; the comparison turns each into a
        // bool.
        flagControl(kNoBorderAgainstWalls)->mergeValue((par->getFlags() & roomParam::kNoBorderAgainstWalls) != 0);
        flagControl(kHerringbone)->mergeValue((par->getFlags() & roomParam::kHerringbone) != 0);
    }
}

void DeckPanel::apply()
{
    for (room* r : mRooms) {
        roomParam* par = r->getRoomPar();
        if (par == nullptr) {
            continue;
        }
        deckParam& deck = par->ensureDeck();
        for (LongField& f : mLongs) {
            // A control without one common value to store is skipped, so each room keeps its own.
            // The narrowing to 32 bits fits because kLongest, the limit given to the length
            // controls, is the largest int32_t.
            if (!f.control->isNoChange()) {
                *longField(deck, f.id) = static_cast<int32_t>(f.control->getValue());
            }
        }
        // The order matters: a stored angle first clears the default flag, then the box has the
        // last word. With pi / 2 and a ticked box the room gets 90 degrees and flag 1; if the box
        // reports no change, the flag stays 0.
        const auto direction = [](PropertyControl<double>& angle, PropertyControl<bool>& isDefault, double& degrees,
                                  uint8_t& flag) {
            if (!angle.isNoChange()) {
                degrees = toDegrees(angle.getValue());
                flag = 0;
            }
            if (!isDefault.isNoChange()) {
                flag = isDefault.getValue() ? 1 : 0;
            }
        };
        direction(*angleControl(kPlankDirection), *flagControl(kPlankDirectionDefault), deck.plankDirection,
                  deck.plankDirectionDefault);
        direction(*angleControl(kFrameDirection), *flagControl(kFrameDirectionDefault), deck.deckFrameDirection,
                  deck.deckFrameDirectionDefault);
        for (const auto& [id, bit] : {std::pair{int32_t(kNoBorderAgainstWalls), roomParam::kNoBorderAgainstWalls},
                                      std::pair{int32_t(kHerringbone), roomParam::kHerringbone}}) {
            PropertyControl<bool>& box = *flagControl(id);
            if (!box.isNoChange()) {
                // Only the one bit is set or cleared; the room's other flags are kept.
                par->setFlags(box.getValue() ? (par->getFlags() | bit) : (par->getFlags() & ~bit));
            }
        }
    }
}

bool DeckPanel::validate()
{
    // Every control checks its entry (and says so when it cannot be
    // read); one bad entry refuses the page.
    bool good = true;
    for (int32_t id : kCheckOrder) {
        if (PropertyControl<long>* value = longControl(id)) {
            // check() stands on the left so that it runs even after a failure; the other way
            // round, && would skip the remaining entries.
            good = value->check() && good;
        } else if (PropertyControl<double>* angle = angleControl(id)) {
            good = angle->check() && good;
        }
    }
    return good;
}

void DeckPanel::itemClicked(int32_t itemId, wxWindow* /*control*/)
{
    // Only these two boxes affect other items. The rest of the boxes are simply read when the page
    // is applied.
    if (itemId == kPlankDirectionDefault || itemId == kFrameDirectionDefault) {
        applyDefaultFlagRule();
    }
}

void DeckPanel::applyDefaultFlagRule()
{
    // A box that reports no change counts as unticked, so its direction field stays open for an
    // entry.
    const auto ticked = [this](int32_t id) {
        PropertyControl<bool>* box = flagControl(id);
        return box != nullptr && !box->isNoChange() && box->getValue();
    };
    setItemEnabled(kPlankDirection, !ticked(kPlankDirectionDefault));
    // With a direction taken from a joist line the field is not touched here; enable is what keeps
    // it off.
    if (!mDirectionFromFraming) {
        setItemEnabled(kFrameDirection, !ticked(kFrameDirectionDefault));
    }
}

void DeckPanel::enable(bool on)
{
    if (!isInitialised()) {
        return;
    }
    for (int32_t id : kEnabledFirst) {
        setItemEnabled(id, on);
    }
    // The line drawn in the plan decides the framing, so both controls stay off even when the page
    // is switched on.
    setItemEnabled(kFrameDirection, on && !mDirectionFromFraming);
    setItemEnabled(kFrameDirectionDefault, on && !mDirectionFromFraming);
    for (int32_t id : kEnabledLast) {
        setItemEnabled(id, on);
    }
    // The first list has just switched on the plank direction, even if its default box is ticked;
    // the rule switches it off again. When the page goes off the rule must not run, as it would
    // switch on the fields whose boxes are unticked.
    if (on) {
        applyDefaultFlagRule();
    }
}

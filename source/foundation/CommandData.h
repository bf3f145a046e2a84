#pragma once
// Which menu commands and toolbar buttons are available in which kind of
// window. One availability mask per command id, bit k for window kind k;
// applied each time the active view changes.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

struct ToolbarCommandItem;

// Window kinds as the active view computes them from its window and document.
constexpr int kWindowKindPlan = 0;       // plan window, and every 2D window not listed below
constexpr int kWindowKind3DView = 1;     // 3D view
constexpr int kWindowKindCameraView = 3; // 3D camera view
constexpr int kWindowKindDocument4 = 4;  // window of document kind 4
constexpr int kWindowKindSpecialView = 6; // window whose view reports itself as special
constexpr int kWindowKindDocument8 = 9;  // window of document kind 8
constexpr int kWindowKindLayout = 14;    // layout window

class CommandData {
public:
    // Builds the table from the toolbar manager's registered commands, its
    // command items and the fixed rows, and names its commands in the command name registry, when the
    // table is empty; does nothing otherwise.
    static void initialize();

    // The mask bit of a window kind; an unknown kind is an internal error and
    // gives 0, which enables nothing.
    static int32_t windowKindBit(int kind);

    // Initialises the table and makes the window kind current: with a frame
    // menu bar, each command of the table gets its menu item and toolbar
    // buttons enabled exactly when its mask holds the kind's bit. Without a
    // menu bar only the current kind changes.
    static void enableForWindowKind(int kind);

    // The table as built (empty before initialize).
    static const std::map<int32_t, int32_t>& getTable();
    // A command's mask; none for a command the table leaves alone.
    static std::optional<int32_t> getMask(int32_t commandId);
    // The kind last given to enableForWindowKind; none before the first call.
    static std::optional<int> getCurrentWindowKind();
    // Whether the command is enabled in the current window kind; none for a
    // command the table leaves alone and before any kind was made current.
    static std::optional<bool> isEnabled(int32_t commandId);

    // The table of the given toolbar items: each item's mask, then the fixed
    // rows over them. initialize builds the process's table with it.
    static std::map<int32_t, int32_t> buildTable(const std::vector<ToolbarCommandItem>& items);
};

// True exactly for command 20135; the frame lets it, like commands 801-806
// and 644, run without ending the current edit mode first.
bool isCommand20135(int32_t commandId);

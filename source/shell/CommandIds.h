#pragma once
// The numbers of the program's commands that code refers to by meaning. A
// command's number is the id of its menu item, toolbar button and hot key,
// the edit mode a plan window is in while the command runs, and the key of
// its prompt text, so one number serves all of them and is named here once.
// The menu, toolbar, prompt and hot-key tables list the numbers as data.
#include <cstdint>

// File menu and the frame.
constexpr int32_t kCommandNewPlan = 101;
constexpr int32_t kCommandOpenPlan = 102;
constexpr int32_t kCommandSaveAs = 104;
constexpr int32_t kCommandSave = 105;
constexpr int32_t kCommandExit = 116;
// A new plan made by the program itself, without asking for a template.
constexpr int32_t kCommandNewPlanInternal = 119;
// Opens the files named on the command line or handed over by a later start.
constexpr int32_t kCommandHandOver = 129;
// The docked library browser, and the library search over it.
constexpr int32_t kCommandLibraryBrowser = 438;
constexpr int32_t kCommandLibrarySearch = 120;
constexpr int32_t kCommandCloseAll = 504;
// The start-up dialog shown when the program starts, and the same dialog
// opened from the File menu ("Startup Options...").
constexpr int32_t kCommandStartup = 1718;
constexpr int32_t kCommandStartupOptions = 1719;
constexpr int32_t kCommandCustomizePaper = 20055;
constexpr int32_t kCommandResetMessageBoxes = 20236;
constexpr int32_t kCommandPastedFileName = 23453;
constexpr int32_t kCommandTemplateDecks = 23484;

// Modes and commands of the plan windows.
constexpr int32_t kCommandGlassHouseCamera = 225;
constexpr int32_t kCommandEditDefaults = 274;
constexpr int32_t kCommandOpenView = 289;
// The default mode of a plan window: a click selects, a drag selects by box.
constexpr int32_t kCommandSelectObjects = 359;
constexpr int32_t kCommandZoom = 401;
constexpr int32_t kCommandCamera = 431;
// A 3D window's surface delete: surfaces clicked go from the view until it
// is chosen again.
constexpr int32_t kCommandDeleteSurface = 481;
constexpr int32_t kCommandDeleteObjects = 644;
constexpr int32_t kCommandOpenObject = 651;
constexpr int32_t kCommandCopyPaste = 652;
constexpr int32_t kCommandDelete = 654;
constexpr int32_t kCommandUndo = 655;
constexpr int32_t kCommandPaste = 657;
constexpr int32_t kCommandRedo = 667;
// Selects the next object under the pointer.
constexpr int32_t kCommandNextObject = 650;
// Ends the current edit and returns to the window's default mode.
constexpr int32_t kCommandResetEdit = 871;
constexpr int32_t kCommandAccurateMove = 20019;
constexpr int32_t kCommandArrowDefaults = 20085;
// The paste mode: the pasted objects follow the pointer until a click.
constexpr int32_t kCommandPasteMode = 20196;
// The copy mode of a selection edit.
constexpr int32_t kCommandCopyMode = 20197;
// Brings the enabled state of the Edit menu's commands up to date.
constexpr int32_t kCommandUpdateEditCommands = 20198;

// The cabinet tools of the Build menu (the program's own numbers): a click
// places a base, wall or full-height cabinet.
constexpr int32_t kCommandBaseCabinet = 24501;
constexpr int32_t kCommandWallCabinet = 24502;
constexpr int32_t kCommandFullHeightCabinet = 24503;

// File > Export and Import of DXF drawings (the program's own numbers).
constexpr int32_t kCommandExportDxf = 24610;
constexpr int32_t kCommandImportDxf = 24611;

// Polygon Shaped Deck: the deck settings' dialog, then the tool whose click
// builds the deck's railings round the clicked centre.
constexpr int32_t kPolygonDeckCommand = 20222;

// Help menu.
constexpr int32_t kCommandHelpContents = 801;
// Help on the current mode (the page of the context).
constexpr int32_t kCommandContextHelp = 803;
constexpr int32_t kCommandAbout = 807;
constexpr int32_t kCommandUsersGuide = 809;
constexpr int32_t kCommandHelpVideo = 811;
constexpr int32_t kCommandReferenceManual = 812;

// Window menu.
constexpr int32_t kCommandNextWindow = 4004;
constexpr int32_t kCommandPreviousWindow = 4006;
// The entries that list the open windows.
constexpr int32_t kFirstWindowListCommand = 4100;
constexpr int32_t kLastWindowListCommand = 4109;

// The range of commands that place library items; they share one prompt and
// are not listed by name.
constexpr int32_t kFirstLibraryItemCommand = 23000;
constexpr int32_t kLastLibraryItemCommand = 23199;

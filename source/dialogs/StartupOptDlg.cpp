/*
 * Shows the startup screen, from which the user starts or opens a plan, picks a recent file or
 * follows help and tutorial links. showStartupOptions creates a StartupOptInfo, whose runDialog
 * decides whether the screen appears and stores the preference afterwards. The dialog builds plain
 * buttons from a layout table, then wraps those that have a command in CommandButton objects
 * looked up through startupCommandTable. The dialog and the info share newFileOnStartup, which is
 * the opposite of the check box: 1 means that the screen is skipped and a new plan is started.
 */
#include "dialogs/StartupOptDlg.h"

#include <algorithm>
#include <utility>

#include <wx/checkbox.h>
#include <wx/dcbuffer.h>
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/statbox.h>

#include "app/MenuMgr.h"
#include "app/frameWindow.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/modalDialog.h"
#include "dialogwidgets/CommandButton.h"
#include "document/FileKind.h"
#include "shell/AppServices.h"
#include "shell/CommandIds.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "shell/fileString.h"

namespace {

constexpr int kPrefNewFileOnStartup = 187;
constexpr int kOpenPlanLabelString = 7303;
constexpr int kWhatsNewLabelString = 8749;
// The layout below has fewer buttons for recent files than this; makeEntry passes over the ids
// that have no control.
constexpr int kRecentEntries = 8;

constexpr int kFitOneLine = 0;
constexpr int kFitMiddle = 2;
constexpr int kFitWrapped = 4;

const char* const kTitle = "Startup Options";
const char* const kShowOnStartupLabel = "Show Options on Startup";

// The entries of the screen's layout: id, caption and place in dialog units.
struct EntryPlace {
    int id;
    const char* caption;
    int x, y, width, height;
};
// Empty captions are filled in later: 1066 in buildPage, the recent files in makeRecentFileEntry.
// A button listed here becomes a working entry only when one of the setup methods passes its id to
// makeEntry and startupCommandTable knows that id.
const EntryPlace kStartupEntries[] = {
    {1020, "New Plan...", 16, 76, 95, 12},
    {1021, "Open Plan/Layout...", 16, 92, 95, 12},
    {1025, "", 136, 76, 152, 12},
    {1026, "", 136, 92, 152, 12},
    {1027, "", 136, 108, 152, 12},
    {1041, "Overview Video", 313, 76, 95, 12},
    {1035, "Help Contents and Index", 313, 92, 95, 12},
    {1066, "", 313, 108, 95, 12},
    {1062, "Tutorial Videos", 16, 145, 62, 57},
    {1047, "Getting Started", 82, 145, 62, 57},
    {1048, "Import a Photo", 148, 145, 62, 57},
    {1049, "Editing Materials", 214, 145, 62, 57},
    {1050, "Decks", 280, 145, 62, 57},
    {1051, "Terrain", 346, 145, 62, 57},
    {1063, "Deck Templates", 16, 227, 62, 57},
    {1036, "User's Guide", 82, 227, 62, 57},
    {1039, "Vesker Forum", 148, 227, 62, 57},
    {1038, "Product Updates", 214, 227, 62, 57},
    {1054, "Bonus Content", 280, 227, 62, 57},
};
// A captioned frame around a block of entries, in the same dialog units. The entries are children
// of the window and not of the frame, so their places are measured from the window's corner.
struct GroupPlace {
    const char* caption;
    int x, y, width, height;
};
const GroupPlace kStartupGroups[] = {
    {"File", 7, 65, 113, 62},
    {"Recent Files", 127, 65, 170, 62},
    {"Help", 304, 65, 113, 62},
    {"Getting Started Tutorials", 7, 134, 410, 75},
    {"Design Resources", 7, 216, 410, 75},
};

// The banner across the top: drawn here in the program's colours, with its
// name, in place of a picture.
class StartupBanner : public wxPanel {
public:
    StartupBanner(wxWindow* parent, const wxPoint& position, const wxSize& size)
        : wxPanel(parent, kStartupBanner, position, size, wxBORDER_NONE)
    {
        // The buffered paint context below requires this style; it also stops the toolkit from
        // erasing the background before each paint, which would flicker.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxAutoBufferedPaintDC dc(this);
            const wxRect area = GetClientRect();
            dc.GradientFillLinear(area, wxColour(28, 64, 112), wxColour(96, 148, 196), wxEAST);
            wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
            font.SetPointSize(font.GetPointSize() * 2);
            font.MakeBold();
            dc.SetFont(font);
            dc.SetTextForeground(*wxWHITE);
            const wxString name = wxString::FromUTF8(makeAppName(true));
            const wxSize text = dc.GetTextExtent(name);
            // Centres the name vertically: a height of 60 and a text of 24 put it at 18. A text
            // taller than the banner starts at 0 instead of above the edge.
            dc.DrawText(name, 16, std::max(0, (area.height - text.y) / 2));
        });
    }
};

// The screen itself. It works directly on the caller's StartupOptInfo, reading the recent files
// from it and writing the check box's state back, and keeps one CommandButton for each entry that
// makeEntry accepted.
class StartupOptDlg : public modalDialog {
public:
    StartupOptDlg(StartupOptInfo* info, coreWindow* owner)
        : modalDialog(nullptr, owner, kStartupOptionsLayout, kDialogBox), mInfo(info)
    {
        // This event reaches the dialog before the focused control gets the key, which lets
        // onCharHook handle Enter and Escape wherever the focus is.
        Bind(wxEVT_CHAR_HOOK, &StartupOptDlg::onCharHook, this);
    }

    bool ownerlessOK() const override { return true; }

    // Creates the raw controls at fixed places; their commands, pictures and final labels follow
    // in initDialog. Places are converted from dialog units, so the layout grows with the window's
    // font. The parent window owns the controls made with new and destroys them with itself.
    void buildPage(int, wxWindow* window) override
    {
        window->SetLabel(kTitle);
        const auto units = [window](int x, int y) { return window->ConvertDialogToPixels(wxPoint(x, y)); };
        const auto size = [window](int w, int h) { return window->ConvertDialogToPixels(wxSize(w, h)); };
        window->SetClientSize(size(424, 315));
        new StartupBanner(window, units(0, 0), size(424, 58));
        for (const GroupPlace& group : kStartupGroups) {
            new wxStaticBox(window, wxID_ANY, group.caption, units(group.x, group.y), size(group.width, group.height));
        }
        new wxCheckBox(window, kStartupShowOnStartup, kShowOnStartupLabel, units(16, 298), size(105, 10));
        for (const EntryPlace& entry : kStartupEntries) {
            std::string caption = entry.caption;
            // This caption contains the program's name, so it is put together here and not in the
            // table.
            if (entry.id == 1066) {
                caption = makeAppName(false) + " Support";
            }
            new wxButton(window, entry.id, wxString::FromUTF8(caption), units(entry.x, entry.y),
                         size(entry.width, entry.height));
        }
    }

    // The check box shows the reverse of newFileOnStartup. The entries are set up before the focus
    // is placed, because entry finds nothing until makeEntry has run.
    void initDialog(long) override
    {
        setItemValue(kStartupShowOnStartup, mInfo->newFileOnStartup == 0 ? 1 : 0);
        setupFileEntries();
        setupRecentFileEntries();
        setupHelpEntries();
        mSetUp = true;
        if (CommandButton* first = entry(kStartupNewPlan)) {
            if (wxWindow* window = first->getHandle()) {
                window->SetFocus();
            }
        }
    }

    // Decides what a click does to the screen; it does not run the entry's command. The file
    // entries, 1020 to 1032 and 1063, close it with result 1, while help and tutorial entries
    // leave it open so that several can be followed in turn.
    int onCommand(int32_t itemId, uint32_t value, wxWindow*, int) override
    {
        // The notification is in the upper 16 bits of the value, and 0 there counts as a click. A
        // value of 0x00010000 gives 1 and does not close the screen.
        const uint32_t notification = value >> 16;
        if (((itemId >= 1020 && itemId <= 1032) || itemId == 1063) && notification == 0) {
            acceptDialog(1);
        } else if (itemId == kStartupShowOnStartup) {
            // Stored at each change, so the choice holds whichever way the screen is closed
            // afterwards.
            mInfo->newFileOnStartup = isItemChecked(kStartupShowOnStartup) ? 0 : 1;
        }
        return 1;
    }

    // Gives null for an id that makeEntry did not accept. The setup methods therefore use the
    // result unchecked only after a make method has returned true.
    CommandButton* entry(int id) const
    {
        const auto found = mEntries.find(id);
        return found != mEntries.end() ? found->second.get() : nullptr;
    }

private:
    // Turns an existing control into a command entry. An id without a control is passed over, and
    // a control without a command is hidden so that no dead button stays on the screen. Both
    // return false, which tells the callers to leave the entry alone.
    bool makeEntry(int id)
    {
        if (getItemHandle(id) == nullptr) {
            return false;
        }
        const auto command = startupCommandTable().find(id);
        if (command == startupCommandTable().end()) {
            hideItem(id);
            return false;
        }
        mEntries[id] = std::make_shared<CommandButton>(this, id, command->second);
        // Zero means that the entry has no help context, and its command then gets no argument.
        if (const int32_t context = startupEntryHelpContext(id); context != 0) {
            mEntries[id]->setArgument(context);
        }
        return true;
    }

    bool makeLinkEntry(int id)
    {
        if (!makeEntry(id)) {
            return false;
        }
        entry(id)->setLinkStyle(true);
        return true;
    }

    // The last of three layers: makeEntry attaches the command, makeLinkEntry adds the link style,
    // and this adds a picture and wrapped text. A failure in a lower layer stops the ones above
    // it.
    bool makeTileEntry(int id, const std::string& bitmap)
    {
        if (!makeLinkEntry(id)) {
            return false;
        }
        CommandButton* tile = entry(id);
        tile->setBitmap(bitmap);
        tile->setLayout(1);
        tile->layoutText(kFitWrapped);
        return true;
    }

    void setupFileEntries()
    {
        if (makeEntry(kStartupNewPlan)) {
            entry(kStartupNewPlan)->setBitmap("startFileNewIcon");
        }
        if (makeEntry(kStartupOpenPlan)) {
            entry(kStartupOpenPlan)->setBitmap("startFileOpenIcon");
            // The label comes from the string table when it has one, else from the fixed text.
            entry(kStartupOpenPlan)->setLabel(hasResourceString(kOpenPlanLabelString)
                                                  ? loadResourceString(kOpenPlanLabelString)
                                                  : std::string("Open Plan..."),
                                              kFitOneLine);
        }
        makeTileEntry(1063, "startAltTemplatesConsumer");
    }

    void setupRecentFileEntries()
    {
        for (int n = 0; n < kRecentEntries; ++n) {
            makeRecentFileEntry(kStartupFirstRecent + n, n);
        }
    }

    // Shows file n of the list on its button, with a picture for its kind and the file name
    // without the folder. A file that is neither plan nor layout leaves its button hidden, and
    // later files do not move up: if the second is unusable, the third still sits on the third
    // button.
    bool makeRecentFileEntry(int id, int n)
    {
        if (!makeEntry(id)) {
            return false;
        }
        // recentCount and the list's size are separate values, so both are checked before the
        // index is used.
        if (n >= mInfo->recentCount || n >= static_cast<int>(mInfo->recentFiles.size())) {
            hideItem(id);
            return false;
        }
        const std::string& path = mInfo->recentFiles[static_cast<size_t>(n)];
        const RecentEntryKind kind = recentEntryKind(path);
        if (kind == RecentEntryKind::none) {
            hideItem(id);
            return false;
        }
        CommandButton* recent = entry(id);
        recent->setBitmap(kind == RecentEntryKind::plan ? "IDI_1PLANFILE" : "IDI_2LAYOUTFILE");
        recent->setLabel(fileString(path.c_str()).getFileName(), kFitMiddle);
        return true;
    }

    // Some of these ids have no button in the layout; makeEntry answers false for them, so they
    // can stay in the lists without effect.
    void setupHelpEntries()
    {
        for (const int id : {1042, 1035, 1037, 1040, 1041, 1066, 1034, 1065}) {
            makeLinkEntry(id);
        }
        if (makeLinkEntry(1033)) {
            std::string label = loadResourceString(kWhatsNewLabelString);
            // Only the first mark is replaced, and a label without one is used as it stands. "New
            // in %1%" with version text "5" becomes "New in 5".
            if (const size_t at = label.find("%1%"); at != std::string::npos) {
                label.replace(at, 3, getAppVersionText());
            }
            entry(1033)->setLabel(label, kFitOneLine);
        }
        const std::pair<int, const char*> tiles[] = {{1036, "startUserGuideConsumer"},
                                                     {1039, "startVeskerConsumer"},
                                                     {1062, "startAnimatedTourConsumer"},
                                                     {1038, "startDownloadUpdatesConsumer"},
                                                     {1054, "startBonusContent"},
                                                     {1047, "startTutorialOne"},
                                                     {1048, "startTutorialTwo"},
                                                     {1049, "startTutorialThree"},
                                                     {1050, "startTutorialFour"},
                                                     {1051, "startTutorialFive"}};
        for (const auto& [id, bitmap] : tiles) {
            makeTileEntry(id, bitmap);
        }
    }

    // Enter runs the entry that has the focus, as a click would, and then
    // decides as for a click whether the screen closes; on anything else it
    // does nothing. Escape closes the screen as its close box does.
    void onCharHook(wxKeyEvent& event)
    {
        const int key = event.GetKeyCode();
        if (key == WXK_ESCAPE) {
            dismissDialog(0);
            return;
        }
        if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
            wxWindow* focus = wxWindow::FindFocus();
            // The focus may be on nothing, or on a control that is no entry, such as the check
            // box; Enter then runs no command.
            if (focus != nullptr && entry(focus->GetId()) != nullptr && focus->GetId() != wxID_ANY) {
                const int id = focus->GetId();
                entry(id)->execute();
                // The value 0 carries notification 0, so onCommand treats the key as a click.
                onCommand(id, 0, focus, 0);
            }
            // Returning without Skip ends the key's handling here, so Enter does not go on to the
            // focused control and run the entry a second time.
            return;
        }
        // Skip passes other keys on, so that Tab and the arrows keep working.
        event.Skip();
    }

    // Borrowed from the caller, and must outlive the dialog.
    StartupOptInfo* mInfo;
    bool mSetUp = false;
    std::map<int, std::shared_ptr<CommandButton>> mEntries;
};

} // namespace

// Maps control ids to command numbers. The map is built once, on the first call, and the same one
// is returned from then on, so the reference stays valid.
const std::map<int, int32_t>& startupCommandTable()
{
    static const std::map<int, int32_t> table = [] {
        std::map<int, int32_t> entries{{1020, kCommandNewPlan}, {1021, kCommandOpenPlan}, {1033, 803}, {1034, 803},
                                       {1035, 801},  {1036, 809},  {1037, 812},   {1038, 802},   {1039, 23439},
                                       {1040, 805},  {1041, 811},  {1042, 806},   {1054, 23450}, {1062, 764},
                                       {1063, 23484}, {1064, 764}, {1065, 803},   {1066, 20024}};
        // Recent files take consecutive commands from 23501 on, so the third one, n = 2, gets
        // 23503.
        for (int n = 0; n < kRecentEntries; ++n) {
            entries[kStartupFirstRecent + n] = 23501 + n;
        }
        // The five tutorials share command 803; the argument from startupEntryHelpContext tells
        // them apart.
        for (int n = 0; n < 5; ++n) {
            entries[1047 + n] = 803;
        }
        return entries;
    }();
    return table;
}

// Gives the argument for the entries that run command 803, and 0 for the rest. The tutorials are
// numbered in step with their ids: 1049 gives 5984 + 2 = 5986.
int32_t startupEntryHelpContext(int controlId)
{
    switch (controlId) {
    case 1033: return 5999;
    case 1034: return 5998;
    case 1065: return 5983;
    default: return controlId >= 1047 && controlId <= 1051 ? 5984 + (controlId - 1047) : 0;
    }
}

// Plans are tested first, so a name that passed both tests would count as a plan.
RecentEntryKind recentEntryKind(const std::string& path)
{
    if (isPlanFileName(path)) {
        return RecentEntryKind::plan;
    }
    return isLayoutFileName(path) ? RecentEntryKind::layout : RecentEntryKind::none;
}

StartupOptInfo::StartupOptInfo()
{
    loadRecentFiles();
    // Any nonzero preference becomes 1, because runDialog compares the value with exactly 0 and 1.
    newFileOnStartup = getPrefMgr().getInt(kPrefNewFileOnStartup) != 0 ? 1 : 0;
}

// Takes the list from the caller without reading menus or preferences. Members are initialised in
// the order of their declaration, so recentCount must stay declared before recentFiles; otherwise
// the count would be taken after the list had been moved away.
StartupOptInfo::StartupOptInfo(std::vector<std::string> files, bool newFileAtStart)
    : newFileOnStartup(newFileAtStart ? 1 : 0), recentCount(static_cast<int32_t>(files.size())),
      recentFiles(std::move(files))
{
}

// Copies the menu's list, so later changes there do not reach an open screen. Without a menu
// manager the fields are left as they are.
void StartupOptInfo::loadRecentFiles()
{
    if (gMenuMgr == nullptr) {
        return;
    }
    const auto& files = gMenuMgr->getRecentFiles();
    recentCount = static_cast<int32_t>(files.size());
    recentFiles.assign(files.begin(), files.end());
}

// Returns true when the screen is skipped and the caller should start a new plan itself, and false
// once it has been shown, whichever entry was chosen. A forced call always shows it. The
// preference is saved after both ways of showing the screen, even if nothing changed.
bool StartupOptInfo::runDialog(bool forced, wxWindow* owner)
{
    if (newFileOnStartup == 1 && !forced) {
        return true;
    }
    if (hasDialogRunner()) {
        // The runner works on the check box's sense, so the flag is inverted on the way in and
        // again on the way out.
        bool shown = newFileOnStartup == 0;
        DialogRequest request;
        request.resourceId = kStartupOptionsLayout;
        request.title = kTitle;
        request.checkLabel = kShowOnStartupLabel;
        request.checkState = &shown;
        ::runDialog(request, 0);
        newFileOnStartup = shown ? 0 : 1;
    } else {
        // An owner that is not a coreWindow becomes null here, which the dialog accepts because
        // its ownerlessOK returns true.
        StartupOptDlg dialog(this, dynamic_cast<coreWindow*>(owner));
        dialog.doModal();
    }
    getPrefMgr().setInt(kPrefNewFileOnStartup, newFileOnStartup);
    return false;
}

// When the screen is skipped, sends the frame the same menu event as the New Plan command and has
// it processed before returning. Without a frame window nothing is sent.
void showStartupOptions(bool forced)
{
    StartupOptInfo info;
    if (info.runDialog(forced, gFrameWindow) && gFrameWindow != nullptr) {
        wxCommandEvent newPlan(wxEVT_MENU, kCommandNewPlan);
        gFrameWindow->GetEventHandler()->ProcessEvent(newPlan);
    }
}

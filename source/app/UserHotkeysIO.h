#pragma once
// Loads the hot-key file into the application's accelerator tables, one
// table per window context, and adds the bindings no file can change.
#include <cstdint>
#include <string>
#include <vector>

class AcceleratorTables;

// The names of the window contexts, in their order.
inline constexpr const char* kHotkeyContexts = "Plan,Layout,Elevation,3D Views,Materials List,CAD Detail,Raytrace,Startup";

class UserHotkeysIO {
public:
    // The flag asks for the user's own file; the program's file is used
    // whatever it says.
    explicit UserHotkeysIO(bool useUserFile = false);

    // Reads the program's hot-key file and replaces the context tables of
    // the accelerator tables with its bindings, then adds the fixed
    // bindings; the commands that then have hot keys become the process's
    // hot-key command table (the menus label their items by it). A file that
    // cannot be used as a whole is reported (272032244) and leaves the
    // tables as they were but for the fixed bindings, which are added all
    // the same. Throws nothing.
    void load(AcceleratorTables& tables);
    // The path load reads.
    std::string getFilePath() const;

    // The contexts a command is available in, from its availability mask,
    // in the order of kHotkeyContexts. A command the command table does not
    // know counts as available in every context of the edit bit.
    static std::vector<std::string> contextsOfCommand(int32_t command);
    // False for the commands whose keys the hot-key file cannot set.
    static bool isUserAssignableCommand(int32_t command);
    // The bindings no file can change, and the edit behaviour's keys.
    static void addFixedHotkeys(AcceleratorTables& tables);

    const std::vector<std::string>& getContexts() const { return mContexts; }

private:
    bool mUseDefaultFile = true;
    std::vector<std::string> mContexts;
};

#pragma once
// The program's menu resources: the menus of every window kind as native
// menu trees (item ids, texts and the states the resource marks), loaded by
// resource name. The menu manager turns them into toolkit menus.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Item states as a native menu reports them.
constexpr uint32_t kMenuStateGrayed = 0x1;
constexpr uint32_t kMenuStateChecked = 0x8;
constexpr uint32_t kMenuStatePopup = 0x10;
constexpr uint32_t kMenuStateHilite = 0x80;
constexpr uint32_t kMenuStateSeparator = 0x800;

struct NativeMenu;

struct NativeMenuItem {
    int32_t id = 0; // -1 for a popup
    std::string text;
    uint32_t state = 0;
    std::unique_ptr<NativeMenu> popup;
};

struct NativeMenu {
    std::vector<NativeMenuItem> items;

    size_t getItemCount() const { return items.size(); }
    // The id at a position; -1 for a popup or a position past the end.
    int32_t getItemId(size_t position) const;
    // The text at a position, at most maxChars characters; "" past the end.
    std::string getItemText(size_t position, size_t maxChars = 1024) const;
    uint32_t getItemState(size_t position) const;
    NativeMenu* getSubMenu(size_t position) const;
};

// The menu resource of that name, or null when the program has none.
std::unique_ptr<NativeMenu> loadMenuResource(const std::string& name);

// The names of the resources the program carries, in table order.
std::vector<std::string> getMenuResourceNames();

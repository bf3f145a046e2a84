#pragma once
// The help manager: opens help topics. Here the requests it is given are kept
// (the help file itself is not shipped yet), so that the request a key or a
// menu makes can be seen.
#include <cstdint>

class HelpManager {
public:
    // The help commands.
    static constexpr int32_t kContextHelpCommand = 803;

    struct Request {
        int32_t command = 0;
        int32_t context = 0;
    };

    static void initialize();
    static void terminate();
    static bool isInitialized();

    // Asks for the help of a command with a context (a dialog or topic id).
    static void handleCommand(int32_t command, int32_t context);
    // The last request and how many were made since start-up.
    static Request getLastRequest();
    static int getRequestCount();

    // The context of the menu item last highlighted (0 for none).
    static int32_t getMenuHelpContext();
    static void setMenuHelpContext(int32_t context);
};

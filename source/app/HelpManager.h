#pragma once
// The help manager: opens the program's manual, a help book in the
// "Manual" folder below the program folder, at its contents or at the page
// of a context number. It keeps the requests it is given, so that the
// request a key or a menu makes can be seen.
#include <cstdint>
#include <functional>
#include <string>

#include "shell/CommandIds.h"

class HelpManager {
public:
    struct Request {
        int32_t command = 0;
        int32_t context = 0;
    };

    static void initialize();
    // Closes the help windows (when one was opened) and ends the manager.
    static void terminate();
    static bool isInitialized();

    // Help for a command: 801 the contents, 803 the page of the context (a
    // dialog or topic id); other commands do nothing. True when a help
    // window was opened.
    static bool handleCommand(int32_t command, int32_t context);
    static bool showHelpContents();
    static bool showContextHelp(int32_t context);
    // The help book: the program folder + "Manual/Brenvik Help.htb".
    static std::string getHelpFilePath();

    // The last request and how many were made since start-up.
    static Request getLastRequest();
    static int getRequestCount();
    // Whether a help window was opened since start-up.
    static bool wasWindowOpened();

    // The context of the menu item last highlighted (0 for none).
    static int32_t getMenuHelpContext();
    static void setMenuHelpContext(int32_t context);

    // Shows the book (context -1: its contents); true when a window showed.
    // The installed viewer takes the place of the help window (tests); an
    // empty one goes back to the toolkit's help window.
    using Viewer = std::function<bool(const std::string& book, int32_t context)>;
    static Viewer setViewer(Viewer viewer);
    // A handler takes every request in place of the manager (runs of the
    // program that check only which help was asked for); empty: none.
    using RequestHandler = std::function<void(const Request& request)>;
    static RequestHandler setRequestHandler(RequestHandler handler);
};

#pragma once
// The test's end of the program's command channel: a private folder in the
// session's own folder through which the road asks the running program to
// send a command as its menus send it, to list its menus' commands and
// their states, and to answer a ping.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "road/RoadSession.h"

namespace road {

// Edit > Copy: offered while something is selected, so asking whether it is
// enabled tells whether a click selected anything.
constexpr int kCopyCommand = 20195;

class CommandChannel {
public:
    // Makes the folder (owner only) and names it to the program, which
    // opens the channel at its next start.
    explicit CommandChannel(RoadSession& session) : mFolder(session.folder() / "channel")
    {
        std::error_code error;
        std::filesystem::create_directories(mFolder, error);
        ::chmod(mFolder.c_str(), 0700);
        session.addProgramVariable("OLVARO_TEST_CHANNEL=" + mFolder.string());
    }

    // Sends one request and waits for its answer; nullopt when none came in time.
    std::optional<std::string> ask(const std::string& request, std::chrono::milliseconds timeout)
    {
        std::error_code error;
        std::filesystem::remove(mFolder / "answer", error);
        const auto part = mFolder / "request.part";
        {
            std::ofstream out(part, std::ios::binary | std::ios::trunc);
            out << request << '\n';
            out.close();
            if (!out) {
                return std::nullopt;
            }
        }
        std::filesystem::rename(part, mFolder / "request", error);
        if (error) {
            return std::nullopt;
        }
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < until) {
            if (std::filesystem::exists(mFolder / "answer", error)) {
                std::ifstream in(mFolder / "answer", std::ios::binary);
                std::ostringstream text;
                text << in.rdbuf();
                std::filesystem::remove(mFolder / "answer", error);
                return text.str();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // A late answer must not pass for the next request's.
        std::filesystem::remove(mFolder / "request", error);
        return std::nullopt;
    }

    // How many commands are still inside their handlers, or -1 when the
    // program gave no answer in time.
    int running(std::chrono::milliseconds timeout = std::chrono::seconds(5))
    {
        const std::string token = std::to_string(++mPings);
        const auto answer = ask("ping " + token, timeout);
        const std::string head = "pong " + token + " running ";
        if (!answer || answer->rfind(head, 0) != 0) {
            return -1;
        }
        return std::atoi(answer->c_str() + head.size());
    }

    bool run(int id, bool toCanvas = false)
    {
        const auto answer = ask((toCanvas ? "context " : "run ") + std::to_string(id), std::chrono::seconds(5));
        return answer && answer->rfind("started " + std::to_string(id), 0) == 0;
    }

    // Whether the menu bar's item of the command is enabled now; nullopt
    // when the bar has no such item or the program gave no answer.
    std::optional<bool> enabled(int id)
    {
        const auto answer = ask("state " + std::to_string(id), std::chrono::seconds(5));
        const std::string head = "state " + std::to_string(id) + " ";
        if (!answer || answer->rfind(head, 0) != 0 || answer->compare(head.size(), 4, "none") == 0) {
            return std::nullopt;
        }
        return answer->at(head.size()) == '1';
    }

    // Whether the menu bar's check item of the command is checked now;
    // nullopt when the bar has no such item or the program gave no answer.
    std::optional<bool> checked(int id)
    {
        const auto answer = ask("state " + std::to_string(id), std::chrono::seconds(5));
        const std::string head = "state " + std::to_string(id) + " ";
        if (!answer || answer->rfind(head, 0) != 0 || answer->size() < head.size() + 3 ||
            answer->compare(head.size(), 4, "none") == 0) {
            return std::nullopt;
        }
        return answer->at(head.size() + 2) == '1';
    }

    // One command of the program's menus, context menu or toolbars.
    struct Command {
        std::string where; // "menu", "context" or "tool"
        int id = 0;
        bool enabled = false;
        bool checkable = false; // a check item: sent again, it takes itself back
        std::string name;
    };
    std::vector<Command> commands()
    {
        std::vector<Command> listed;
        const auto answer = ask("menus", std::chrono::seconds(5));
        if (!answer) {
            return listed;
        }
        std::istringstream in(*answer);
        std::string line;
        while (std::getline(in, line) && line != "end") {
            std::istringstream fields(line);
            Command command;
            int enabled = 0;
            int checkable = 0;
            if (!(fields >> command.where >> command.id >> enabled >> checkable)) {
                continue;
            }
            command.enabled = enabled != 0;
            command.checkable = checkable != 0;
            std::getline(fields >> std::ws, command.name);
            listed.push_back(command);
        }
        return listed;
    }

private:
    std::filesystem::path mFolder;
    int mPings = 0;
};

} // namespace road

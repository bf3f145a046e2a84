#pragma once
// Commands the edit framework posts to the frame window: 20135 tells it that
// the edit state changed, so that it re-evaluates its menus and toolbars.
#include <cstdint>
#include <functional>
#include <string>

constexpr int32_t kEditStateChangedCommand = 20135;

// Posts the command to the main frame (nothing without one).
void postFrameCommand(int32_t commandId);

// Receives the posted commands in place of the frame; installing one answers
// the one it replaced.
using FrameCommandPoster = std::function<void(int32_t)>;
FrameCommandPoster setFrameCommandPoster(FrameCommandPoster poster);

// Posts the command to the main frame with a text that travels as the
// event's string (a file name to open), never as a pointer.
void postFrameCommandWithText(int32_t commandId, const std::string& text);

// Receives the commands posted with a text in place of the frame.
using FrameTextCommandPoster = std::function<void(int32_t, const std::string&)>;
FrameTextCommandPoster setFrameTextCommandPoster(FrameTextCommandPoster poster);

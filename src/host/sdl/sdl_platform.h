#pragma once
// The little that differs between the platforms the SDL host runs on. Each
// platform has one file in platform/, and the build picks the one it targets.
#include <chrono>
#include <functional>
#include <string>

struct SDL_Window;

// Called before SDL starts its video: chooses the video driver where the platform has
// several, and throws std::runtime_error with a plain message when there is no display.
void PrepareVideo();

// The size `window` has on the display, where the platform can know it better than SDL,
// which takes a size it asked for as granted (the full screen, asked of an X server
// without a window manager, is never given); false where SDL's word is all there is.
bool WindowSizeOnDisplay(SDL_Window* window, int& width, int& height);

// What only the native programs need, whose own loop paces the game and whose own main
// runs the program: in the browser, the page's animation frames and the page do.

// Sleeps until `deadline`, as precisely as the platform's timers allow.
void SleepUntil(std::chrono::steady_clock::time_point deadline);

// Where the platform can lose the display for good while the program runs (the X server
// closed the connection: xkill, a display server that crashed), neither SDL nor the game
// can go on, and the platform ends the program with status 1 from wherever it finds out,
// deep in the display's library; `lost` is called first, with the reason, and may keep
// what can be kept. An empty `lost` takes the last one back.
void WhenDisplayLost(std::function<void(const std::string& why)> lost);

// Runs the whole program (`program` returns its exit status) so that what it says
// reaches the player. Where it has no standard error (a Windows program started from
// Explorer), that is a message box when it ends: its errors when it fails, and what it
// was asked for on standard output (its help, its version) where it has none either.
int ShowingMessages(const std::function<int()>& program);

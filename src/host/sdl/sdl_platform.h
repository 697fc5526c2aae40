#pragma once
// The little that differs, for the SDL host's parts, between the platforms it runs on
// (what the entry points get is in native_program.h). Each platform has one file in
// platform/, and the build picks the one it targets.
#include <chrono>

struct SDL_Window;

// Called before SDL starts its video: chooses the video driver where the platform has
// several, and throws std::runtime_error with a plain message when there is no display.
void PrepareVideo();

// The size `window` has on the display, where the platform can know it better than SDL,
// which takes a size it asked for as granted (the full screen, asked of an X server
// without a window manager, is never given); false where SDL's word is all there is.
bool WindowSizeOnDisplay(SDL_Window* window, int& width, int& height);

// Sleeps until `deadline`, as precisely as the platform's timers allow. Only the native
// programs' own loop sleeps: the browser calls each step of the page on its animation
// frames, and the web platform has none.
void SleepUntil(std::chrono::steady_clock::time_point deadline);

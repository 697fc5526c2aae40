#pragma once
// The little that differs between the platforms the SDL host runs on. Each
// platform has one file in platform/, and the build picks the one it targets.
#include <chrono>
#include <string>

// Called before SDL starts its video: chooses the video driver where the platform has
// several, and throws std::runtime_error with a plain message when there is no display.
void PrepareVideo();

// Sleeps until `deadline`, as precisely as the platform's timers allow.
void SleepUntil(std::chrono::steady_clock::time_point deadline);

// Tells the player what stopped the program (one line): on standard error, or in a
// message box where the program has none (a Windows program started from Explorer).
void ReportError(const std::string& line);

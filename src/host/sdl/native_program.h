#pragma once
// What the native programs' entry points get from the platform they run on, without
// SDL in sight: their messages brought to the player, and a say in how the program ends
// when the display goes away. Each native platform's file in platform/ provides them;
// the browser's page has its own ways (app/web_main.cpp, web/page.js).
#include <functional>
#include <string>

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

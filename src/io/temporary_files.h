#pragma once
// The temporary files of the outputs being written, where a signal handler can
// find them: nothing in the list is allocated or locked, so removing them is
// safe in the middle of anything the program was doing.
// Names to remove are kept from Keep to Forget, and must stay valid meanwhile.
void KeepTemporary(const char* name);
void ForgetTemporary(const char* name);
// Calls `remove` on each name kept; async-signal-safe if `remove` is.
void RemoveTemporaries(int (*remove)(const char*));

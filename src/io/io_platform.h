#pragma once
// The little that differs between the systems the programs' files live on.
// Each has one file in platform/, and the build picks the one it targets.
// A failure is std::nullopt, or false or -1 with the reason in errno.
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

#include "io/file_identity.h"

// Of the open file `descriptor`.
std::optional<TFileIdentity> IdentityOf(int descriptor);
int Descriptor(std::FILE* file);
// Of the file at `path`, links followed.
std::optional<TFileIdentity> IdentityAt(const std::string& path);

// Creates `path` and opens it for writing, only if nothing has that name yet,
// not even a link (EEXIST): a file created beside another is never one put
// there by someone else in the meantime.
int CreateNew(const std::string& path);
// Opens for writing a file that exists and is written in place (a pipe, a device).
int OpenExisting(const std::string& path);
// All of it, or false: a write cut short by a signal goes on where it stopped.
bool WriteAll(int descriptor, const char* bytes, std::size_t count);
bool Close(int descriptor);

// A reader that goes away (the end of `| head`) makes writes fail with the
// system's "Broken pipe", told like any other failure, instead of ending the
// program without a word.
void ReportBrokenPipes();
// Ctrl+C, SIGTERM and SIGHUP end the program as they would, but first remove
// the temporary files of the outputs not yet complete, so that their targets
// stay as they were.
void DiscardOutputsOnSignals();

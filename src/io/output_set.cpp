/*
 * Keeps every output file opened for an option, in order of opening, with its option and path, so
 * that Roles can offer them for the shared-file check and Check or Commit can report failures.
 * Each entry's Reported flag makes a failure print once, however many times Check runs.
 */
#include "io/output_set.h"

TOutputSet::TOutputSet(std::string_view program, std::ostream& errors)
    : program_(program), errors_(errors) {}

std::ostream* TOutputSet::Open(std::string_view option, const std::optional<std::string>& path) {
  if (!path) return nullptr;
  entries_.push_back({std::string(option), *path, std::make_unique<TOutputFile>(*path)});
  // The stream lives in the heap-owned TOutputFile, so the pointer stays valid when entries_
  // grows.
  return &entries_.back().File->Stream();
}

std::vector<TFileRole> TOutputSet::Roles() const {
  std::vector<TFileRole> roles;
  for (const TEntry& entry : entries_)
    roles.push_back({entry.Option, entry.Path, entry.File->Identity()});
  return roles;
}

bool TOutputSet::Check() {
  bool whole = true;
  for (TEntry& entry : entries_) {
    if (!entry.File->Failed()) continue;
    // A failure already reported still makes the result false.
    whole = false;
    if (entry.Reported) continue;
    errors_ << program_ << ": " << entry.File->Failure() << std::endl;
    entry.Reported = true;
  }
  return whole;
}

bool TOutputSet::Commit() {
  for (TEntry& entry : entries_) entry.File->Commit();
  return Check();
}

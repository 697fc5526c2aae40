/*
 * Compares identities: never-shared ones match nothing, names decide when either has one, else
 * volume and number.
 */
#include "io/file_identity.h"

bool SameFile(const TFileIdentity& a, const TFileIdentity& b) {
  if (a.NeverShared || b.NeverShared) return false;
  if (!a.Name.empty() || !b.Name.empty()) return a.Name == b.Name;
  return a.Volume == b.Volume && a.Number == b.Number;
}

TFileIdentity UnknownFile() {
  TFileIdentity unknown;
  unknown.NeverShared = true;
  return unknown;
}

#include "io/file_identity.h"

bool SameFile(const TFileIdentity& a, const TFileIdentity& b) {
  if (a.Device || b.Device) return false;
  if (!a.Name.empty() || !b.Name.empty()) return a.Name == b.Name;
  return a.Volume == b.Volume && a.Number == b.Number;
}

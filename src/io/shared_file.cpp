#include "io/shared_file.h"

#include "io/quoted.h"

std::string SharedFile(std::span<const TFileRole> roles) {
  // Each pair is compared once, the earlier role first, so the message keeps the command line's
  // order.
  for (std::size_t i = 0; i < roles.size(); ++i)
    for (std::size_t j = i + 1; j < roles.size(); ++j)
      if (SameFile(roles[i].Identity, roles[j].Identity))
        return roles[i].Option + " " + Quoted(roles[i].Path) + " and " + roles[j].Option + " " +
               Quoted(roles[j].Path) + " are the same file";
  return {};
}

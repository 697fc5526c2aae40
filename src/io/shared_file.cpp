#include "io/shared_file.h"

#include <filesystem>
#include <system_error>

#include "io/quoted.h"

namespace fs = std::filesystem;

namespace {

fs::path Location(const TFileRole& role) {
  if (role.Path != "-") return role.Path;
  // Where the system has these names; elsewhere "-" stays a name of its own.
  return role.Output ? "/dev/stdout" : "/dev/stdin";
}

// How a file that does not exist yet would be reached: its folder resolved.
fs::path Spelling(const fs::path& path) {
  std::error_code error;
  const fs::path resolved = fs::weakly_canonical(path, error);
  return error ? path.lexically_normal() : resolved;
}

bool Same(const TFileRole& a, const TFileRole& b) {
  const fs::path first = Location(a), second = Location(b);
  std::error_code error;
  const fs::file_status status = fs::status(first, error);
  const bool first_exists = fs::exists(status), second_exists = fs::exists(second, error);
  if (first_exists && second_exists)
    return fs::equivalent(first, second, error) && !fs::is_character_file(status);
  // Two outputs not yet created are one file only if they are spelled alike.
  return !first_exists && !second_exists && Spelling(first) == Spelling(second);
}

}  // namespace

std::string SharedFile(std::span<const TFileRole> roles) {
  for (std::size_t i = 0; i < roles.size(); ++i)
    for (std::size_t j = i + 1; j < roles.size(); ++j)
      if (Same(roles[i], roles[j]))
        return roles[i].Option + " " + Quoted(roles[i].Path) + " and " + roles[j].Option + " " +
               Quoted(roles[j].Path) + " are the same file";
  return {};
}

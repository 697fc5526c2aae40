#include "cli/command_line.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <iostream>
#include <set>

#include "io/quoted.h"

namespace {

// Longer arguments are cut in messages: a command line is no place for a file's text.
constexpr std::size_t kLongestQuoted = 80;

// Writes `text` on std::cout (where a Windows game started without a console shows
// it in a box) and flushes it: 0, or 1 after a line on standard error when it cannot
// be written (std::cout writes through the C library's stdout, and the flush reaches it).
int Print(std::string_view program, const std::string& text) {
  errno = 0;
  std::cout << text << std::flush;
  if (std::cout) return kExitPlayed;
  const int error = errno;
  std::cerr << program
            << ": cannot write the standard output: " << std::strerror(error ? error : EIO) << '\n';
  return kExitFailed;
}

// "--trace OUT.jsonl", or "--fullscreen" for a switch.
// "--trace OUT.jsonl", "--fullscreen" for a switch, "--host [PORT]" for a value that may be
// left out.
std::string Synopsis(const TOption& option) {
  if (option.Value.empty()) return std::string(option.Name);
  const std::string value(option.Value);
  return std::string(option.Name) + " " + (option.ValueOptional ? "[" + value + "]" : value);
}

}  // namespace

TCommandLine::TCommandLine(std::string_view program, std::string_view about,
                           std::string_view epilogue, std::vector<TOption> options)
    : program_(program), about_(about), epilogue_(epilogue), options_(std::move(options)) {}

TCommandLine::EAction TCommandLine::Parse(int argc, const char* const* argv) const {
  std::set<std::string_view> given;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") return EAction::Help;
    if (arg == "--version") return EAction::Version;
    const auto option = std::find_if(options_.begin(), options_.end(),
                                     [arg](const TOption& o) { return o.Name == arg; });
    if (option == options_.end()) throw EUsage("unknown option " + Quoted(arg, kLongestQuoted));
    if (!given.insert(option->Name).second)
      throw EUsage(std::string(arg) + " is given more than once");
    if (option->Value.empty() ||
        (option->ValueOptional && (i + 1 == argc || IsOption(argv[i + 1])))) {
      option->Take("");
      continue;
    }
    const int count = option->TakeTwo ? 2 : 1;
    const std::string needs = count == 2 ? " needs two values" : " needs a value";
    if (i + count >= argc) throw EUsage(std::string(arg) + needs);
    std::string values[2];
    for (int v = 0; v < count; ++v) {
      // A value left out is more likely than a file named after an option (that one is
      // ./--trace).
      values[v] = argv[++i];
      if (IsOption(values[v]))
        throw EUsage(std::string(arg) + needs + ", not the option " + values[v]);
    }
    if (count == 2)
      option->TakeTwo(values[0], values[1]);
    else
      option->Take(values[0]);
  }
  for (const TOption& option : options_)
    if (option.Required && !given.contains(option.Name))
      throw EUsage(std::string(option.Name) + " " + std::string(option.Value) + " is required");
  return EAction::Run;
}

bool TCommandLine::IsOption(std::string_view word) const {
  return word == "--help" || word == "--version" ||
         std::any_of(options_.begin(), options_.end(),
                     [word](const TOption& o) { return o.Name == word; });
}

std::string TCommandLine::Help() const {
  std::string text = "usage: " + std::string(program_);
  for (const TOption& o : options_) {
    const std::string option = Synopsis(o);
    text += " " + (o.Required ? option : "[" + option + "]");
  }
  text += "\n" + std::string(about_) + "\n\n";
  std::vector<std::pair<std::string, std::string_view>> rows;
  for (const TOption& o : options_) rows.emplace_back(Synopsis(o), o.Help);
  rows.emplace_back("--help", "show this help and exit");
  rows.emplace_back("--version", "show the version and exit");
  std::size_t width = 0;
  for (const auto& row : rows) width = std::max(width, row.first.size());
  for (const auto& [left, right] : rows)
    text += "  " + left + std::string(width + 2 - left.size(), ' ') + std::string(right) + "\n";
  return text + "\n" + std::string(epilogue_) + "\n";
}

std::string TCommandLine::Version() const {
  return std::string(program_) + " " + TWINFIRE_VERSION + "\n";
}

std::int64_t WholeNumber(std::string_view option, const std::string& text, std::int64_t smallest,
                         std::int64_t largest) {
  const std::string quoted = Quoted(text, kLongestQuoted);
  const char* end = text.data() + text.size();
  std::int64_t value = 0;
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars takes a minus sign, and "-0" would be 0.
  if (text.empty() || text[0] < '0' || text[0] > '9' || stop != end ||
      (error != std::errc{} && error != std::errc::result_out_of_range))
    throw EUsage(std::string(option) + " needs a whole number, not " + quoted);
  if (error != std::errc{} || value < smallest || value > largest)
    throw EUsage(std::string(option) + " needs a whole number from " + std::to_string(smallest) +
                 " to " + std::to_string(largest) + ", not " + quoted);
  return value;
}

std::function<void(const std::string&)> KeepIn(std::optional<std::string>& value) {
  return [&value](const std::string& given) { value = given; };
}

int RunProgram(const TCommandLine& command_line, int argc, const char* const* argv,
               const std::function<int()>& run) {
  const std::string_view program = command_line.Program();
  try {
    switch (command_line.Parse(argc, argv)) {
      case TCommandLine::EAction::Help: return Print(program, command_line.Help());
      case TCommandLine::EAction::Version: return Print(program, command_line.Version());
      case TCommandLine::EAction::Run: return run();
    }
  } catch (const EUsage& error) {
    std::cerr << program << ": " << error.what() << '\n';
    return kExitBadInput;
  } catch (const std::exception& error) {
    std::cerr << program << ": " << error.what() << '\n';
  }
  return kExitFailed;
}

/*
 * Works out whether a default route is usable. The overload taking paths reads the route table and
 * hands its text to the other overload, with a callback that reads an interface's state file on
 * demand. That one goes through the default-route interfaces and stops at the first that
 * qualifies. Whatever cannot be read counts as no route, not as an error.
 */
#include "engine/device/network_route.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace cr {

namespace {

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Trim(std::string text) {
  size_t end = text.find_last_not_of(" \t\r\n");
  size_t begin = text.find_first_not_of(" \t\r\n");
  // Text of blanks alone makes both searches return npos, so `begin` is tested before `end` is
  // used.
  return begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
}

// Interface names come from the kernel, but they are joined into a path: keep them to one path step.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

std::vector<std::string> DefaultRouteInterfaces(std::string_view routeTable) {
  std::vector<std::string> out;
  std::istringstream lines{std::string(routeTable)};
  std::string line;
  bool header = true;
  while (std::getline(lines, line)) {
    if (header) {  // "Iface Destination Gateway ..."
      header = false;
      continue;
    }
    std::istringstream fields(line);
    std::string iface, destination;
    // A line with fewer than two fields, such as a blank one, is passed over.
    if (!(fields >> iface >> destination)) continue;
    if (destination == "00000000") out.push_back(iface);
  }
  return out;
}

bool HasUsableDefaultRoute(std::string_view routeTable,
                           const std::function<std::optional<std::string>(const std::string&)>& operState) {
  for (const std::string& iface : DefaultRouteInterfaces(routeTable)) {
    if (iface == "lo") continue;
    std::optional<std::string> state = operState(iface);
    if (!state) continue;
    // The state file ends in a newline, which would spoil the comparisons below.
    std::string s = Trim(*state);
    if (s == "up" || s == "unknown") return true;
  }
  return false;
}

bool HasUsableDefaultRoute(const NetworkPaths& paths) {
  std::optional<std::string> table = ReadFile(paths.routeTable);
  if (!table) return false;
  return HasUsableDefaultRoute(*table, [&](const std::string& iface) -> std::optional<std::string> {
    // A refused name is skipped just like an interface whose state cannot be read.
    if (!IsPlainName(iface)) return std::nullopt;
    return ReadFile(paths.interfaces / iface / "operstate");
  });
}

}  // namespace cr

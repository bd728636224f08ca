#pragma once
// Whether the machine has a way out to a network, judged from the kernel's routing table alone (no traffic):
// a default route (destination 00000000 in /proc/net/route) through an interface other than loopback
// whose operational state is "up" or "unknown" (the state many virtual and point-to-point links report).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cr {

// Interfaces that carry a default route, in table order, from the text of /proc/net/route.
std::vector<std::string> DefaultRouteInterfaces(std::string_view routeTable);

// `operState` answers an interface's operational state, or nullopt when it cannot be read.
bool HasUsableDefaultRoute(std::string_view routeTable,
                           const std::function<std::optional<std::string>(const std::string&)>& operState);

struct NetworkPaths {
  std::filesystem::path routeTable = "/proc/net/route";
  std::filesystem::path interfaces = "/sys/class/net";  // <interfaces>/<name>/operstate
};

// Reads the files named by `paths`; false when the route table cannot be read.
bool HasUsableDefaultRoute(const NetworkPaths& paths);

}  // namespace cr

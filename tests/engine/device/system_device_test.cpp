/*
 * Checks how the device layer decides whether there is internet, and what it reports of the
 * screen, vibrations and toasts. The rule is first tested on route tables held in strings, with
 * interface states taken from a map. The fixture then puts the same kind of data into files in a
 * temporary folder, and a SystemDevice has to reach its answer from those. The last test puts a
 * recording device into a Runtime and reads back the calls it collected.
 */
#include "engine/device/system_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/device/network_route.h"
#include "engine/runtime.h"
#include "tests/support/temp_dir.h"

namespace {

cr::RuntimeConfig Quiet() {
  cr::RuntimeConfig config;
  config.echoLog = false;
  return config;
}

// The title row of the Linux route table. Columns are split by tabs, and a table with this row
// alone has no route.
const std::string kHeader = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// Builds one table row. Only the interface and the destination vary, and a destination of 00000000
// is what makes the row a default route.
std::string Route(const std::string& iface, const std::string& destination) {
  return iface + "\t" + destination + "\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
}

TEST(NetworkRouteTest, DefaultRouteOnALiveInterfaceMeansOnline) {
  struct Case {
    const char* name;
    std::string table;
    std::map<std::string, std::string> states;  // absent: unreadable
    bool online;
  };
  // Online takes a default route whose interface is live. "up" and "unknown" both count as live,
  // except that loopback is refused whatever its state; "down", "dormant" and an unreadable state
  // do not count. One live default route is enough, even behind a dead one. The "up" of eth1 has
  // no newline, so the state must be understood with or without it.
  const Case cases[] = {
      {"wired default route, up",
       kHeader + Route("eth0", "00000000") + Route("eth0", "0002A8C0"),
       {{"eth0", "up\n"}},
       true},
      {"only a local subnet route", kHeader + Route("eth0", "0002A8C0"), {{"eth0", "up\n"}}, false},
      {"default route down", kHeader + Route("wlan0", "00000000"), {{"wlan0", "down\n"}}, false},
      {"tunnel reports unknown", kHeader + Route("tun0", "00000000"), {{"tun0", "unknown\n"}}, true},
      {"loopback never counts", kHeader + Route("lo", "00000000"), {{"lo", "unknown\n"}}, false},
      {"state unreadable", kHeader + Route("eth0", "00000000"), {}, false},
      {"second default route is live",
       kHeader + Route("wlan0", "00000000") + Route("eth1", "00000000"),
       {{"wlan0", "dormant\n"}, {"eth1", "up"}},
       true},
      {"empty table", "", {}, false},
      {"header only", kHeader, {}, false},
      {"broken lines are skipped", kHeader + "garbage\n\n" + Route("eth0", "00000000"), {{"eth0", "up\n"}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes the place of reading a state file: nullopt stands for a file that cannot be read.
    auto state = [&](const std::string& iface) -> std::optional<std::string> {
      auto it = c.states.find(iface);
      if (it == c.states.end()) return std::nullopt;
      return it->second;
    };
    EXPECT_EQ(cr::HasUsableDefaultRoute(c.table, state), c.online);
  }
  // The names come back in table order, and eth0 is left out because its destination is not
  // 00000000.
  EXPECT_EQ(cr::DefaultRouteInterfaces(kHeader + Route("wlan0", "00000000") + Route("eth0", "0000FEA9") +
                                       Route("eth1", "00000000")),
            (std::vector<std::string>{"wlan0", "eth1"}));
}

// Points the device at a route file and an interface folder inside a temporary folder. Neither
// exists until a test writes it, so the machine's own network has no effect on the result.
class SystemDeviceTest : public ::testing::Test {
 protected:
  SystemDeviceTest() {
    paths.routeTable = dir / "route";
    paths.interfaces = dir / "net";
  }
  // Writes the state where the device looks for it, in <interfaces>/<name>/operstate. A second
  // call for the same name overwrites the first state.
  void SetInterface(const std::string& name, const std::string& state) {
    std::filesystem::create_directories(paths.interfaces / name);
    crtest::WriteBytes(paths.interfaces / name / "operstate", state);
  }

  crtest::TempDir dir;
  cr::NetworkPaths paths;
  cr::Logger log;
};

TEST_F(SystemDeviceTest, ReadsTheRouteFilesAndObeysOffline) {
  // One device is kept through all the changes below, so an answer remembered from an earlier call
  // would fail the test.
  cr::SystemDevice device(log, paths);
  EXPECT_FALSE(device.IsInternetAvailable()) << "no route table to read";

  crtest::WriteBytes(paths.routeTable, kHeader + Route("eth0", "00000000"));
  SetInterface("eth0", "down\n");
  EXPECT_FALSE(device.IsInternetAvailable());
  SetInterface("eth0", "up\n");
  EXPECT_TRUE(device.IsInternetAvailable());

  device.SetForceOffline(true);
  EXPECT_FALSE(device.IsInternetAvailable());
  device.SetForceOffline(false);
  EXPECT_TRUE(device.IsInternetAvailable());

  // An interface name is one path step; anything else is not looked up.
  crtest::WriteBytes(paths.routeTable, kHeader + Route("../net/eth0", "00000000"));
  // The path would lead back to net/eth0, whose state is still "up", so only the check on the name
  // itself can make this false.
  EXPECT_FALSE(device.IsInternetAvailable());
}

TEST_F(SystemDeviceTest, LogsVibrationsAndToasts) {
  log.SetEcho(false);
  cr::SystemDevice device(log, paths);
  device.Vibrate(300);
  device.ShowToast("You need internet connection");
  EXPECT_TRUE(log.Contains(cr::LogLevel::Info, "vibrate 300 ms"));
  EXPECT_TRUE(log.Contains(cr::LogLevel::Info, "toast: You need internet connection"));
}

TEST_F(SystemDeviceTest, SafeAreaIsTheWholeScreenUnlessSet) {
  cr::SystemDevice device(log, paths);
  EXPECT_EQ(device.ScreenSize(), cr::Vector2(1280, 720));
  auto expectArea = [&](cr::ScreenRect expected) {
    cr::ScreenRect a = device.SafeArea();
    EXPECT_EQ(a.x, expected.x);
    EXPECT_EQ(a.y, expected.y);
    EXPECT_EQ(a.width, expected.width);
    EXPECT_EQ(a.height, expected.height);
  };
  expectArea({0, 0, 1280, 720});
  device.SetScreenSize({2400, 1080});
  expectArea({0, 0, 2400, 1080});
  device.SetSafeArea({100, 0, 2200, 1080});
  device.SetScreenSize({2400, 1000});
  // An area that was set stays as it is when the screen changes, even though its height of 1080 is
  // now more than the screen's 1000.
  expectArea({100, 0, 2200, 1080});
  device.ClearSafeArea();
  expectArea({0, 0, 2400, 1000});
}

TEST(RecordingDeviceTest, RecordsWhatTheGameAskedThroughTheRuntime) {
  cr::Runtime runtime(Quiet());
  auto owned = std::make_unique<cr::RecordingDevice>();
  // Taken before the move: the runtime owns the device from then on, and this reference is good
  // only while the runtime keeps it.
  cr::RecordingDevice& fake = *owned;
  runtime.SetDevice(std::move(owned));
  fake.online = false;

  runtime.device().Vibrate(250);
  runtime.device().Vibrate(300);
  runtime.device().ShowToast("You need internet connection");
  EXPECT_EQ(fake.vibrations, (std::vector<int>{250, 300}));
  EXPECT_EQ(fake.toasts, (std::vector<std::string>{"You need internet connection"}));
  EXPECT_FALSE(runtime.device().IsInternetAvailable());
}

}  // namespace

/*
 * Checks how JSON values are read into typed fields and how handler lists call into components.
 * The codec tests hand a parsed value and an output variable to a reader, which answers with an
 * error text that is empty on success. The HandlerTest cases share a fixture that puts one object
 * with a Probe in a live scene, then run bindings and listeners and look at what the probe
 * recorded. The last test matches bindings by name and argument only, so its targets can be null.
 */
#include "engine/reflect/field_codec.h"

#include <gtest/gtest.h>

#include "engine/scene/handler.h"
#include "tests/support/scene_test_support.h"

namespace crtest {
namespace {

using cr::Json;

TEST(FieldCodecTest, NumbersAndTheirErrors) {
  struct Case {
    const char* json;
    const char* intError;    // "" when it reads as an int
    const char* floatError;  // "" when it reads as a float
  };
  // The JSON number's kind counts, not just its value: 2.0 is refused as an int although it is
  // whole. 3000000000 is past the int limit of 2147483647 yet reads as a float, while 1e300 fits a
  // double but not a float.
  const Case cases[] = {
      {"2", "", ""},
      {"-7", "", ""},
      {"1.5", "expected an integer, got 1.5", ""},
      {"2.0", "expected an integer, got 2", ""},
      {"3000000000", "integer out of range", ""},
      {"-3000000000", "integer out of range", ""},
      {"1e300", "expected an integer, got 1e+300", "number out of range"},
      {"\"2\"", "expected an integer", "expected a number"},
      {"true", "expected an integer", "expected a number"},
      {"null", "expected an integer", "expected a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // No row holds 99, so a reader that wrote to the field before failing would be caught below.
    int i = 99;
    float f = 99;
    EXPECT_EQ(cr::ReadInt(Json::parse(c.json), i), c.intError);
    EXPECT_EQ(cr::ReadFloat(Json::parse(c.json), f), c.floatError);
    if (!*c.intError) {
      EXPECT_EQ(i, Json::parse(c.json).get<int>());
    } else {
      EXPECT_EQ(i, 99);  // a bad value leaves the field alone
    }
  }
}

TEST(FieldCodecTest, Colours) {
  struct Case {
    const char* json;
    cr::Color expected;
    bool ok;
  };
  // Three components leave alpha at 1, and a fourth sets it. Hex digits go in pairs over 255, so
  // 80 becomes 128 / 255. Other lengths, components outside 0 to 1 and colour names are refused.
  const Case cases[] = {
      {"[0.5, 0, 1]", {0.5f, 0, 1, 1}, true},
      {"[0, 0, 0, 0.25]", {0, 0, 0, 0.25f}, true},
      {"\"#FF0080\"", {1, 0, 128 / 255.f, 1}, true},
      {"\"#00000000\"", {0, 0, 0, 0}, true},
      {"[1, 1]", {}, false},
      {"[1, 1, 1, 1, 1]", {}, false},
      {"[1, 1, 1.5]", {}, false},
      {"[-0.1, 0, 0]", {}, false},
      {"\"#12345\"", {}, false},
      {"\"#gg0000\"", {}, false},
      {"\"red\"", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    cr::Color out;
    std::string error = cr::ReadColor(Json::parse(c.json), out);
    EXPECT_EQ(error.empty(), c.ok) << error;
    if (c.ok) {
      EXPECT_EQ(out, c.expected);
    }
  }
}

TEST(FieldCodecTest, VectorsCurvesAndPaths) {
  cr::Vector3 v;
  EXPECT_EQ(cr::ReadVector3(Json::parse("[1, 2.5, -3]"), v), "");
  EXPECT_EQ(v, cr::Vector3(1, 2.5f, -3));
  EXPECT_NE(cr::ReadVector3(Json::parse("[1, 2]"), v), "");
  EXPECT_NE(cr::ReadVector3(Json::parse("[1, 2, \"3\"]"), v), "");
  cr::Vector2 w;
  // Vectors are read from arrays only; an object with x and y is an error.
  EXPECT_NE(cr::ReadVector2(Json::parse("{\"x\": 1, \"y\": 2}"), w), "");

  cr::Curve curve;
  EXPECT_EQ(cr::ReadCurve(Json::parse("[]"), curve), "");
  // Two keys may share a time: both keys at 0.5 are kept, which makes three in all.
  EXPECT_EQ(cr::ReadCurve(Json::parse("[[0, 1], [0.5, 2], [0.5, 3]]"), curve), "");
  EXPECT_EQ(curve.keys.size(), 3u);
  // The error starts with the zero-based index of the bad key, so [1] is the second one.
  EXPECT_EQ(cr::ReadCurve(Json::parse("[[0, 1], [1]]"), curve), "[1]: expected [time, value]");
  EXPECT_EQ(curve.keys.size(), 3u);  // untouched by the failed read

  struct PathCase {
    const char* json;
    bool isNull;
    const char* error;
  };
  // An empty string counts as null, just like a JSON null.
  const PathCase paths[] = {{"null", true, ""},
                            {"\"\"", true, ""},
                            {"\"A/B\"", false, ""},
                            {"3", false, "expected an object path (a string) or null"}};
  for (const PathCase& c : paths) {
    SCOPED_TRACE(c.json);
    std::string path;
    bool isNull = false;
    EXPECT_EQ(cr::ReadPath(Json::parse(c.json), path, isNull), c.error);
    if (!*c.error) {
      EXPECT_EQ(isNull, c.isNull);
    }
  }
}

// Handler lists built from code, run against a live scene.
class HandlerTest : public ::testing::Test {
 protected:
  // The component is made through its registered type, which is passed along with it; the cast
  // holds because that type is Probe's. Moving the unique_ptr hands over ownership without moving
  // the scene, so button and probe stay valid.
  HandlerTest() : runtime(MakeRuntime({FixtureRoot()})) {
    auto owned = std::make_unique<cr::Scene>(runtime->context, "Test");
    const cr::TypeInfo* type = runtime->types.Of<Probe>();
    button = &owned->CreateObject("Button");
    probe = &static_cast<Probe&>(button->AddComponent(type->create(), type));
    runtime->scenes.SetActiveScene(std::move(owned));
  }
  std::unique_ptr<cr::Runtime> runtime;
  // Neither pointer owns anything: the object and its probe belong to the scene inside runtime.
  cr::GameObject* button = nullptr;
  Probe* probe = nullptr;
};

TEST_F(HandlerTest, InvokeCallsByTypeAndHandlerName) {
  cr::HandlerList list;
  list.bindings.push_back({button, "Probe", "SetSpeed", 3});  // an int for a float handler
  list.bindings.push_back({button, "Probe", "Say", std::string("hi")});
  int heard = 0;
  list.listeners.push_back([&] { ++heard; });
  list.Invoke();
  EXPECT_EQ(probe->speed, 3.f);
  EXPECT_EQ(probe->said, "hi");
  EXPECT_EQ(heard, 1);

  EXPECT_FALSE((cr::HandlerBinding{button, "Probe", "SetPause", std::string("x")}.Invoke()));  // wrong argument
  EXPECT_FALSE((cr::HandlerBinding{button, "Marker", "Hit", {}}.Invoke()));                    // no such component
  EXPECT_FALSE((cr::HandlerBinding{button, "Probe", "Jump", {}}.Invoke()));
  // Still the value from before the calls, so the refused string argument never reached the
  // handler.
  EXPECT_EQ(probe->pause, -1);
}

TEST_F(HandlerTest, ADestroyedTargetIsSkipped) {
  cr::HandlerList list;
  list.bindings.push_back({button, "Probe", "Hit", {}});
  runtime->activeScene()->Destroy(*button);
  runtime->Frame(1.0 / 60);
  EXPECT_FALSE(list.bindings[0].Invoke());
  list.Invoke();  // nothing to call, nothing to crash
}

TEST_F(HandlerTest, AHandlerMayRewriteTheListItRunsFrom) {
  auto list = std::make_unique<cr::HandlerList>();
  int calls = 0;
  // The clear destroys the list's own copy of the listener that is running, which then still uses
  // its captured reference. Invoke must therefore keep what it runs alive by itself, and it still
  // gets through the second listener and the binding: two calls and one hit.
  list->listeners.push_back([&] {
    ++calls;
    list->listeners.clear();
    list->bindings.clear();
  });
  list->listeners.push_back([&] { ++calls; });
  list->bindings.push_back({button, "Probe", "Hit", {}});
  list->Invoke();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(probe->hits, 1);
}

TEST(HandlerCallsTest, MatchesByNameQualifiedNameAndArgument) {
  cr::HandlerList list;
  list.bindings.push_back({nullptr, "UIController", "SetPause", 2.f});
  list.bindings.push_back({nullptr, "Menu", "Open", std::string("shop")});
  cr::HandlerArg two = 2, twoF = 2.f, three = 3, shop = std::string("shop");
  // Without an argument pointer any bound argument matches; with one, the values must agree too.
  EXPECT_TRUE(list.Calls("SetPause"));
  EXPECT_TRUE(list.Calls("UIController.SetPause", &two));  // int 2 matches float 2
  EXPECT_TRUE(list.Calls("SetPause", &twoF));
  EXPECT_FALSE(list.Calls("SetPause", &three));
  // Both halves of a qualified name must match within one binding; here Menu and SetPause come
  // from different ones.
  EXPECT_FALSE(list.Calls("Menu.SetPause"));
  EXPECT_TRUE(list.Calls("Open", &shop));
  EXPECT_FALSE(list.Calls("Close"));
  EXPECT_EQ(list.bindings[0].Describe(), "UIController.SetPause");
  EXPECT_EQ(cr::ArgToString(list.bindings[0].arg), "2");
  EXPECT_EQ(cr::ArgToString(cr::HandlerArg(0.25f)), "0.25");
  EXPECT_EQ(cr::ArgToString(cr::HandlerArg(true)), "true");
  EXPECT_EQ(cr::ArgToString(cr::HandlerArg()), "");
}

}  // namespace
}  // namespace crtest

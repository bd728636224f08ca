// Registration in its short form (each field and handler named once) and its long form, with inheritance.
#include "engine/reflect/type_registry.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "tests/support/test_world.h"

namespace crtest {
namespace {

// Base registers m_hoverForce and Hit but leaves hits out, so hits is a field only where Derived
// adds it.
struct Base : cr::Component {
  float m_hoverForce = 0;
  int hits = 0;
  void Hit() { ++hits; }
};

struct Derived : Base {
  std::string FrontWheel;
  int private_ = 0;  // registered under another name
  bool on = false;
  void Toggle(bool v) { on = v; }
};

void RegisterShortAndLong(cr::TypeRegistry& types) {
  types.Register<Base>("Base").CR_FIELD(m_hoverForce).CR_HANDLER(Hit);
  // Naming Base as the second template argument is what lets Derived load m_hoverForce and answer
  // to Hit without listing them again.
  types.Register<Derived, Base>("Derived")
      .CR_FIELD(FrontWheel)
      .Field("count", &Derived::private_)
      .CR_HANDLER(Toggle)
      // A base's member through the derived type, in the short form.
      .CR_FIELD(hits);
}

TEST(TypeRegistry, TheShortFormRegistersEachMemberUnderItsOwnSpelling) {
  TempDir assets;
  // One component sets four fields that arrive by different routes: inherited, short form, long
  // form under another name, and a base's member registered by the derived type.
  WriteFile(assets / "scenes/t.json", R"({"objects": [{"name": "A", "components": [
      {"type": "Derived", "m_hoverForce": 9.5, "FrontWheel": "left", "count": 3, "hits": 2}]}]})");
  TestWorld world({.assetRoots = {assets.Path()}, .registerTypes = RegisterShortAndLong});
  ASSERT_EQ(world.Load("scenes/t.json"), "");
  const Derived& d = world.Get<Derived>("A");
  EXPECT_FLOAT_EQ(d.m_hoverForce, 9.5f);
  EXPECT_EQ(d.FrontWheel, "left");
  EXPECT_EQ(d.private_, 3);
  EXPECT_EQ(d.hits, 2);

  const cr::TypeInfo* info = world.rt().types.Find("Derived");
  ASSERT_NE(info, nullptr);
  EXPECT_NE(info->FindField("m_hoverForce"), nullptr) << "inherited";
  EXPECT_EQ(info->FindField("private_"), nullptr) << "the long form's name is the only one";
  ASSERT_NE(info->FindHandler("Toggle"), nullptr);
  // The argument kind follows the method's signature: Toggle takes a bool, Hit takes nothing.
  EXPECT_EQ(info->FindHandler("Toggle")->arg, cr::ArgKind::Bool);
  ASSERT_NE(info->FindHandler("Hit"), nullptr);
  EXPECT_EQ(info->FindHandler("Hit")->arg, cr::ArgKind::None);
}

TEST(TypeRegistry, AShortFormFieldReportsItsOwnNameInLoadErrors) {
  TempDir assets;
  // A string where a float is expected makes the load fail.
  WriteFile(assets / "scenes/bad.json",
            R"({"objects": [{"name": "A", "components": [{"type": "Base", "m_hoverForce": "strong"}]}]})");
  TestWorld world({.assetRoots = {assets.Path()}, .registerTypes = RegisterShortAndLong});
  const std::string error = world.Load("scenes/bad.json");
  // The error has to name both the field and the scene file, so that whoever edits the scene can
  // find the bad value. Only these two parts are checked, which leaves the rest of the wording
  // free to change.
  EXPECT_NE(error.find("m_hoverForce"), std::string::npos) << error;
  EXPECT_NE(error.find("scenes/bad.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace crtest

// Rebinding the driving keys: swaps keep every action driven, reserved keys stay out, the axes follow.
#include "engine/input/key_bindings.h"

#include <gtest/gtest.h>

namespace {

using cr::DriveAction;
using cr::Key;
using cr::KeyBindings;
using S = KeyBindings::Slots;

TEST(KeyBindings, AKeyAlreadyInUseSwapsWithTheOneItReplaces) {
  KeyBindings keys;
  ASSERT_TRUE(keys.Bind(DriveAction::Accelerate, 0, Key::S));  // S was brake's second key
  EXPECT_EQ(keys.Of(DriveAction::Accelerate), (S{Key::S, Key::W}));
  EXPECT_EQ(keys.Of(DriveAction::Brake), (S{Key::Down, Key::Up}));
  ASSERT_TRUE(keys.Bind(DriveAction::SteerLeft, 1, Key::J));  // a free key just takes the slot
  EXPECT_EQ(keys.Of(DriveAction::SteerLeft), (S{Key::Left, Key::J}));
  ASSERT_TRUE(keys.Bind(DriveAction::SteerLeft, 1, Key::J));  // again: nothing moves
  EXPECT_EQ(keys.Of(DriveAction::SteerLeft), (S{Key::Left, Key::J}));
}

TEST(KeyBindings, ReservedKeysAndBadSlotsChangeNothing) {
  KeyBindings keys;
  // The pad's A clicks and its d-pad moves the menus' focus: they keep those jobs.
  for (Key k : {Key::Escape, Key::AndroidBack, Key::Return, Key::Tab, Key::F11, Key::Unknown, Key::Count, Key::PadA,
                Key::PadUp, Key::PadDown, Key::PadLeft, Key::PadRight})
    EXPECT_FALSE(keys.Bind(DriveAction::Brake, 0, k)) << cr::KeyName(k);
  EXPECT_FALSE(keys.Bind(DriveAction::Brake, 2, Key::J));
  EXPECT_FALSE(keys.Bind(DriveAction::Count, 0, Key::J));
  EXPECT_FALSE(keys.Set(DriveAction::Brake, {Key::Unknown, Key::J}));
  EXPECT_FALSE(keys.Set(DriveAction::Brake, {Key::J, Key::J}));
  EXPECT_EQ(keys, KeyBindings{});
}

TEST(KeyBindings, AnActionKeepsAFirstKeyWhileItHasAny) {
  KeyBindings keys;
  EXPECT_TRUE(keys.Clear(DriveAction::Brake, 0));  // S moves up
  EXPECT_EQ(keys.Of(DriveAction::Brake), (S{Key::S, Key::Unknown}));
  EXPECT_FALSE(keys.Clear(DriveAction::Brake, 0));  // its last key stays
  // Taking both of an action's keys for another leaves it with none, which the settings page shows.
  ASSERT_TRUE(keys.Set(DriveAction::Accelerate, {Key::Down, Key::S}));
  EXPECT_EQ(keys.Of(DriveAction::Brake), (S{Key::Unknown, Key::Unknown}));
}

TEST(KeyBindings, TheAxesFollowTheBindings) {
  cr::Input input;
  KeyBindings keys;
  ASSERT_TRUE(keys.Set(DriveAction::Accelerate, {Key::I, Key::Unknown}));
  ASSERT_TRUE(keys.Set(DriveAction::SteerLeft, {Key::J, Key::Unknown}));
  input.SetKeyBindings(keys);
  input.KeyEvent(Key::Up, true);  // no longer a driving key
  input.BeginFrame(1.f);
  EXPECT_EQ(input.GetAxis("Vertical"), 0.f);
  input.KeyEvent(Key::I, true);
  input.KeyEvent(Key::J, true);
  input.BeginFrame(1.f);
  EXPECT_EQ(input.GetAxis("Vertical"), 1.f);
  EXPECT_EQ(input.GetAxis("Horizontal"), -1.f);
}

// The pad's spare buttons drive like keys once bound (a player who brakes with a shoulder), and say the pad
// is in use.
TEST(KeyBindings, ThePadsSpareButtonsDriveOnceBound) {
  cr::Input input;
  KeyBindings keys;
  ASSERT_TRUE(keys.Bind(DriveAction::Accelerate, 1, Key::PadX));
  ASSERT_TRUE(keys.Bind(DriveAction::Brake, 1, Key::PadLeftShoulder));
  EXPECT_EQ(keys.Of(DriveAction::Accelerate), (KeyBindings::Slots{Key::Up, Key::PadX}));
  input.SetKeyBindings(keys);
  input.KeyEvent(Key::PadY, true);  // not bound: drives nothing
  input.BeginFrame(1.f);
  EXPECT_EQ(input.GetAxis("Vertical"), 0.f);
  input.KeyEvent(Key::PadY, false);
  input.KeyEvent(Key::PadX, true);
  input.BeginFrame(1.f);
  EXPECT_EQ(input.GetAxis("Vertical"), 1.f);
  EXPECT_EQ(input.lastDevice(), cr::InputDevice::Gamepad);
  input.KeyEvent(Key::PadX, false);
  input.KeyEvent(Key::PadLeftShoulder, true);
  input.BeginFrame(1.f);
  EXPECT_EQ(input.GetAxis("Vertical"), -1.f);
}

TEST(KeyNames, EveryKeyReadsBackFromItsName) {
  for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
    const Key key = static_cast<Key>(k);
    EXPECT_EQ(cr::KeyFromName(cr::KeyName(key)), key) << cr::KeyName(key);
  }
  EXPECT_EQ(cr::KeyFromName("7"), Key::Num7);
  EXPECT_EQ(cr::KeyFromName("Banana"), Key::Unknown);
}

}  // namespace

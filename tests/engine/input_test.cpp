/*
 * Checks keyboard state as frames see it. Presses and releases are queued when they arrive,
 * BeginFrame turns the queue into down, held and up answers, and EndFrame clears down and up but
 * keeps held. The tests send events before, between and during frames to pin down which frame sees
 * each one. A last test checks that key names convert both ways.
 */
#include "engine/input.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

namespace {

using engine::Input;
using engine::Key;

// The three answers for one key, compared as a whole so that a wrong extra flag fails too.
struct Seen {
  bool down, held, up;
  bool operator==(const Seen&) const = default;
};

// Lets GoogleTest print the flags by name when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "{down " << s.down << ", held " << s.held << ", up " << s.up << "}";
}

Seen Look(const Input& in, Key key) { return {in.GetKeyDown(key), in.GetKey(key), in.GetKeyUp(key)}; }

// Runs one frame and returns what the frame saw of key.
Seen Frame(Input& in, Key key) {
  in.BeginFrame();
  const Seen seen = Look(in, key);
  in.EndFrame();
  return seen;
}

TEST(InputFrames, DownOnlyInTheFrameAfterThePressThenHeld) {
  Input in;
  in.PressKey(Key::Return);
  EXPECT_EQ(Look(in, Key::Return), (Seen{false, false, false}));  // not before a frame begins
  EXPECT_EQ(Frame(in, Key::Return), (Seen{true, true, false}));
  EXPECT_EQ(Frame(in, Key::Return), (Seen{false, true, false}));
  EXPECT_EQ(Frame(in, Key::Return), (Seen{false, true, false}));
  in.ReleaseKey(Key::Return);
  EXPECT_EQ(Frame(in, Key::Return), (Seen{false, false, true}));
  EXPECT_EQ(Frame(in, Key::Return), (Seen{false, false, false}));
}

TEST(InputFrames, EndFrameClearsDownsAndUps) {
  Input in;
  in.PressKey(Key::Escape);
  in.BeginFrame();
  EXPECT_TRUE(in.GetKeyDown(Key::Escape));
  in.EndFrame();
  EXPECT_FALSE(in.GetKeyDown(Key::Escape));
  // The key was never released, so held outlasts the frame while down does not.
  EXPECT_TRUE(in.GetKey(Key::Escape));
}

TEST(InputFrames, PressAndReleaseBetweenFramesStillCounts) {
  Input in;
  in.PressKey(Key::Escape);
  in.ReleaseKey(Key::Escape);
  // All three at once: held is true for this frame although the key is already up, so a quick tap
  // is not lost.
  EXPECT_EQ(Frame(in, Key::Escape), (Seen{true, true, true}));
  EXPECT_EQ(Frame(in, Key::Escape), (Seen{false, false, false}));

  // A held key released and pressed again between frames: an up and a new down, still held.
  in.PressKey(Key::End);
  // Uses up the frame of the first press, so that the next down can only come from the second one.
  Frame(in, Key::End);
  in.ReleaseKey(Key::End);
  in.PressKey(Key::End);
  EXPECT_EQ(Frame(in, Key::End), (Seen{true, true, true}));
  EXPECT_EQ(Frame(in, Key::End), (Seen{false, true, false}));
}

TEST(InputFrames, EventsDuringAFrameWaitForTheNext) {
  Input in;
  in.BeginFrame();
  // Arrives after BeginFrame has taken the queue, so the answers stay the same until the next
  // frame begins.
  in.PressKey(Key::Space);
  EXPECT_EQ(Look(in, Key::Space), (Seen{false, false, false}));
  in.EndFrame();
  EXPECT_EQ(Frame(in, Key::Space), (Seen{true, true, false}));

  in.BeginFrame();
  in.ReleaseKey(Key::Space);
  EXPECT_EQ(Look(in, Key::Space), (Seen{false, true, false}));
  in.EndFrame();
  EXPECT_EQ(Frame(in, Key::Space), (Seen{false, false, true}));
}

// Only a change of state counts: a release without a press, or a press of a key already held,
// gives no down and no up.
TEST(InputFrames, RepeatedPressAndStrayReleaseAreIgnored) {
  Input in;
  in.ReleaseKey(Key::Tab);  // never pressed
  EXPECT_EQ(Frame(in, Key::Tab), (Seen{false, false, false}));

  in.PressKey(Key::Tab);
  Frame(in, Key::Tab);
  in.PressKey(Key::Tab);  // system key repeat
  EXPECT_EQ(Frame(in, Key::Tab), (Seen{false, true, false}));
}

TEST(InputFrames, KeysAreIndependent) {
  Input in;
  in.PressKey(Key::Escape);
  in.PressKey(Key::Right);
  in.BeginFrame();
  EXPECT_TRUE(in.GetKeyDown(Key::Escape));
  EXPECT_TRUE(in.GetKeyDown(Key::Right));
  EXPECT_FALSE(in.GetKeyDown(Key::End));
  EXPECT_FALSE(in.GetKey(Key::KeypadEnter));
  in.EndFrame();
  in.ReleaseKey(Key::Escape);
  in.BeginFrame();
  EXPECT_TRUE(in.GetKeyUp(Key::Escape));
  EXPECT_FALSE(in.GetKeyUp(Key::Right));
  EXPECT_TRUE(in.GetKey(Key::Right));
  in.EndFrame();
}

TEST(InputNames, EveryKeyByItsNameAndBack) {
  const Key keys[] = {Key::Escape, Key::End,       Key::Return, Key::KeypadEnter, Key::Space, Key::Backspace,
                      Key::Tab,    Key::Up,        Key::Down,   Key::Left,        Key::Right};
  // Stops the build if the number of keys changes without this list being updated.
  static_assert(std::size(keys) == Input::kKeyCount);
  for (Key k : keys) {
    const std::string_view name = Input::KeyName(k);
    SCOPED_TRACE(name);
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(Input::KeyFromName(name), k);
  }
  EXPECT_EQ(Input::KeyFromName("Escape"), Key::Escape);
  EXPECT_EQ(Input::KeyFromName("KeypadEnter"), Key::KeypadEnter);
  // Names must match exactly: case, a trailing space and an inner space all count.
  for (std::string_view unknown : {"", "escape", "Escape ", "Enter", "Keypad Enter", "F1"}) {
    SCOPED_TRACE(unknown);
    EXPECT_FALSE(Input::KeyFromName(unknown).has_value());
  }
}

}  // namespace

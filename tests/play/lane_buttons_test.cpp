// The on-screen lane buttons of the touch layouts: pressing, holding, sliding between buttons,
// tints and playing the opponent's row.
#include "engine/input/scripted_input.h"
#include "engine/io/settings.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "play/lane_buttons.h"
#include "play_test_support.h"

namespace play_test {
namespace {

using namespace Gloamreel;

using engine::GameObject;
using engine::ScriptedEvent;

// Layout 0 is a row of four pads at the lower right: centres at x = 1216 - (3 - lane) * 124,
// y = 230, in a 1280 by 720 window.
engine::Vector2 ButtonCentre(int lane) { return {1216.f - (3 - lane) * 124.f, 230.f}; }

// Runs the play scene with layout 0 chosen and drives it through scripted pointer events instead
// of keys. By the centres above, lane 0 lies at x = 844 and lane 3 at x = 1216, with 124 between
// neighbours.
class LaneButtons : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    // Stored after the base set-up and before any song is started, because the layout is picked
    // when the play scene comes up.
    engine::Settings::SetInt("controlType", 0);
  }
  // Steps to the frame before atMs, places the event half a millisecond into the next one and runs
  // it, so the event is handled at song time atMs. Calls must come in rising time order while the
  // song is running: paused, the wait would not end.
  void Touch(ScriptedEvent::Kind kind, engine::Vector2 at, long long atMs, int button = 0) {
    while (ms() < atMs - 1) h.Step();
    ScriptedEvent e;
    e.kind = kind;
    e.atSeconds = h.now() + 0.0005;
    // One finger for every event, so a down, a move and an up in sequence read as a single touch.
    e.finger = 0;
    e.button = button;
    e.position = at;
    h.input().Add(e);
    h.Step();
    // Fails when atMs has already gone by. The assertion leaves only this helper, and the test
    // goes on after it.
    ASSERT_EQ(ms(), atMs);
  }
  // The names are in lane order, so lane must be 0 to 3. Gives null when no such button is found,
  // which callers check before reading the colour.
  engine::Image* ButtonImage(int lane) {
    const char* names[4] = {"Left Button", "Down Button", "Up Button", "Right Button"};
    GameObject* go = GameObject::Find(names[lane]);
    return go ? go->GetComponent<engine::Image>() : nullptr;
  }
};

TEST_F(LaneButtons, OnlyTheChosenLayoutStays) {
  StartSong(ChartJson(120, {{true, {{1500, 0}}}}));
  int live = 0;
  // Entries whose object has been destroyed read as false, so the first half of the test guards
  // the second.
  for (const auto& layout : song()->ControlType) live += layout && layout->activeSelf();
  EXPECT_EQ(live, 1);
  EXPECT_NE(GameObject::Find("Layout Pads"), nullptr);
  EXPECT_EQ(GameObject::Find("Layout Split"), nullptr);
}

// Follows one touch through its whole life: the press hits the note, the resting finger takes both
// hold pieces, and lifting it restores the receptor and the tint.
TEST_F(LaneButtons, ATouchHitsHoldsAndTintsItsLane) {
  StartSong(ChartJson(120, {{true, {{1000, 0, 250}}}}));  // pieces at 1125 and 1250
  engine::Image* left = ButtonImage(0);
  ASSERT_NE(left, nullptr);
  EXPECT_FLOAT_EQ(left->color.a, 150.f / 255.f);
  Touch(ScriptedEvent::Kind::TouchDown, ButtonCentre(0), 1000);
  ASSERT_EQ(judged.size(), 1u);
  EXPECT_EQ(judged[0].result, "Sick");
  EXPECT_EQ(StateOf(song()->player1NotesAnimators[0].Get()), "Hit");
  EXPECT_TRUE(player()->LeftClicked);
  EXPECT_FLOAT_EQ(left->color.a, 1.f);
  // Pressing changes the tint as well as the opacity: blue drops slightly while alpha goes from
  // 150 to the full 255.
  EXPECT_FLOAT_EQ(left->color.b, 225.f / 255.f);
  RunToMs(1300);  // the finger stays: the hold's pieces are taken
  EXPECT_EQ(Count("Hold"), 2);
  Touch(ScriptedEvent::Kind::TouchUp, ButtonCentre(0), 1310);
  // Allows one more frame for the release to reach the receptor and the tint.
  h.Step();
  EXPECT_FALSE(player()->LeftClicked);
  EXPECT_FLOAT_EQ(left->color.a, 150.f / 255.f);
  EXPECT_EQ(StateOf(song()->player1NotesAnimators[0].Get()), "Normal");
}

// No touch-up is ever sent: lane 0 must be released purely because the finger has moved off its
// button.
TEST_F(LaneButtons, SlidingFromOneButtonOntoTheNextReleasesTheFirstAndPressesTheSecond) {
  GlobalDataSfutt::ghostTapping = true;
  // The only note is in lane 3 at 2500, far from both presses, so neither can hit anything.
  StartSong(ChartJson(120, {{true, {{2500, 3}}}}));
  Touch(ScriptedEvent::Kind::TouchDown, ButtonCentre(0), 400);
  EXPECT_TRUE(player()->LeftClicked);
  EXPECT_EQ(StateOf(song()->player1NotesAnimators[0].Get()), "Pressed");
  Touch(ScriptedEvent::Kind::TouchMove, ButtonCentre(1), 450);
  h.Step();
  EXPECT_FALSE(player()->LeftClicked);
  EXPECT_EQ(StateOf(song()->player1NotesAnimators[0].Get()), "Normal");
  EXPECT_TRUE(player()->DownClicked);
  EXPECT_EQ(StateOf(song()->player1NotesAnimators[1].Get()), "Pressed");
  EXPECT_TRUE(judged.empty()) << "ghost tapping: empty lanes cost nothing";
}

// A mouse hovers where a finger cannot, so the pointer's position alone must not press a pad; its
// button has to be down too.
TEST_F(LaneButtons, TheMousePressesOnlyWithItsButtonDown) {
  GlobalDataSfutt::ghostTapping = true;
  StartSong(ChartJson(120, {{true, {{1000, 0}}}}));
  Touch(ScriptedEvent::Kind::MouseMove, ButtonCentre(0), 600);  // a cursor resting over the pad
  // A few more frames, in case resting on the pad were to press it later than the move itself.
  h.Step(5);
  EXPECT_FALSE(player()->LeftClicked);
  EXPECT_EQ(StateOf(song()->player1NotesAnimators[0].Get()), "Normal");
  Touch(ScriptedEvent::Kind::MouseDown, ButtonCentre(0), 1000);
  ASSERT_EQ(judged.size(), 1u);
  EXPECT_EQ(judged[0].result, "Sick");
  EXPECT_TRUE(player()->LeftClicked);
  Touch(ScriptedEvent::Kind::MouseUp, ButtonCentre(0), 1050);
  EXPECT_FALSE(player()->LeftClicked);
  // Dragging with the button down slides from pad to pad as a finger does.
  Touch(ScriptedEvent::Kind::MouseDown, ButtonCentre(0), 1100);
  Touch(ScriptedEvent::Kind::MouseMove, ButtonCentre(1), 1150);
  h.Step();
  EXPECT_FALSE(player()->LeftClicked);
  EXPECT_TRUE(player()->DownClicked);
}

// The same buttons now drive row two. The press at 500 is 500 ms early and in another lane, and it
// is charged as a miss; the press at 1000 hits the opponent's note.
TEST_F(LaneButtons, PlayingAsTheOpponentTheButtonsPlayRowTwo) {
  Player::playAsEnemy = true;
  StartSong(ChartJson(120, {{false, {{1000, 2}}}}));
  Touch(ScriptedEvent::Kind::TouchDown, ButtonCentre(1), 500);  // nothing in reach: a miss for row two
  EXPECT_EQ(StateOf(song()->player2NotesAnimators[1].Get()), "Pressed");
  ASSERT_EQ(judged.size(), 1u);
  EXPECT_EQ(judged[0].result, "Miss");
  Touch(ScriptedEvent::Kind::TouchUp, ButtonCentre(1), 520);
  Touch(ScriptedEvent::Kind::TouchDown, ButtonCentre(2), 1000);
  ASSERT_EQ(judged.size(), 2u);
  EXPECT_EQ(judged[1].result, "Sick");
  // False marks the note as the opponent's.
  EXPECT_FALSE(judged[1].mustHit);
  EXPECT_EQ(StateOf(song()->player2NotesAnimators[2].Get()), "Hit");
  h.Step();
  EXPECT_LT(CameraController::instance->fraction, 1) << "the camera turns towards the opponent";
  // Neither the miss nor the hit of row two has moved health from its starting value.
  EXPECT_EQ(hud()->hp, 50);
}

}  // namespace
}  // namespace play_test

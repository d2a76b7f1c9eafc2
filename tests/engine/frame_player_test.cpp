// The frame player: 40 frames per second, looping or stopping on the last frame, one animation
// per player, and nothing outliving the component that owns it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/frame_player.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {

// Drives a frame player through harness steps and judges it by the name of the sprite its renderer
// shows. The fixture supplies one owner and one renderer on separate objects, so a test can switch
// off or destroy either without the other. Frames are told apart by prefix and index, and sampling
// them at the player's own rate turns an animation into a list of names to compare.
class Owner : public Component {
 public:
  FramePlayer player{*this};
};

class FramePlayerTest : public ::testing::Test {
 protected:
  FramePlayerTest() : h(Options()) {}
  static engine::testing::HarnessOptions Options() {
    engine::testing::HarnessOptions o;
    // 5 ms divides the 25 ms frame time into five whole steps, which Watch relies on.
    o.step = 0.005;
    return o;
  }
  void SetUp() override {
    owner = GameObject::Create("owner")->AddComponent<Owner>();
    renderer = GameObject::Create("a")->AddComponent<SpriteRenderer>();
    h.Step();
  }
  // All frames share one texture and one rectangle; only the name tells them apart.
  std::shared_ptr<Sprite> Frame(const std::string& name) {
    return Sprite::Create(texture, {0, 0, 2, 2}, {0.5f, 0.f}, 100.f, name);
  }
  std::vector<std::shared_ptr<Sprite>> Frames(const std::string& prefix, int n) {
    std::vector<std::shared_ptr<Sprite>> out;
    for (int i = 0; i < n; ++i) out.push_back(Frame(prefix + std::to_string(i)));
    return out;
  }
  static std::string Shown(const SpriteRenderer* r) { return r->sprite ? r->sprite->name() : "-"; }
  // What `r` shows every 0.025 s (every fifth 5 ms step), `count` times.
  std::vector<std::string> Watch(const SpriteRenderer* r, int count) {
    // Samples before stepping, so the first entry is what shows at the moment of the call. A count
    // of 7 takes 35 steps, with samples at 0, 0.025 and so on up to 0.15 s.
    std::vector<std::string> seen;
    for (int i = 0; i < count * 5; ++i) {
      if (i % 5 == 0) seen.push_back(Shown(r));
      h.Step();
    }
    return seen;
  }

  engine::testing::Harness h;
  // Declared after the harness, so it is created once the harness exists and released before the
  // harness is destroyed.
  std::shared_ptr<Texture> texture = Texture::Solid(4, 4, 0xffffffff);
  Owner* owner = nullptr;
  SpriteRenderer* renderer = nullptr;
};

TEST_F(FramePlayerTest, ShowsAFrameEvery25MillisecondsAndLoopsOrStopsOnTheLast) {
  EXPECT_FLOAT_EQ(owner->player.frameSeconds(), 0.025f);
  owner->player.Play(renderer, Frames("sing", 4), false);
  EXPECT_EQ(Shown(renderer), "sing0") << "the first frame shows at once";
  // Four frames fill the samples from 0 to 0.075 s; the three after that must repeat sing3 rather
  // than wrap to sing0.
  EXPECT_EQ(Watch(renderer, 7), (std::vector<std::string>{"sing0", "sing1", "sing2", "sing3", "sing3", "sing3", "sing3"}));
  EXPECT_FALSE(owner->player.playing()) << "a non-looping animation ends on its last frame";

  // Four looping frames come round every 0.1 s.
  owner->player.Play(renderer, Frames("idle", 4), true);
  EXPECT_EQ(Watch(renderer, 9),
            (std::vector<std::string>{"idle0", "idle1", "idle2", "idle3", "idle0", "idle1", "idle2", "idle3", "idle0"}));
  EXPECT_TRUE(owner->player.playing());
  owner->player.Stop();
  const std::string stoppedOn = Shown(renderer);
  h.RunFor(0.2);
  EXPECT_EQ(Shown(renderer), stoppedOn) << "a stopped animation leaves its frame shown";
  EXPECT_FALSE(owner->player.playing());
}

TEST_F(FramePlayerTest, OneAnimationPerPlayerWhateverRendererItAnimated) {
  auto* b = GameObject::Create("b")->AddComponent<SpriteRenderer>();
  auto* other = GameObject::Create("other owner")->AddComponent<Owner>();
  auto* c = GameObject::Create("c")->AddComponent<SpriteRenderer>();
  h.Step();
  owner->player.Play(renderer, Frames("idle", 2), true);
  other->player.Play(c, Frames("bop", 2), true);  // another player runs on its own
  // 0.03 s is six steps, enough to pass one frame change, so the switch below happens in the
  // middle of a running animation.
  h.RunFor(0.03);
  owner->player.Play(b, Frames("sing", 3), false);  // same player, another renderer
  // Read after the second Play, so it records what the first renderer was left with when the
  // player moved to b.
  const std::string frozen = Shown(renderer);
  EXPECT_EQ(Watch(b, 4), (std::vector<std::string>{"sing0", "sing1", "sing2", "sing2"}));
  EXPECT_EQ(Shown(renderer), frozen) << "the first renderer stopped where it was";
  EXPECT_TRUE(other->player.playing());

  // An empty list only stops what ran.
  other->player.Play(c, {}, true);
  // A cleared sprite works as a marker: a player still running would set a frame again within the
  // 0.1 s that follows.
  c->sprite = nullptr;
  h.RunFor(0.1);
  EXPECT_EQ(c->sprite, nullptr);
  EXPECT_FALSE(other->player.playing());
}

TEST_F(FramePlayerTest, EndsWithItsOwnerAndWithItsRenderer) {
  owner->player.Play(renderer, Frames("idle", 2), true);
  owner->gameObject().SetActive(false);
  const std::string frozen = Shown(renderer);
  h.RunFor(0.1);
  EXPECT_EQ(Shown(renderer), frozen) << "switching the owner off ends its animation";
  EXPECT_FALSE(owner->player.playing());

  owner->gameObject().SetActive(true);
  owner->player.Play(renderer, Frames("idle", 2), true);
  Destroy(&owner->gameObject());
  h.Step();
  // The renderer sits on its own object and outlives the owner, so it can still be read. Clearing
  // it exposes any later write.
  renderer->sprite = nullptr;
  h.RunFor(0.1);
  EXPECT_EQ(renderer->sprite, nullptr) << "destroying the owner ends its animation";

  // The renderer going away ends the animation; nothing touches it afterwards.
  auto* keeper = GameObject::Create("keeper")->AddComponent<Owner>();
  auto* gone = GameObject::Create("gone")->AddComponent<SpriteRenderer>();
  h.Step();
  keeper->player.Play(gone, Frames("idle", 2), true);
  // From here the test must not use the gone pointer; it asks only the keeper, whose object is
  // still alive.
  Destroy(&gone->gameObject());
  h.RunFor(0.1);
  EXPECT_FALSE(keeper->player.playing());
}

}  // namespace

/*
 * Runs one full-screen card at a time, either an interstitial or a rewarded one. A show request is
 * counted, then settled at once or given a card, which hooks a frame tick and a renderer overlay.
 * Tick watches for Escape and the end time, and Finish takes the card down and pays or drops the
 * reward. Both kinds share a single Card, which the queries read too.
 */
#include "engine/platform/advert.h"

#include <cstdio>
#include <memory>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/io/settings.h"
#include "engine/platform/log.h"
#include "engine/render/draw_context.h"
#include "engine/render/renderer.h"
#include "engine/render/text_layout.h"
#include "engine/time/time.h"

namespace engine {
namespace {

struct Card {
  bool active = false;
  bool rewarded = false;
  // A point in time on the clock that Now() reads, in seconds, not a duration.
  double endsAt = 0;
  std::function<void()> onReward;
  Subscription tick;
  // 0 means that no overlay is hooked.
  int overlayId = 0;
  TextLayout title, body, footer;
};

struct AdvertState {
  Adverts::ShowMode mode = Adverts::ShowMode::Automatic;
  Card card;
  int interstitials = 0;
  int rewardeds = 0;
};

AdvertState& A() {
  static AdvertState s;
  return s;
}

double Now() { return Clock::Engine().NowSeconds(); }

// Automatic turns immediate whenever a card could not be run or seen: no engine, a headless run or
// no renderer. The other two modes skip these tests.
bool Immediate() {
  switch (A().mode) {
    case Adverts::ShowMode::Cards: return false;
    case Adverts::ShowMode::Immediate: return true;
    case Adverts::ShowMode::Automatic: break;
  }
  return !Engine::initialized() || Engine::options().headless || !Renderer::initialized();
}

// Zeroing the id keeps a second call from removing the overlay again.
void Unhook(Card& c) {
  c.tick.Cancel();
  if (c.overlayId) Renderer::RemoveOverlay(c.overlayId);
  c.overlayId = 0;
}

// Ends the card on screen; a rewarded one watched to its end pays out after it is gone.
void Finish(bool watched) {
  Card& c = A().card;
  if (!c.active) return;
  // The callback is moved out here and run last, when the card is fully closed. It may therefore
  // open another advert without the clean-up below wiping the new card.
  std::function<void()> reward = watched && c.rewarded ? std::move(c.onReward) : nullptr;
  const bool rewarded = c.rewarded;
  Unhook(c);
  c.active = false;
  c.onReward = nullptr;
  if (rewarded)
    Log::Info(watched ? "Advert: rewarded card watched to its end, reward granted"
                      : "Advert: rewarded card closed early, no reward");
  if (reward) reward();
}

void Tick() {
  Card& c = A().card;
  if (!c.active) return;
  // Escape is tested before the clock, so pressing it in the very frame the time runs out still
  // forfeits the reward. Interstitials ignore the key.
  if (c.rewarded && Input::GetKeyDown(KeyCode::Escape)) {
    Finish(false);
    return;
  }
  if (Now() >= c.endsAt) Finish(true);
}

void Draw(DrawContext& dc) {
  Card& c = A().card;
  if (!c.active) return;
  const CanvasMapping m = dc.canvas();
  // The backdrop takes its size straight from the draw context, while the card's rectangles are in
  // canvas units and go through ToWindow.
  dc.FillRect(Rect{0, 0, float(dc.width()), float(dc.height())}, Color{0.03f, 0.02f, 0.06f, 0.94f});
  const Rect card{240, 150, 800, 420};
  dc.FillRect(m.ToWindow(card), Color{0.16f, 0.11f, 0.27f, 1.f});
  dc.FillRect(m.ToWindow(Rect{card.x, card.y + card.height - 12, card.width, 12}), Color{1.f, 0.55f, 0.2f, 1.f});

  c.title.SetFontSize(54);
  c.title.SetBold(true);
  c.title.SetAlignment(TextAlignH::Center, TextAlignV::Middle);
  c.title.SetText("GLOAMREEL");
  c.title.SetColor(Color{1.f, 0.8f, 0.45f, 1.f});
  dc.DrawText(c.title, m.ToWindow(Rect{card.x, card.y + 280, card.width, 100}), m.scale);

  c.body.SetFontSize(28);
  c.body.SetAlignment(TextAlignH::Center, TextAlignV::Middle);
  c.body.SetText(c.rewarded ? "Watch to the end to unlock the skip.\nEleven stages, thirty-one songs, one stage light."
                            : "Eleven stages. Thirty-one songs.\nOne stage light, and it is yours.");
  c.body.SetColor(Color::White());
  dc.DrawText(c.body, m.ToWindow(Rect{card.x, card.y + 130, card.width, 140}), m.scale);

  // Adding 0.999 before the cut to int rounds up: 4.2 seconds left reads as 5, and the count shows
  // 1 until about the last millisecond.
  const double left = Adverts::remainingSeconds();
  char buf[96];
  if (c.rewarded)
    std::snprintf(buf, sizeof buf, "Reward in %d s  -  Esc closes without it", int(left + 0.999));
  else
    std::snprintf(buf, sizeof buf, "Closes in %d s", int(left + 0.999));
  c.footer.SetFontSize(22);
  c.footer.SetAlignment(TextAlignH::Center, TextAlignV::Middle);
  c.footer.SetText(buf);
  c.footer.SetColor(Color{0.75f, 0.7f, 0.85f, 1.f});
  dc.DrawText(c.footer, m.ToWindow(Rect{card.x, card.y + 30, card.width, 60}), m.scale);
}

void Open(bool rewarded, std::function<void()> onReward) {
  Card& c = A().card;
  // A new request replaces a card still showing (a rewarded one then pays nothing).
  if (c.active) Finish(false);
  c.active = true;
  c.rewarded = rewarded;
  // Opened at 10.0, an interstitial ends at 12.0 and a rewarded card at 15.0.
  c.endsAt = Now() + (rewarded ? Adverts::kRewardedSeconds : Adverts::kInterstitialSeconds);
  c.onReward = std::move(onReward);
  c.tick = Engine::Subscribe(FrameSlot::Adverts, Tick);
  c.overlayId = Renderer::AddOverlay(10000, Draw);
}

}  // namespace

// A missing setting reads as 0 and leaves adverts on; values other than 1, such as 2, do the same.
bool Adverts::enabled() { return Settings::GetInt("advertsOff", 0) != 1; }
// Here the default works the other way: a missing "interstitialsOn" means no interstitials.
bool Adverts::interstitialsEnabled() { return enabled() && Settings::GetInt("interstitialsOn", 0) == 1; }

void Adverts::ShowInterstitial() {
  // Counted before the early returns, so requests that show nothing are included.
  ++A().interstitials;
  if (!interstitialsEnabled()) return;
  if (Immediate()) {
    Log::Info("Advert: interstitial (no window: closed at once)");
    return;
  }
  Open(false, nullptr);
}

void Adverts::ShowRewarded(std::function<void()> onReward) {
  ++A().rewardeds;
  if (!enabled()) {
    Log::Info("Advert: rewarded (adverts are off: reward granted at once)");
    // The callback may be empty, and calling an empty std::function throws.
    if (onReward) onReward();
    return;
  }
  if (Immediate()) {
    Log::Info("Advert: rewarded (no window: reward granted at once)");
    if (onReward) onReward();
    return;
  }
  Open(true, std::move(onReward));
}

bool Adverts::showing() { return A().card.active; }
bool Adverts::showingRewarded() { return A().card.active && A().card.rewarded; }
double Adverts::remainingSeconds() {
  const Card& c = A().card;
  if (!c.active) return 0;
  const double left = c.endsAt - Now();
  // The end time can pass before the next Tick closes the card, so the difference is kept from
  // going negative.
  return left > 0 ? left : 0;
}
// Does nothing when no card is showing, as Finish returns early.
void Adverts::Close() { Finish(false); }
void Adverts::SetShowMode(ShowMode mode) { A().mode = mode; }
int Adverts::interstitialRequests() { return A().interstitials; }
int Adverts::rewardedRequests() { return A().rewardeds; }

// Unlike Close, this bypasses Finish: the callback is dropped without a log line, and the show
// mode goes back to Automatic.
void Adverts::ResetAll() {
  Card& c = A().card;
  Unhook(c);
  c.active = false;
  c.onReward = nullptr;
  A().mode = ShowMode::Automatic;
  A().interstitials = A().rewardeds = 0;
}

}  // namespace engine

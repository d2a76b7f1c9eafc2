#pragma once
// Adverts: the game's own full-screen cards in the places a phone build shows adverts.
//
// An interstitial is a card that closes itself after kInterstitialSeconds; the game does not
// wait for it. A rewarded card must be watched to its end (kRewardedSeconds) before its reward
// callback runs; Escape closes it early without the reward. Cards are drawn over everything by a
// renderer overlay and time themselves on the real clock (the engine's clock in headless runs).
//
// The setting "advertsOff" = 1 switches them off: an interstitial then shows nothing and a
// rewarded request grants its reward at once. On this desktop build interstitials, which
// interrupt the game uninvited, are off as well unless the setting "interstitialsOn" is 1;
// rewarded cards, which the player asks for, show either way. Headless runs (and ShowMode::Immediate) show no
// card: every request completes at once and writes one line to the log.
#include <functional>
#include <string>

namespace engine {

class Adverts {
 public:
  static constexpr double kInterstitialSeconds = 2.0;
  static constexpr double kRewardedSeconds = 5.0;

  enum class ShowMode {
    Automatic,  // cards when drawing to a window, immediate when headless
    Cards,      // always cards (tests of the card timing)
    Immediate,  // never cards
  };

  static void ShowInterstitial();
  // `onReward` runs once, when the card has been watched to its end (or at once, see above).
  static void ShowRewarded(std::function<void()> onReward);

  // A card is on screen.
  static bool showing();
  static bool showingRewarded();
  // Seconds the card on screen has left (0 when none).
  static double remainingSeconds();
  // Closes the card on screen now; a rewarded card closed this way grants nothing.
  static void Close();

  // "advertsOff" is not 1.
  static bool enabled();
  // Interstitials show: adverts are enabled and "interstitialsOn" is 1.
  static bool interstitialsEnabled();
  static void SetShowMode(ShowMode mode);
  // Counts of requests since the start (or ResetAll), whatever became of them.
  static int interstitialRequests();
  static int rewardedRequests();

  // Closes any card without reward and forgets the counts (tests).
  static void ResetAll();
};

}  // namespace engine

/*
 * Runs a timed card: Show fills the texts, resets the timer and reveals the card, and Update then
 * counts the time and closes it on a key or at kSeconds. The flag showing_ gates this, so Update
 * does nothing while the card is closed. Calling Show again on an open card starts its time
 * afresh.
 */
#include "play/results_card.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/platform/advert.h"
#include "engine/time/time.h"
#include "play/health_bar.h"
#include "play/number_format.h"

namespace Gloamreel {

std::vector<std::pair<std::string, std::string>> ResultsCard::Lines(const SongResults& r) {
  return {
      {"Score", std::to_string(r.stats.currentScore)},
      {"Accuracy", FormatGeneral(HealthBar::Accuracy(r.stats)) + "%"},
      {"Highest combo", std::to_string(r.stats.highestSickCombo)},
      {"Misses", std::to_string(r.stats.missedHits)},
      {"Sick", std::to_string(r.ratings.sick)},
      {"Good", std::to_string(r.ratings.good)},
      {"Bad", std::to_string(r.ratings.bad)},
      {"Shit", std::to_string(r.ratings.shit)},
  };
}

void ResultsCard::Awake() {
  instance = this;
  if (card) card->SetActive(false);
}

void ResultsCard::Show(const std::string& headingText, const std::string& captionText, const std::string& trackList,
                       const SongResults& results) {
  if (heading) heading->text = headingText;
  if (caption) caption->text = captionText;
  if (tracks) tracks->text = trackList;
  const auto lines = Lines(results);
  // Rows without a wired label or value are skipped, so shorter lists show only the first rows.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i < labels.size() && labels[i]) labels[i]->text = lines[i].first;
    if (i < values.size() && values[i]) values[i]->text = lines[i].second;
  }
  showing_ = true;
  shownFor_ = 0;
  openedFrame_ = engine::Time::frameCount();
  ShowFooter();
  if (card) card->SetActive(true);
}

void ResultsCard::Close() {
  showing_ = false;
  if (card) card->SetActive(false);
}

double ResultsCard::secondsLeft() const { return showing_ ? std::max(0.0, kSeconds - shownFor_) : 0.0; }

void ResultsCard::ShowFooter() {
  // Rounded up: 3.8 s left reads 4, and since Update closes the card at zero before writing, the
  // countdown ends at 1.
  if (footer) footer->text = "Return: continue   (" + std::to_string(int(std::ceil(secondsLeft()))) + ")";
}

void ResultsCard::Update() {
  if (!showing_) return;
  // Under an advert the card is not seen: neither its time nor its key.
  if (engine::Adverts::showing()) return;
  using engine::Input;
  using engine::KeyCode;
  const bool key = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::GamepadA);
  // A key that went down in the frame that opened the card does not close it, so one press cannot
  // both open and dismiss it.
  if (key && engine::Time::frameCount() != openedFrame_) {
    Close();
    return;
  }
  shownFor_ += engine::Time::deltaTime();
  if (shownFor_ >= kSeconds) {
    Close();
    return;
  }
  ShowFooter();
}

}  // namespace Gloamreel

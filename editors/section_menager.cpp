/*
 * Makes the chart pages up front from one template and shows the one that sectionId names. Page
 * keys and the playhead both change pages through ShowPage, which keeps the number in range and
 * switches the other pages off. Update handles the keys first, then the counter, then the
 * playhead, which may itself turn the page when following the music; the counter shows such a turn
 * on the next frame.
 */
#include "editors/section_menager.h"

#include <algorithm>

#include "core/songdata.h"
#include "editors/export_song.h"
#include "editors/section_id.h"
#include "editors/leave_prompt.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/platform/file_browser.h"
#include "engine/platform/log.h"

namespace Gloamreel {

void SectionMenager::Awake() {
  instance = this;
  if (engine::GameObject* debug = engine::GameObject::Find(kDebugMenuName)) exportSong = debug->GetComponent<ExportSong>();
  CreatePages();
}

void SectionMenager::Start() {
  // Looks again when Awake found no exporter, since its object may have been created after this
  // one woke.
  if (!exportSong)
    if (engine::GameObject* debug = engine::GameObject::Find(kDebugMenuName)) exportSong = debug->GetComponent<ExportSong>();
}

void SectionMenager::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

void SectionMenager::CreatePages() {
  sectionView.clear();
  if (!pageTemplate) {
    engine::Log::Error("The chart editor's navigator has no page template: there are no pages to edit");
    return;
  }
  sectionView.reserve(kPages);
  for (int i = 0; i < kPages; ++i) {
    engine::GameObject* page = engine::Instantiate(pageTemplate, parent.Get());
    // A page is made hidden (the template switches itself off) so that its 64 toggles wake only
    // when it is first shown.
    if (i != sectionId) page->SetActive(false);
    if (auto* id = page->GetComponent<SectionId>()) id->currentSectionId = i;
    sectionView.push_back(page);
  }
  // Switches the starting page on and brings a starting number outside 0 to kPages - 1 back into
  // range.
  ShowPage(sectionId);
}

// Gives null for a number out of range, a page that is gone and a page without a SectionId, so
// callers need one test.
SectionId* SectionMenager::Page(int n) const {
  if (n < 0 || n >= int(sectionView.size())) return nullptr;
  engine::GameObject* page = sectionView[std::size_t(n)].Get();
  return page ? page->GetComponent<SectionId>() : nullptr;
}

void SectionMenager::ShowPage(int n) {
  sectionId = std::clamp(n, 0, kPages - 1);
  for (std::size_t i = 0; i < sectionView.size(); ++i)
    if (engine::GameObject* page = sectionView[i].Get()) page->SetActive(int(i) == sectionId);
}

void SectionMenager::AddSectionId() {
  if (sectionId < kPages - 1) ++sectionId;
  ShowPage(sectionId);
}

void SectionMenager::SubtractSectionId() {
  if (sectionId > 0) --sectionId;
  ShowPage(sectionId);
}

void SectionMenager::CallFuncion() {
  SectionId* page = Page(sectionId);
  if (!page) return;
  page->Clear();
  // Reached only when there was a page to clear, so a call without one marks no change.
  MarkChanged();
}

void SectionMenager::Update() {
  using engine::Input;
  using engine::KeyCode;
  // The arrow keys also move the caret in a text field, so typing must not turn pages.
  if (!engine::InputField::IsTyping() && !engine::FileBrowser::IsBlockingInput() && !LeavePrompt::IsOpen()) {
    if (Input::GetKeyDown(KeyCode::PageDown) || Input::GetKeyDown(KeyCode::RightArrow)) AddSectionId();
    if (Input::GetKeyDown(KeyCode::PageUp) || Input::GetKeyDown(KeyCode::LeftArrow)) SubtractSectionId();
  }
  if (sectionId < 0) sectionId = 0;
  highestSectionIdSelected = std::max(highestSectionIdSelected, sectionId);
  if (counter) counter->text = std::to_string(sectionId);
  ShowPlayhead();
}

// The step the music is in, from the instrumental's time (the beat clock catches up one step a
// frame after a jump, which the bar should not show), 16 to a page.
void SectionMenager::ShowPlayhead() {
  ExportSong* song = exportSong.Get();
  // The stepCrotchet test guards the division below.
  const bool loaded = song && song->songLoaded && song->inst && Songdata::stepCrotchet > 0;
  const double t = loaded ? song->inst->time() : 0.0;
  // The cap keeps the quotient within int's range before the cast. With a time of 3.45 and a
  // stepCrotchet of 0.1 the step is 34, which is row 2 of page 2.
  const int step = loaded ? int(std::min(t / double(Songdata::stepCrotchet), 1e6)) : 0;
  const int playingPage = step / 16;
  const bool playing = loaded && song->inst->isPlaying();
  // Turns the page only when the music enters a different one, so a page chosen by hand stays
  // until then. The -1 kept while no song is loaded stops the first frame after loading from
  // turning it.
  if (playing && followMusic && followMusic->isOn() && playingPage != lastPlayingPage_ && lastPlayingPage_ >= 0 &&
      playingPage < kPages)
    ShowPage(playingPage);
  lastPlayingPage_ = loaded ? playingPage : -1;
  if (engine::RectTransform* bar = playhead.Get()) {
    const bool shown = loaded && playingPage == sectionId;
    bar->gameObject().SetActive(shown);
    // Only y moves: each row takes another rowPitch off firstRowY, and x stays as it was.
    if (shown) bar->SetAnchoredPosition({bar->anchoredPosition().x, firstRowY - float(step % 16) * rowPitch});
  }
}

}  // namespace Gloamreel

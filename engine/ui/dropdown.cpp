/*
 * Keeps a chosen index within the options, mirrors it in the caption and builds the open list anew
 * each time it opens. SetValue and item clicks go through Set, which clamps, refreshes the caption
 * and then notifies if asked. Show creates the blocker and the list under the outermost canvas and
 * stores references to them; the list reference is what marks the dropdown as open. Clicks on an
 * item or on the blocker lead back to Hide, which drops both.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/scroll_view.h"

namespace engine {
namespace {
// The list sorts one above the blocker, so its items are hit first and the blocker gets only the
// clicks beside it.
constexpr int kBlockerOrder = 29999;
constexpr int kListOrder = 30000;

// Later matches overwrite earlier ones, so the outermost enabled canvas wins. Parenting the list
// there keeps it out of masks and groups that lie between that canvas and the dropdown.
GameObject* TopCanvasObject(GameObject& from) {
  GameObject* top = nullptr;
  for (GameObject* g = &from; g; g = g->parentObject())
    if (auto* c = g->GetComponent<Canvas>(); c && c->enabled()) top = g;
  if (top) return top;
  GameObject* root = &from;
  while (root->parentObject()) root = root->parentObject();
  return root;
}
}  // namespace

int Dropdown::Clamp(int v) const {
  // std::clamp needs low <= high, which an empty list would break (0 and -1). With three options,
  // 7 becomes 2 and -4 becomes 0.
  if (options.empty()) return 0;
  return std::clamp(v, 0, int(options.size()) - 1);
}

void Dropdown::Set(int v, bool notify) {
  const int nv = Clamp(v);
  // The clamped value is compared: with three options and value 2, setting 9 notifies nobody. The
  // caption is still refreshed, as the option's text may have changed.
  if (nv == value_) {
    RefreshShownValue();
    return;
  }
  // Stored before the listeners run, so value() already gives them the new index.
  value_ = nv;
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(nv);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options.push_back({t, nullptr});
  RefreshShownValue();
}
void Dropdown::AddOptions(const std::vector<OptionData>& more) {
  options.insert(options.end(), more.begin(), more.end());
  RefreshShownValue();
}
void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  // Clamped again because options is public and may have shrunk since value_ was set; value_
  // itself stays as it is.
  const OptionData* o = options.empty() ? nullptr : &options[std::size_t(Clamp(value_))];
  if (Text* t = captionText.Get()) {
    t->text = o ? o->text : std::string();
    if (minCaptionFontSize > 0) FitCaption(*t);
  }
  if (Image* i = captionImage.Get()) {
    i->sprite = o ? o->image : nullptr;
    i->SetEnabled(o && o->image);
  }
}

void Dropdown::OnEnable() {
  Selectable::OnEnable();
  value_ = Clamp(value_);
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  // The list hangs under the canvas object, not under the dropdown, so it has to be closed
  // explicitly.
  Hide();
  Selectable::OnDisable();
}

void Dropdown::OnPointerClick(PointerEventData& e) {
  if (!e.IsLeft() || !IsInteractable()) return;
  if (IsExpanded()) Hide();
  else Show();
}

std::vector<GameObject*> Dropdown::listItems() const {
  std::vector<GameObject*> out;
  if (GameObject* c = content_.Get())
    for (const auto& ch : c->children()) out.push_back(ch.get());
  return out;
}

void Dropdown::FitCaption(Text& caption) {
  if (fullCaptionFontSize_ <= 0) fullCaptionFontSize_ = caption.fontSize;
  // Each fit starts again from the size first seen, so a short option after a long one returns to
  // full size. It then shrinks a point at a time and stops at minCaptionFontSize even if the text
  // is still too wide.
  caption.fontSize = fullCaptionFontSize_;
  const float room = RectTransform::Of(caption.gameObject())->rect().width;
  if (room <= 0) return;
  while (caption.fontSize > minCaptionFontSize && caption.PreferredSize(0).x > room) --caption.fontSize;
}

void Dropdown::Show() {
  if (IsExpanded() || options.empty() || !isActiveAndEnabled()) return;
  GameObject* host = TopCanvasObject(gameObject());
  const Rect own = RectTransform::FrameOf(gameObject()).canvasRect();
  const int count = int(options.size());
  // At least one row, even if maxVisibleItems is 0 or less. With 12 options, 8 visible and rows of
  // 36, the list is 288 high.
  const int visible = std::max(1, std::min(count, maxVisibleItems));
  const float listH = float(visible) * itemHeight;
  const int fontSize = itemFontSize > 0           ? itemFontSize
                       : fullCaptionFontSize_ > 0 ? fullCaptionFontSize_
                       : captionText              ? captionText->fontSize
                                                  : 24;
  // The click handlers hold a Ref, not a plain pointer, since they belong to objects outside the
  // dropdown.
  Ref<Dropdown> self(this);

  // A screen-wide blocker under the list: a click beside the list closes it.
  GameObject* blocker = GameObject::Create("Blocker", &host->transform());
  auto* bc = blocker->AddComponent<Canvas>();
  bc->overrideSorting = true;
  bc->sortingOrder = kBlockerOrder;
  RectTransform::Of(*blocker)->Set({0, 0}, {1, 1}, {0, 0}, {0, 0});
  blocker->AddComponent<Image>()->color = Color::Clear();
  blocker->AddComponent<Button>()->onClick.Subscribe([self] {
    if (Dropdown* d = self.Get()) d->Hide();
  });

  // The list opens below the dropdown, or above it when there is no room below.
  GameObject* list = GameObject::Create("Dropdown List", &host->transform());
  auto* lc = list->AddComponent<Canvas>();
  lc->overrideSorting = true;
  lc->sortingOrder = kListOrder;
  const float below = own.y - listH;
  // Opens above only if below does not fit and above does. With own.y 100, height 40 and a list of
  // 288, below is -188 and the top would be 428, so y is 140. If neither fits, it opens below.
  const float y = below >= 0 || own.y + own.height + listH > 720.f ? below : own.y + own.height;
  RectTransform::Of(*list)->Set({0, 0}, {0, 0}, {own.x, y}, {own.width, listH}, {0, 0});
  list->AddComponent<Image>()->color = listColor;
  list->AddComponent<RectMask2D>();

  GameObject* content = GameObject::Create("Content", &list->transform());
  auto* crt = RectTransform::Of(*content);
  // Anchored to the list's top edge with the full height of all rows; RectMask2D cuts off what
  // exceeds the visible ones.
  crt->Set({0, 1}, {1, 1}, {0, 0}, {0, float(count) * itemHeight}, {0.5f, 1});
  // The wheel moves the items by whole rows.
  auto* scroll = list->AddComponent<ScrollView>();
  scroll->content = crt;
  scroll->scrollSensitivity = itemHeight;

  for (int i = 0; i < count; ++i) {
    GameObject* item = GameObject::Create("Item " + std::to_string(i) + ": " + options[std::size_t(i)].text, &content->transform());
    RectTransform::Of(*item)->Set({0, 1}, {1, 1}, {0, -float(i) * itemHeight}, {0, itemHeight}, {0.5f, 1});
    auto* bg = item->AddComponent<Image>();
    bg->color = i == value_ ? chosenItemColor : listColor;
    auto* b = item->AddComponent<Button>();
    b->targetGraphic = bg;
    b->colors.highlightedColor = {1.35f, 1.35f, 1.35f, 1};
    b->onClick.Subscribe([self, i] {
      if (Dropdown* d = self.Get()) {
        // Closed before the value is set, so onValueChanged listeners find IsExpanded() false.
        d->Hide();
        d->SetValue(i);
      }
    });
    GameObject* label = GameObject::Create("Item Label", &item->transform());
    RectTransform::Of(*label)->Stretch(12, 0, 12, 0);
    auto* t = label->AddComponent<Text>();
    t->text = options[std::size_t(i)].text;
    t->fontSize = fontSize;
    t->color = itemTextColor;
    t->alignment = TextAnchor::MiddleLeft;
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    t->raycastTarget = false;
  }
  // Scrolled so that the chosen item shows.
  scroll->ScrollToShow(float(value_) * itemHeight, itemHeight);

  list_ = list;
  blocker_ = blocker;
  content_ = content;
}

// Does nothing while closed, as the references are then empty. Deactivating before Destroy takes
// the objects out of hit tests at once.
void Dropdown::Hide() {
  for (Ref<GameObject>* r : {&list_, &blocker_}) {
    if (GameObject* g = r->Get()) {
      g->SetActive(false);
      Destroy(g);
    }
    r->Reset();
  }
  content_.Reset();
}

}  // namespace engine

// Controls: toggles and their listeners, sliders (range, whole numbers, pressing and
// dragging), dropdowns (opening, choosing, closing, scrolling) and input fields (content
// types, editing keys, end of editing).
#include <gtest/gtest.h>

#include "engine/input/key_code.h"
#include "engine/ui/event_system.h"
#include "ui_test_util.h"

namespace {
using namespace engine;
using ui_test::K;

class UIControls : public ui_test::UIFixture {
 protected:
  template <class T>
  T* Place(T* c, Rect r) {
    RectTransform::Of(c->gameObject())->Set({0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height}, {0, 0});
    return c;
  }
};

TEST_F(UIControls, ToggleListenersHearChangesButNotSilentOnesOrRepeats) {
  Toggle* t = Place(UIFactory::CreateToggle(root(), "bot", "Bot", false), {100, 100, 200, 40});
  Graphic* mark = t->graphic.Get();
  ASSERT_NE(mark, nullptr);
  std::vector<bool> heard;
  engine::Subscription id = t->onValueChanged.Subscribe([&](bool on) { heard.push_back(on); });
  EXPECT_FALSE(t->isOn());
  EXPECT_FALSE(mark->enabled());

  t->SetIsOn(true);
  t->SetIsOn(true);  // already on: nothing
  EXPECT_EQ(heard, (std::vector<bool>{true}));
  EXPECT_TRUE(mark->enabled());

  t->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(t->isOn());
  EXPECT_FALSE(mark->enabled());
  EXPECT_EQ(heard.size(), 1u);

  // A click flips it and notifies; a second listener hears it too.
  int second = 0;
  t->onValueChanged.Subscribe([&](bool) { ++second; });
  Click({120, 120});
  EXPECT_TRUE(t->isOn());
  EXPECT_EQ(heard, (std::vector<bool>{true, true}));
  EXPECT_EQ(second, 1);
  Click({120, 120});
  EXPECT_EQ(heard, (std::vector<bool>{true, true, false}));

  id.Cancel();
  t->SetIsOn(true);
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_EQ(second, 3);
  t->onValueChanged.Clear();
  t->SetIsOn(false);
  EXPECT_EQ(second, 3);
}

TEST_F(UIControls, SliderValuesStayInTheRangeAndWholeWhenAsked) {
  Slider* s = UIFactory::CreateSlider(root(), "s", 0, 100, 50);
  std::vector<float> heard;
  s->onValueChanged.Subscribe([&](float v) { heard.push_back(v); });
  struct Case {
    float min, max;
    bool whole;
    float set, want;
  };
  const Case cases[] = {
      {0, 100, false, 150, 100}, {0, 100, false, -5, 0},   {0, 100, false, 42.5f, 42.5f},
      {0, 10, true, 3.4f, 3},    {0, 10, true, 3.5f, 4},   {-5, 5, true, -2.6f, -3},
      {10, 20, false, 0, 10},    {0, 180.25f, false, 200, 180.25f},
  };
  for (const Case& c : cases) {
    s->SetWholeNumbers(false);
    s->SetMinValue(c.min);
    s->SetMaxValue(c.max);
    s->SetWholeNumbers(c.whole);
    s->SetValue(c.set);
    EXPECT_FLOAT_EQ(s->value(), c.want) << c.min << ".." << c.max << (c.whole ? " whole" : "") << " set " << c.set;
    EXPECT_FLOAT_EQ(heard.back(), c.want);
  }

  // The range narrowing past the value drags it along, and says so.
  s->SetMinValue(0);
  s->SetMaxValue(100);
  s->SetValue(80);
  heard.clear();
  s->SetMaxValue(60);
  EXPECT_FLOAT_EQ(s->value(), 60);
  EXPECT_EQ(heard, (std::vector<float>{60}));
  s->SetValueWithoutNotify(30);
  s->SetValue(30);
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_FLOAT_EQ(s->normalizedValue(), 0.5f);
  // The fill reaches the value, the handle sits on it.
  EXPECT_FLOAT_EQ(s->fillRect->anchorMax.x, 0.5f);
  EXPECT_FLOAT_EQ(s->handleRect->anchorMin.x, 0.5f);
}

TEST_F(UIControls, PressingAndDraggingASliderFollowsThePointer) {
  // 400 wide at x 100; the handle (24 wide) travels over x 112..488.
  Slider* s = Place(UIFactory::CreateSlider(root(), "s", 0, 100, 0, {400, 24}), {100, 300, 400, 24});
  std::vector<float> heard;
  s->onValueChanged.Subscribe([&](float v) { heard.push_back(v); });
  const float y = 312;
  auto xAt = [](float t) { return 112 + 376 * t; };
  Do(K::MouseMove, {xAt(0.25f), y});
  Do(K::MouseDown, {xAt(0.25f), y});
  EXPECT_NEAR(s->value(), 25, 1e-3);
  Do(K::MouseMove, {xAt(0.75f), y});
  EXPECT_NEAR(s->value(), 75, 1e-3);
  Do(K::MouseMove, {2000, y});  // past the end: clamped
  EXPECT_FLOAT_EQ(s->value(), 100);
  Do(K::MouseUp, {2000, y});
  ASSERT_EQ(heard.size(), 3u);
  // Moving without the button changes nothing.
  Do(K::MouseMove, {xAt(0.5f), y});
  EXPECT_FLOAT_EQ(s->value(), 100);

  // Grabbing the handle off its centre does not make it jump.
  s->SetValue(50);
  heard.clear();
  Do(K::MouseMove, {xAt(0.5f) + 6, y});
  Do(K::MouseDown, {xAt(0.5f) + 6, y});
  EXPECT_NEAR(s->value(), 50, 1e-3);
  EXPECT_TRUE(heard.empty());
  Do(K::MouseMove, {xAt(0.6f) + 6, y});
  EXPECT_NEAR(s->value(), 60, 1e-3);
  Do(K::MouseUp, {xAt(0.6f) + 6, y});

  // Whole numbers by touch; a slider that is not interactable ignores the finger.
  s->SetMaxValue(4);
  s->SetWholeNumbers(true);
  Do(K::TouchDown, {xAt(0.3f), y});
  EXPECT_FLOAT_EQ(s->value(), 1);
  Do(K::TouchMove, {xAt(0.65f), y});
  EXPECT_FLOAT_EQ(s->value(), 3);
  Do(K::TouchUp, {xAt(0.65f), y});
  s->SetInteractable(false);
  Do(K::TouchDown, {xAt(0), y});
  Do(K::TouchUp, {xAt(0), y});
  EXPECT_FLOAT_EQ(s->value(), 3);
}

TEST_F(UIControls, ADropdownOpensAListAndTheChosenItemBecomesItsValue) {
  Dropdown* d = Place(UIFactory::CreateDropdown(root(), "anims", {"idle", "Sing Left", "Sing Down"}), {100, 500, 260, 44});
  std::vector<int> heard;
  d->onValueChanged.Subscribe([&](int v) { heard.push_back(v); });
  EXPECT_EQ(d->value(), 0);
  EXPECT_EQ(d->captionText->text, "idle");

  Click({200, 520});
  ASSERT_TRUE(d->IsExpanded());
  std::vector<GameObject*> items = d->listItems();
  ASSERT_EQ(items.size(), 3u);
  // Items hang below the dropdown, one item height apart, over everything else.
  const Rect item2 = RectTransform::Of(*items[2])->canvasRect();
  EXPECT_NEAR(item2.y + item2.height, 500 - 2 * d->itemHeight, 1e-3);
  EXPECT_NEAR(item2.x, 100, 1e-3);
  Click({200, item2.y + item2.height / 2});
  EXPECT_FALSE(d->IsExpanded());
  EXPECT_EQ(d->value(), 2);
  EXPECT_EQ(heard, (std::vector<int>{2}));
  EXPECT_EQ(d->captionText->text, "Sing Down");
  Frame();
  EXPECT_EQ(GameObject::Find("Dropdown List"), nullptr);

  // Opened and closed by a click beside the list: nothing chosen.
  Click({200, 520});
  ASSERT_TRUE(d->IsExpanded());
  Click({900, 100});
  EXPECT_FALSE(d->IsExpanded());
  EXPECT_EQ(d->value(), 2);
  // The same item again changes nothing.
  Click({200, 520});
  Click({200, 500 - 2.5f * d->itemHeight});
  EXPECT_EQ(heard, (std::vector<int>{2}));

  // Values stay inside the options.
  d->SetValue(7);
  EXPECT_EQ(d->value(), 2);
  d->SetValue(-1);
  EXPECT_EQ(d->value(), 0);
  d->SetValueWithoutNotify(1);
  EXPECT_EQ(heard, (std::vector<int>{2, 0}));
  d->ClearOptions();
  EXPECT_EQ(d->value(), 0);
  EXPECT_EQ(d->captionText->text, "");
  Click({200, 520});
  EXPECT_FALSE(d->IsExpanded()) << "nothing to choose from";
  d->AddOptions(std::vector<std::string>{"B", "A"});
  EXPECT_EQ(d->captionText->text, "B");
}

TEST_F(UIControls, AnOptionTooLongForTheCaptionIsShownWholeAndSmallerWhenAsked) {
  Dropdown* d = Place(UIFactory::CreateDropdown(root(), "songs", {"Short", "Lantern Walk  (Night Market)"}),
                      {100, 500, 260, 44});
  Text* caption = d->captionText.Get();
  const int full = caption->fontSize;
  const float room = RectTransform::Of(caption->gameObject())->rect().width;
  ASSERT_GT(room, 100.f);
  // Unasked, the caption keeps its size and the long option runs past its line.
  d->SetValueWithoutNotify(1);
  EXPECT_EQ(caption->fontSize, full);
  EXPECT_GT(caption->PreferredSize(0).x, room);

  d->minCaptionFontSize = 10;
  d->SetValueWithoutNotify(1);
  EXPECT_LT(caption->fontSize, full);
  EXPECT_GE(caption->fontSize, 10);
  EXPECT_LE(caption->PreferredSize(0).x, room);
  d->SetValueWithoutNotify(0);
  EXPECT_EQ(caption->fontSize, full) << "a short option is shown at the full size again";
  // The open list keeps the full size.
  d->SetValueWithoutNotify(1);
  Click({200, 520});
  ASSERT_TRUE(d->IsExpanded());
  for (GameObject* item : d->listItems()) {
    Text* t = item->GetComponentInChildren<Text>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->fontSize, full) << t->text;
  }
}

TEST_F(UIControls, ALongDropdownListScrollsWithTheWheel) {
  std::vector<std::string> names;
  for (int i = 0; i < 20; ++i) names.push_back("option " + std::to_string(i));
  Dropdown* d = Place(UIFactory::CreateDropdown(root(), "chars", names), {100, 600, 260, 44});
  d->maxVisibleItems = 5;
  Click({200, 620});
  ASSERT_TRUE(d->IsExpanded());
  const float step = d->itemHeight;
  const Rect first = RectTransform::Of(*d->listItems()[0])->canvasRect();
  EXPECT_NEAR(first.y + first.height, 600, 1e-3);
  // Wheel towards the user over the list: the list moves up two items.
  Do(K::MouseMove, {200, 600 - 2 * step});
  engine::ScriptedEvent wheel;
  wheel.kind = K::Scroll;
  wheel.atFrame = Time::frameCount() + 1;
  wheel.position = {0, -2};
  h.input().Add(wheel);
  Frame();
  const Rect moved = RectTransform::Of(*d->listItems()[0])->canvasRect();
  EXPECT_NEAR(moved.y + moved.height, 600 + 2 * step, 1e-3);
  // Item 6 now shows where item 4 was, and a click there chooses it.
  Click({200, 600 - 4.5f * step});
  EXPECT_EQ(d->value(), 6);
}

TEST_F(UIControls, InputFieldsKeepOnlyWhatTheirContentTypeAllows) {
  using CT = InputField::ContentType;
  InputField* f = UIFactory::CreateInputField(root(), "f", "Enter...");
  struct Case {
    CT type;
    int limit;
    const char* in;
    const char* want;
  };
  const Case cases[] = {
      {CT::Standard, 0, "Hello, wörld!", "Hello, wörld!"},
      {CT::Standard, 0, "two\nlines\ttab", "twolinestab"},
      {CT::IntegerNumber, 0, "-12a3.4", "-1234"},
      {CT::IntegerNumber, 0, "5-6", "56"},
      {CT::IntegerNumber, 0, "--7", "-7"},
      {CT::DecimalNumber, 0, "-1.5.2e", "-1.52"},
      {CT::DecimalNumber, 0, "0.001", "0.001"},
      {CT::DecimalNumber, 0, ".5", ".5"},
      {CT::Alphanumeric, 0, "ab c_9!", "abc9"},
      {CT::Standard, 3, "abcdef", "abc"},
      {CT::Standard, 2, "éèê", "éè"},
      // Bytes that are not UTF-8 are refused, an overlong "A" and a surrogate included.
      {CT::Standard, 0, "a\xC1\x81" "b\xED\xA0\x80" "c\xFF\xE2\x82", "abc"},
      {CT::Standard, 2, "\x80\x80xyz", "xy"},
  };
  for (const Case& c : cases) {
    f->contentType = c.type;
    f->characterLimit = c.limit;
    f->SetText(c.in);
    EXPECT_EQ(f->text(), c.want) << c.in;
    EXPECT_EQ(f->textComponent->text, c.want);
  }

  // Typed text goes through the same filter, at the caret.
  f->characterLimit = 0;
  f->contentType = CT::IntegerNumber;
  f->SetText("");
  RectTransform::Of(f->gameObject())->Set({0, 0}, {0, 0}, {100, 100}, {260, 44}, {0, 0});
  Click({200, 120});
  ASSERT_TRUE(f->isFocused());
  Type("-4x2");
  Frame();
  EXPECT_EQ(f->text(), "-42");
  Key(KeyCode::Home);
  Type("9");  // nothing before the minus sign
  Frame();
  EXPECT_EQ(f->text(), "-42");
  Key(KeyCode::RightArrow);
  Type("7.");
  Frame();
  EXPECT_EQ(f->text(), "-742");
}

TEST_F(UIControls, EditingAnInputFieldWithKeysAndEndingIt) {
  InputField* f = UIFactory::CreateInputField(root(), "songName", "Song name");
  RectTransform::Of(f->gameObject())->Set({0, 0}, {0, 0}, {100, 100}, {400, 44}, {0, 0});
  std::vector<std::string> changes, ends;
  f->onValueChanged.Subscribe([&](const std::string& s) { changes.push_back(s); });
  f->onEndEdit.Subscribe([&](const std::string& s) { ends.push_back(s); });
  EXPECT_TRUE(f->placeholder->enabled());

  Click({300, 120});
  ASSERT_TRUE(f->isFocused());
  EXPECT_EQ(InputField::focused(), f);
  EXPECT_TRUE(InputField::IsTyping());
  EXPECT_EQ(EventSystem::current().currentSelectedGameObject(), &f->gameObject());
  Type("hellé");
  Frame();
  EXPECT_EQ(f->text(), "hellé");
  EXPECT_FALSE(f->placeholder->enabled());
  Key(KeyCode::Backspace);  // one character, two bytes
  EXPECT_EQ(f->text(), "hell");
  Key(KeyCode::LeftArrow);
  Key(KeyCode::LeftArrow);
  Key(KeyCode::Delete);
  EXPECT_EQ(f->text(), "hel");
  Key(KeyCode::Home);
  Type("X");
  Frame();
  Key(KeyCode::End);
  Key(KeyCode::Backspace);
  EXPECT_EQ(f->text(), "Xhe");
  EXPECT_EQ(changes, (std::vector<std::string>{"hellé", "hell", "hel", "Xhel", "Xhe"}));
  EXPECT_TRUE(ends.empty());

  // Return ends editing; the field stays selected and a press edits it again.
  Key(KeyCode::Return);
  EXPECT_FALSE(f->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"Xhe"}));
  Type("ignored");
  Frame();
  EXPECT_EQ(f->text(), "Xhe");

  // Escape puts back what was there when editing began.
  Click({300, 120});
  ASSERT_TRUE(f->isFocused());
  Type("zz");
  Frame();
  EXPECT_EQ(f->text(), "Xhezz");
  Key(KeyCode::Escape);
  EXPECT_EQ(f->text(), "Xhe");
  EXPECT_EQ(ends, (std::vector<std::string>{"Xhe", "Xhe"}));

  // A held key repeats after a moment.
  f->SetText(std::string(40, 'a'));
  Click({300, 120});
  h.input().KeyDownOnFrame(Time::frameCount() + 1, KeyCode::Backspace);
  h.RunFor(1.0);
  h.input().KeyUpOnFrame(Time::frameCount() + 1, KeyCode::Backspace);
  Frame();
  const std::size_t left = f->text().size();
  EXPECT_LT(left, 38u) << "repeated";
  EXPECT_GT(left, 20u) << "not every frame";

  // Pressing somewhere else ends editing too.
  ends.clear();
  Click({900, 600});
  EXPECT_FALSE(f->isFocused());
  EXPECT_EQ(ends.size(), 1u);
  EXPECT_EQ(InputField::focused(), nullptr);
}

}  // namespace

// The title screen: the dusk skyline, the logo bopping to the menu music, the girlfriend
// dancing on her speaker, the "press Return" prompt; over it at first the intro (two lines of
// the intro text on a dark backdrop) that a white flash clears away.
#include "menus/menu_menager.h"
#include "menus/quit_prompt.h"
#include "menus/trigger_whitefade.h"
#include "scenes/menu_art.h"
#include "scenes/menu_playback.h"
#include "scenes/menu_scene_builders.h"
#include "scenes/menu_widgets.h"

namespace Gloamreel::menu_scene {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using menu_art::ControllerBuilder;
using menu_art::Track;

namespace {

// Needs both sways: with either one missing this returns null, and Animate then adds no animator,
// so the girlfriend's picture stays still.
std::shared_ptr<engine::AnimatorController> GirlfriendDance() {
  if (!menu_art::HasAnim("GF Dance Left") || !menu_art::HasAnim("GF Dance Right")) {
    menu_art::ReportMissing("the girlfriend's dance");
    return nullptr;
  }
  // One sway per beat, left then right.
  ControllerBuilder b("title_gf");
  // Each sway lasts one beat, 60 / 102 or about 0.59 s, and hands over to the other at exit time
  // 1.0, its end. A full left and right cycle therefore takes two beats, about 1.18 s, and keeps
  // the tempo BeatLoop gives the logo.
  b.Clip("Left", "GF Dance Left", false, 24, kMenuBeat)
      .Clip("Right", "GF Dance Right", false, 24, kMenuBeat)
      .State("Left", "Left")
      .State("Right", "Right")
      .Transition({{"from", "Left"}, {"to", "Right"}, {"hasExitTime", true}, {"exitTime", 1.0}})
      .Transition({{"from", "Right"}, {"to", "Left"}, {"hasExitTime", true}, {"exitTime", 1.0}});
  return b.Build();
}

// The prompt: waits for the press (bool "Pressed"), then flashes.
std::shared_ptr<engine::AnimatorController> PromptController(bool pictures) {
  ControllerBuilder b("title_prompt");
  b.Bool("Pressed");
  if (pictures) {
    b.Clip("Idle", "Press Return Idle", true).Clip("Pressed", "Press Return Pressed", true);
  } else {
    // Without pictures the same two states move only the text's alpha. Idle begins and ends at 1,
    // so its 1.2 s loop has no jump; Pressed repeats every 0.16 s, about six times a second.
    b.Clip("Idle", "", true, 0, 1.2f, {Track("alpha", {{0, 1}, {0.6f, 0.35f}, {1.2f, 1}})})
        .Clip("Pressed", "", true, 0, 0.16f, {Track("alpha", {{0, 1}, {0.08f, 0.1f}}, true)});
  }
  // No transition leads out of Pressed, so clearing the bool does not bring Idle back.
  b.State("Idle", "Idle")
      .State("Pressed", "Pressed")
      .Transition({{"from", "Idle"}, {"to", "Pressed"}, {"conditions", {{{"param", "Pressed"}, {"op", "if"}}}}});
  return b.Build();
}

// The intro layer's timing: it starts with the title; "Intro" is played a second later and
// at kIntroFlash its event "triggerAnimation" fires the white flash, under which the layer and
// its two lines vanish.
constexpr float kIntroStart = 1.0f;
constexpr float kIntroLength = 2.6f;
// 1.0 + 2.6 = 3.6 s after the title starts. RevealController counts back from this moment, so the
// lines and the layer stay in step only while "Intro" really is played at kIntroStart.
constexpr float kIntroFlash = kIntroStart + kIntroLength;

// No transition joins the two states: the layer stays opaque in Idle until "Intro" is played by
// name.
std::shared_ptr<engine::AnimatorController> IntroController() {
  ControllerBuilder b("title_intro");
  // The clip runs 0.1 s past kIntroLength, so the event and the alpha key at 2.6 s fall inside it
  // and not on its very end.
  b.Clip("Idle", "", false, 0, 0.1f, {Track("alpha", {{0, 1}})})
      .Clip("Intro", "", false, 0, kIntroLength + 0.1f, {Track("alpha", {{0, 1}, {kIntroLength, 0}}, true)},
            {{{"time", kIntroLength}, {"call", "triggerAnimation"}}})
      .State("Idle", "Idle")
      .State("Intro", "Intro");
  return b.Build();
}

// A line of the intro appears `delay` seconds after the title starts and goes with the flash.
std::shared_ptr<engine::AnimatorController> RevealController(const std::string& name, float delay) {
  // How long the line stays up. The top line waits 1.0 s and shows for 2.6 s, the bottom one waits
  // 1.7 s and shows for 1.9 s; both end at 3.6 s. The delay has to stay under about 3.29 s, or the
  // keys below fall out of order.
  const float shown = kIntroFlash - delay;
  ControllerBuilder b(name);
  // The line fades in over 0.3 s. The key 0.01 s before the end holds it at full alpha; without it
  // the line would fade slowly all the way to the flash.
  b.Clip("Wait", "", false, 0, delay, {Track("alpha", {{0, 0}})})
      .Clip("Show", "", false, 0, shown + 0.1f,
            {Track("alpha", {{0, 0}, {0.3f, 1}, {shown - 0.01f, 1}, {shown, 0}})})
      .State("Wait", "Wait")
      .State("Show", "Show")
      .Transition({{"from", "Wait"}, {"to", "Show"}, {"hasExitTime", true}, {"exitTime", 1.0}});
  return b.Build();
}

// The flash starts at full white and fades over 1.4 s. Flash has no way out, but it ends at alpha
// 0, so the picture stays clear until "Start" is triggered again; the transition from Any lets
// that happen in either state.
std::shared_ptr<engine::AnimatorController> WhiteFlash() {
  ControllerBuilder b("title_white_flash");
  b.Trigger("Start")
      .Clip("Clear", "", false, 0, 0.1f, {Track("alpha", {{0, 0}})})
      .Clip("Flash", "", false, 0, 1.4f, {Track("alpha", {{0, 1}, {1.4f, 0}})})
      .State("Clear", "Clear")
      .State("Flash", "Flash")
      .Transition({{"from", "Any"}, {"to", "Flash"}, {"conditions", {{{"param", "Start"}, {"op", "if"}}}}});
  return b.Build();
}

}  // namespace

// Children made later draw over earlier ones, so the order here is the layering: scene, click
// area, intro, quit question, flash. shared.menu must be set beforehand, since its fields are
// filled in along the way.
GameObject* BuildTitle(engine::Transform* canvas, Shared& shared) {
  GameObject* root = FullNode(canvas, "StartMenu");
  engine::Transform* t = &root->transform();

  Backdrop(t, "Background", "Title Background", {0.22f, 0.12f, 0.36f, 1}, {0.95f, 0.5f, 0.35f, 1});

  // Canvas y grows upwards: a centre at 241 with height 442 puts her feet at y = 20.
  engine::Image* gf = Picture(t, "Girlfriend", "GF Dance Left", {905, 241}, {391, 442}, {0, 0, 0, 0});
  Animate(&gf->gameObject(), GirlfriendDance());

  if (menu_art::HasAnim("Title Logo")) {
    engine::Image* logo = Picture(t, "Logo", "Title Logo", {450, 450}, {800, 384}, {0, 0, 0, 0});
    Animate(&logo->gameObject(), BeatLoop("title_logo", "Title Logo"));
  } else {
    menu_art::ReportMissing("the animation \"Title Logo\"");
    Label(t, "Logo", "Gloamreel", 120, {450, 470}, {860, 160}, TextAnchor::MiddleCenter, {1.f, 0.62f, 0.55f, 1}, true,
          true);
    Label(t, "Tagline", "RHYTHM AT DUSK", 34, {520, 370}, {600, 50}, TextAnchor::MiddleCenter, palette::kSoftText, true,
          true);
  }

  // Both pictures are required, because the picture version of the controller has a clip for each;
  // with only one of them the text prompt is used.
  const bool promptPictures = menu_art::HasAnim("Press Return Idle") && menu_art::HasAnim("Press Return Pressed");
  engine::Animator* prompt = nullptr;
  if (promptPictures) {
    engine::Image* p = Picture(t, "PressReturn", "Press Return Idle", {450, 120}, {640, 104}, {0, 0, 0, 0});
    prompt = Animate(&p->gameObject(), Prefer("press_return", [] { return PromptController(true); }));
  } else {
    engine::Text* p = Label(t, "PressReturn", "PRESS RETURN", 52, {450, 120}, {640, 80}, TextAnchor::MiddleCenter,
                            palette::kGold, true);
    prompt = Animate(&p->gameObject(), PromptController(false));
  }
  shared.menu->startText = prompt;

  // Tapping or clicking anywhere is the title's OK button.
  GameObject* ok = FullNode(t, "OkArea");
  // Fully transparent, yet still there as the graphic that receives the button's clicks.
  ok->AddComponent<engine::Image>()->color = {0, 0, 0, 0};
  auto* okButton = ok->AddComponent<engine::Button>();
  okButton->transition = engine::Selectable::Transition::None;
  // The handler outlives this call, so it captures a copy of the pointer and not the reference to
  // shared.
  MenuMenager* menu = shared.menu;
  okButton->onClick.Subscribe([menu] { menu->clickOk(); });

  // The intro over the title.
  GameObject* intro = FullNode(t, "Intro text");
  auto* backdrop = intro->AddComponent<engine::Image>();
  // The backdrop covers OkArea, so it must let clicks through for a press during the intro to
  // reach the button.
  backdrop->raycastTarget = false;
  backdrop->sprite = menu_art::Frame("Intro Backdrop");
  if (!backdrop->sprite) backdrop->color = palette::kInk;
  auto* whitefade = intro->AddComponent<TriggerWhitefade>();
  whitefade->animator = Animate(intro, IntroController());
  whitefade->introText = menu_art::IntroText();
  engine::Text* top = Label(&intro->transform(), "Top", "", 60, {640, 420}, {1200, 90}, TextAnchor::MiddleCenter);
  engine::Text* bottom =
      Label(&intro->transform(), "Bottom", "", 60, {640, 320}, {1200, 90}, TextAnchor::MiddleCenter, palette::kGold);
  Animate(&top->gameObject(), RevealController("intro_top", kIntroStart));
  Animate(&bottom->gameObject(), RevealController("intro_bottom", kIntroStart + 0.7f));
  whitefade->topText = top;
  whitefade->BottomText = bottom;

  // Escape's question, over the title.
  GameObject* quit = FullNode(t, "QuitPrompt");
  // The shade lies over OkArea and, unlike the intro's backdrop, remains a raycast target, so
  // clicks beside the box do not reach the title's button.
  quit->AddComponent<engine::Image>()->color = {0, 0, 0, 0.6f};
  auto* question = quit->AddComponent<QuitPrompt>();
  // Positions inside the box count from its lower left corner: x = 310 is the middle of its 620
  // width, and the buttons at 190 and 430 sit 120 to either side.
  engine::Image* box = Panel(&quit->transform(), "Box", {640, 360}, {620, 260});
  Label(&box->transform(), "Question", "Quit Gloamreel?", 44, {310, 185}, {560, 60}, TextAnchor::MiddleCenter,
        palette::kGold);
  TextButton(&box->transform(), "Yes", "YES", {190, 85}, {180, 56}, [question] { question->Yes(); }, 28);
  TextButton(&box->transform(), "No", "NO", {430, 85}, {180, 56}, [question] { question->No(); }, 28);
  Label(&box->transform(), "Keys", "Enter or Y: quit     Esc or N: stay", 20, {310, 30}, {560, 30},
        TextAnchor::MiddleCenter, palette::kSoftText, false);
  // Hidden until asked for; the menu keeps the pointer to the component on the inactive object.
  quit->SetActive(false);
  shared.menu->quitPrompt = question;

  // Made last so that the white covers everything else. It is no raycast target, as even at alpha
  // 0 it would otherwise catch every click.
  GameObject* flash = FullNode(t, "WhiteFade");
  auto* white = flash->AddComponent<engine::Image>();
  white->color = {1, 1, 1, 0};
  white->raycastTarget = false;
  // One animator is shared by the intro, which flashes at its end, and the menu, so both drive the
  // same picture.
  engine::Animator* flashAnimator = Animate(flash, Prefer("fade_white", WhiteFlash));
  whitefade->whiteFade = flashAnimator;
  shared.menu->whiteFade = flashAnimator;

  return root;
}

}  // namespace Gloamreel::menu_scene

/*
 * Mends the swing with four tools, each taken by a tap, dragged to the hint hand and dropped
 * there. Began picks its row by the garden's Stage and Moved by the garden's Drag_Mode, values
 * shared with the other sub-levels. A good drop releases the tool and starts its timed chain; the
 * last step of the first three chains advances Stage, so the next tool cannot be taken while one
 * still works. The delays in a chain count from the step before. The fourth chain leaves Stage
 * alone and ends the sub-level through the garden.
 */
#include "scenes/outdoor/GardenSwing.h"

#include "scenes/outdoor/Garden_View.h"

using eng::Point;

namespace {

constexpr Point kLeftOfChain{-50, 0};    // window units
constexpr Point kNeedlePoint{290, 509};  // window units, not scaled

}  // namespace

GardenSubLevel::Panel_Data GardenSwing::Panel() const {
  return {.tool_pattern = "Tidora_GARDEN_Swing_Level_4_Tool_%d.png",
          .tools = {{{944, 634}}, {{919, 473}}, {{918, 350}}, {{943, 209}}}};
}

void GardenSwing::Build() {
  Swing_Picture = Add("Tidora_GARDEN_swing_Broken.png", {298, 445}, 2.0f);
  Ring_Chain = Add("Tidora_GARDEN_swing_ring_Chain.png", {224, 433});
  // Unseen at first but already in place: its position sets the hammer's hint and the burst after
  // it.
  Ring_Chain->setAlpha(0);
  Needle_Thread = Add("Tidora_GARDEN_suidhaaga.png", {290, 509});
}

// --- touches ---

void GardenSwing::Began(Point p) {
  // The static table serves every GardenSwing, so its lambdas capture nothing and get the object
  // as `s`.
  static const Touch_Row<GardenSwing> kRows[] = {
      {Take_Hammer,
       [](GardenSwing& s, Point p) {
         // The hand, and with it the drop point, stands 50 window units left of the chain's
         // position.
         s.garden_.Take_Tool(s.Tool(1), p, s.Ring_Chain->position() + kLeftOfChain, Hold_Hammer);
       }},
      {Take_Chain,
       [](GardenSwing& s, Point p) {
         // The new chain shows faintly where it goes.
         if (s.garden_.Take_Tool(s.Tool(2), p, s.Ring_Chain->position(), Hold_Chain))
           s.Ring_Chain->setAlpha(100);
       }},
      {Take_Needle, [](GardenSwing& s,
                       Point p) { s.garden_.Take_Tool(s.Tool(3), p, kNeedlePoint, Hold_Needle); }},
      {Take_Finisher,
       [](GardenSwing& s, Point p) {
         s.garden_.Take_Tool(s.Tool(4), p, s.Needle_Thread->position(), Hold_Finisher);
       }},
  };
  Dispatch(kRows, garden_.Stage, *this, p);
}

void GardenSwing::Moved(Point p) {
  static const Touch_Row<GardenSwing> kRows[] = {
      {Hold_Hammer,
       [](GardenSwing& s, Point p) {
         if (s.Dropped(1, p)) s.garden_.Run_Chain(s.Hammer_Chain());
       }},
      {Hold_Chain,
       [](GardenSwing& s, Point p) {
         if (!s.Dropped(2, p)) return;
         // The chain runs with the horse figure's finishing frames.
         s.garden_.Loop_Frames(s.Tool(2), {"Tidora_GARDEN_Horse_Level_2_Tool_5_Anim_2.png",
                                           "Tidora_GARDEN_Horse_Level_2_Tool_5.png"});
         s.garden_.Run_Chain(s.Chain_Chain());
       }},
      {Hold_Needle,
       [](GardenSwing& s, Point p) {
         if (s.Dropped(3, p)) s.garden_.Run_Chain(s.Needle_Chain());
       }},
      {Hold_Finisher,
       [](GardenSwing& s, Point p) {
         if (s.Dropped(4, p)) s.garden_.Run_Chain(s.Finish_Chain());
       }},
  };
  Dispatch(kRows, garden_.Drag_Mode, *this, p);
}

bool GardenSwing::Dropped(int k, Point p) {
  if (!garden_.Drag_Onto(Tool(k), p, garden_.Hint_Hand)) return false;
  // Released before the caller starts the chain: with drag mode 100 and tag 3, further moves of
  // the same touch match no row and cannot start it twice.
  garden_.Release(Tool(k));
  return true;
}

// --- the chains, times from the drop ---

std::vector<GardenSwing::Step> GardenSwing::Hammer_Chain() {
  return Works_Alone(Tool(1), {215, 467}, Garden_View::Hammer_Frames(), "hammer_1.mp3",
                     "Tidora_GARDEN_swing_Tool_1_Complete.png", [this] {
                       garden_.Panel_Hint_At(Tool(2));
                       garden_.Stage = Take_Chain;
                     });
}

std::vector<GardenSwing::Step> GardenSwing::Chain_Chain() {
  // The delays add up: first glide at 0 s, second at 4.0 s, swing repaired at 5.0 s, burst at 6.2
  // s, needle offered at 6.7 s. A glide takes 0.5 s, so the tool rests 3.5 s at its first point
  // and 0.5 s at the second.
  return {
      PlayScene::On<eng::Sprite>(0.0f, Tool(2),
                                 [this](eng::Sprite& t) {
                                   garden_.Glide_To(&t, {267, 613});
                                 }),
      PlayScene::On<eng::Sprite>(4.0f, Tool(2),
                                 [this](eng::Sprite& t) {
                                   garden_.Glide_To(&t, {274, 209});
                                 }),
      PlayScene::On<eng::Sprite>(1.0f, Tool(2),
                                 [this](eng::Sprite& t) {
                                   Ring_Chain->animate(eng::fadeDown(0.5f));
                                   Swing_Picture->setPicture("Tidora_GARDEN_swing_Repaired.png");
                                   // Stopped before it leaves: the exit is itself an action, and a
                                   // stop afterwards would cancel it.
                                   t.stopActions();
                                   garden_.Leave(&t);
                                 }),
      {1.2f, [this] { garden_.Burst_On(Ring_Chain); }},
      {0.5f,
       [this] {
         garden_.Panel_Hint_At(Tool(3));
         garden_.Stage = Take_Needle;
       }},
  };
}

std::vector<GardenSwing::Step> GardenSwing::Needle_Chain() {
  // Needle and thread work without a sound.
  return Works_Alone(Tool(3), {292, 515},
                     PlayScene::Frames("Tidora_GARDEN_Swing_Tool_2_SuiDhaaga_%d.png", 1, 7),
                     nullptr, "Tidora_GARDEN_swing_DhagaComplete.png", [this] {
                       // Faded, not removed: Take_Finisher still reads its position for the hint.
                       Needle_Thread->animate(eng::fadeDown(0.5f));
                       garden_.Panel_Hint_At(Tool(4));
                       garden_.Stage = Take_Finisher;
                     });
}

std::vector<GardenSwing::Step> GardenSwing::Works_Alone(eng::Sprite* tool, Design_Point at,
                                                        std::vector<std::string> frames,
                                                        const char* sound, const char* swing,
                                                        const std::function<void()>& next) {
  // Takes 6.4 s: glide at 0, frames at 0.7 once the 0.5 s glide is over, stop at 4.7, new picture
  // at 5.9 after the 1 s exit, `next` at 6.4. `sound` and `swing` are kept as bare pointers until
  // their steps run, so pass literals or other text that outlives the chain.
  return {
      PlayScene::On<eng::Sprite>(0.0f, tool,
                                 [this, at](eng::Sprite& t) { garden_.Glide_To(&t, at); }),
      PlayScene::On<eng::Sprite>(0.7f, tool,
                                 [this, frames = std::move(frames), sound](eng::Sprite& t) {
                                   garden_.Loop_Frames(&t, frames);
                                   Tick_Sounds(garden_, sound, 5, 0.5f);
                                 }),
      PlayScene::On<eng::Sprite>(4.0f, tool,
                                 [this](eng::Sprite& t) {
                                   t.stopActions();
                                   garden_.Leave(&t);
                                 }),
      {1.2f,
       [this, swing] {
         Swing_Picture->setPicture(swing);
         garden_.Burst_Over(Ring_Chain->position() + kLeftOfChain);
       }},
      {0.5f, next},
  };
}

std::vector<GardenSwing::Step> GardenSwing::Finish_Chain() {
  return {
      {0.0f,
       [this] {
         Swing_Picture->setPicture("Tidora_GARDEN_swing_Level_Done.png");
         garden_.Leave(Tool(4));
       }},
      {1.2f,
       [this] {
         garden_.Burst_On(Swing_Picture);
         // The overview's picture changes while the close-up is still open, so the finished swing
         // is already there when the close-up starts to shrink 1.5 s later.
         garden_.Hot_Spot(4)->setPicture("Tidora_GARDEN_swing_Level_Done.png");
       }},
      {1.5f, [this] { garden_.Sub_Level_End(); }},
  };
}

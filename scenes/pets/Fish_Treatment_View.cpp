/*
 * Plays one fish's treatment from data tables: a family lists its tools and their steps, a fish
 * says where its ailments lie. Init_Values picks the fish, the building methods place sprites from
 * its tables, a tap takes the tool of the current Stage, and each move hands that tool to the work
 * its step names. Stage decides which tool can be taken and Drag_Mode which one is working, while
 * Done_Count and Step_Complete decide when its step is over. The syringe has no target count and
 * closes the scene through a timed chain of its own.
 */
#include "scenes/pets/Fish_Treatment_View.h"

#include "app/Globals.h"
#include "scenes/home/DropTargets.h"
#include "scenes/pets/FishChain.h"
#include "scenes/pets/Fish_Treatment_LevelScreen_View.h"

using eng::Point;
using treatment::Work;

Setting_Playarea* Setting_Fish_Treatment_View = nullptr;

namespace {

constexpr Design_Point kFishAt{380, 446};
constexpr Design_Point kPanelAt{901, 432};
// Both hands wait off screen until the first motion.
constexpr Design_Point kTargetHintParked{5000, 432};
constexpr Design_Point kToolHintParked{50000, 432};
// A used tool leaves to this design x; the syringe leaves this far to the right.
constexpr float kToolGoneX = 1500.0f;
constexpr float kSyringeGone = 5000.0f;

// The touch and rub fields stay null here, which is fine because Create_Ailments returns before it
// reads them for an injured family. The order of the steps is the order of the tools: steps[0]
// belongs to tool 1, and tool_count has to match the number of steps.
const treatment::Family kInjured{
    .injured = true,
    .tool_pattern = "Tidora_FishCare_Fish_Treatment_Tool_%d.png",
    .tool_scale = 0.6f,
    .tool_count = 4,
    .tools_at = {{901, 629}, {902, 444}, {906, 307}, {898, 194}},
    .steps = {{Work::Cut, "Tidora_FishCare_kenchi_1.png", 3, 0.5f, true, true},
              {Work::Ointment, "Tidora_FishCare_tuab_1.png", 3, 1.5f},
              {Work::Bandage, "Tidora_FishCare_Fish_Treatment_Bandand_Use.png", 3, 1.5f},
              {Work::Inject}},
    .injection_point = {351, 408},
};

const treatment::Family kFrozen{
    .tool_pattern = "Tidora_FishCare_Fish2_Treatment_Tool_%d.png",
    .tool_count = 3,
    .tools_at = {{868, 616}, {908, 421}, {891, 247}},
    .steps = {{Work::Touch, "Tidora_FishCare_Fish2_Treatment_Tool1_Anim_8.png", 3, 1.2f, true},
              {Work::Rub, nullptr, 5, 1.2f, true},
              {Work::Inject}},
    .injection_point = {517, 428},
    .touch_pattern = "Tidora_FishCare_Fish_Treatment_Ice_%d.png",
    .rub_pattern = "Tidora_FishCare_Fish_Treatment_Stone_%d.png",
    .beside = {80, 0},
    // The dryer's frames have no number 3.
    .touch_frames = {"Tidora_FishCare_Fish2_Treatment_Tool1_Anim_1.png",
                     "Tidora_FishCare_Fish2_Treatment_Tool1_Anim_2.png",
                     "Tidora_FishCare_Fish2_Treatment_Tool1_Anim_4.png",
                     "Tidora_FishCare_Fish2_Treatment_Tool1_Anim_5.png",
                     "Tidora_FishCare_Fish2_Treatment_Tool1_Anim_6.png",
                     "Tidora_FishCare_Fish2_Treatment_Tool1_Anim_7.png",
                     "Tidora_FishCare_Fish2_Treatment_Tool1_Anim_8.png"},
    .rub_picture = "Tidora_FishCare_Fish2_Treatment_Tool2_Anim_3.png",
    .rub_sound = "Lazer.mp3",
};

const treatment::Family kDirty{
    .tool_pattern = "Tidora_FishCare_Fish3_Treatment_Tool_%d.png",
    .tool_count = 3,
    .tools_at = {{868, 616}, {908, 421}, {891, 247}},
    .steps = {{Work::Touch, "Tidora_FishCare_Fish_Treatment_Tool_Anim_11.png", 3, 1.2f, true},
              {Work::Rub, nullptr, 5, 1.2f, true},
              {Work::Inject}},
    .injection_point = {517, 428},
    .touch_pattern = "Tidora_FishCare_Fish_Treatment_Dust_%d.png",
    .rub_pattern = "Tidora_FishCare_Fish_Treatment_Mati_%d.png",
    .beside = {80, -100},
    .touch_frames = PlayScene::Frames("Tidora_FishCare_Fish_Treatment_Tool_Anim_%d.png", 1, 11),
    .sprays = true,
    .rub_sound = "Rubbing.mp3",
};

constexpr Design_Point kNetPieces[] = {{348, 446}, {277, 450}, {205, 455}};
constexpr Design_Point kSpottedSyringeHint{480, 400};

// Ordered by fish number, so fish 4 is kFish[3]. Entries hold only the address of their family, so
// they do not depend on the family's vectors being filled first at start-up. An injured fish fills
// the wound to squeeze tables, the others touch_at and rub_at; a point left out would still get
// its sprite, at the default position.
const treatment::Fish kFish[] = {
    {.family = &kInjured,
     .syringe_hint = {351, 408},
     .wounds = {{511, 359}, {291, 558}, {288, 388}},
     .streaks = {{254, 559}, {469, 352}, {248, 397}},
     .patches = {{294, 553}, {282, 389}, {521, 349}},
     .nets = {kNetPieces[0], kNetPieces[1], kNetPieces[2]},
     .squeeze = {{315, 594}, {531, 379}, {306, 425}}},
    {.family = &kFrozen,
     .syringe_hint = kSpottedSyringeHint,
     .touch_at = {{268, 562}, {360, 364}, {543, 428}},
     .rub_at = {{462, 572}, {195, 461}, {380, 467}, {495, 365}, {244, 340}}},
    {.family = &kDirty,
     .syringe_hint = kSpottedSyringeHint,
     .touch_at = {{522, 517}, {430, 395}, {289, 444}},
     .rub_at = {{591, 414}, {437, 536}, {360, 402}, {564, 491}, {439, 460}}},
    // Fish 4's picture is stretched, and with it the syringe's target.
    {.family = &kInjured,
     .syringe_hint = {430, 408},
     .stretch_x = 1.1f,
     .stretch_y = 1.2f,
     .wounds = {{471, 386}, {384, 540}, {292, 428}},
     .streaks = {{428, 376}, {351, 539}, {252, 436}},
     .patches = {{474, 371}, {395, 540}, {291, 432}},
     .nets = {kNetPieces[0], kNetPieces[1], kNetPieces[2]},
     .squeeze = {{484, 402}, {410, 568}, {310, 462}}},
    {.family = &kDirty,
     .syringe_hint = kSpottedSyringeHint,
     .touch_at = {{255, 536}, {146, 443}, {442, 433}},
     .rub_at = {{547, 504}, {255, 311}, {437, 564}, {544, 341}, {240, 492}}},
    {.family = &kDirty,
     .syringe_hint = kSpottedSyringeHint,
     .touch_at = {{577, 498}, {452, 382}, {154, 449}},
     .rub_at = {{561, 364}, {442, 551}, {311, 466}, {258, 377}, {383, 396}}},
};

}  // namespace

const treatment::Fish* treatment::Fish_Data(int fish) {
  // The count comes from the table itself, so a new entry extends the accepted range. With six
  // entries, 0 and 7 give null and 6 gives kFish[5].
  constexpr int kCount = static_cast<int>(std::size(kFish));
  return fish >= 1 && fish <= kCount ? &kFish[fish - 1] : nullptr;
}

Fish_Treatment_View::Fish_Treatment_View()
    : PlayScene(Look{.background = "Tidora_FishCare_Fish_Treatment_Bg.jpg",
                     .panel_global = &Setting_Fish_Treatment_View,
                     .finger = false,
                     .hint_hand = false},
                "Fish_Treatment_View") {}

void Fish_Treatment_View::Init_Values() {
  Stage = 1;
  // Build and the touch handlers depend on fish_, so this has to run before them. When the lookup
  // fails the pointer stays null, and each of them tests it before using fish data.
  fish_ = treatment::Fish_Data(Fish_No_In_Treatment);
  Fish_Number = fish_ != nullptr ? Fish_No_In_Treatment : 0;
}

// --- building ---

void Fish_Treatment_View::Build() {
  Background->setTag(1);
  if (fish_ != nullptr) {
    Fish_Sprite = Add_Sprite(
        this, Picture("Tidora_FishCare_Fish_Treatment_fish_%d.png", Fish_Number), kFishAt, 0, 1);
    // The fish's own stretch is multiplied by the window scale: fish 4 is drawn 1.1 times as wide
    // and 1.2 times as high as its picture, while the fish without a stretch keep the default of
    // 1.
    Fish_Sprite->setScale(fish_->stretch_x * shell::Fx(), fish_->stretch_y * shell::Fy());
  }
  Target_Hint = Add_Sprite(this, "Hand_Hint.png", kTargetHintParked, 500, 1);
  // Comes after Target_Hint is created, because the panel method ends by pointing that hand at the
  // first tool.
  Create_Tool_Panel(0);
}

void Fish_Treatment_View::Create_Tool_Panel(float) {
  Panel_Picture = Add_Sprite(this, "Tidora_FishCare_Fish_Treatment_Panel.png", kPanelAt, 0, 1);
  Panel_Picture->setScale(1.3f * shell::Fx(), shell::Fy());
  Panel_Picture->setAngle(90.0f);
  Tool_Hint = Add_Sprite(this, "Hand_Hint.png", kToolHintParked, 500, 1);
  // Without a fish the panel and both hands still exist, but Tools stays empty and Tool_Count
  // stays 0.
  if (fish_ == nullptr) return;

  Create_Ailments();
  const treatment::Family& family = *fish_->family;
  Tool_Count = family.tool_count;
  for (int k = 1; k <= Tool_Count; ++k) {
    eng::Sprite* tool =
        Add_Sprite(this, Picture(family.tool_pattern, k), family.tools_at[k - 1], 40, 1);
    tool->setScale(family.tool_scale * shell::Fx(), family.tool_scale * shell::Fy());
    Tools.push_back(tool);
  }
  // Needs at least one tool in the family, since front() on an empty vector is undefined.
  Hint_On(Target_Hint, Tools.front());
}

void Fish_Treatment_View::Create_Ailments() {
  const treatment::Family& family = *fish_->family;
  if (family.injured) {
    for (int k = 1; k <= treatment::Injured_Targets; ++k) {
      const int i = k - 1;
      Wounds.push_back(Add_Sprite(this, Picture("Tidora_FishCare_Fish_Treatment_Injury_%d.png", k),
                                  fish_->wounds[i], 0, 1));
      // A streak grows from its left end when the ointment goes on.
      eng::Sprite* streak = Add_Sprite(this, "Tidora_FishCare_Fish_Treatment_Injury_Tube.png",
                                       fish_->streaks[i], 4, 1);
      streak->setScale(0.0f);
      streak->setPivot({0.0f, 0.5f});
      Streaks.push_back(streak);
      // Hidden until placed, but its box takes the bandage tool.
      eng::Sprite* patch = Add_Sprite(this, "Tidora_FishCare_Fish_Treatment_Bandand_Use.png",
                                      fish_->patches[i], 4, 1);
      patch->setScale(0.5f * shell::Fx(), 0.5f * shell::Fy());
      patch->setShown(false);
      Patches.push_back(patch);
      Net_Pieces.push_back(Add_Sprite(
          this, Picture("Tidora_FishCare_Fish_Treatment_Jali_%d.png", k), fish_->nets[i], 0, 1));
    }
    // Leaves before the rows below, whose picture patterns are null for an injured family.
    return;
  }
  // The whole arrays are passed, so each fish outside the injured family gets exactly three touch
  // spots and five rub spots. Those numbers must agree with the counts in its family's steps, or
  // the step would finish early or not at all.
  Touch_Spots =
      Add_Row(this, family.touch_pattern, {std::begin(fish_->touch_at), std::end(fish_->touch_at)});
  Rub_Spots =
      Add_Row(this, family.rub_pattern, {std::begin(fish_->rub_at), std::end(fish_->rub_at)});
}

// --- touches ---

void Fish_Treatment_View::Touch_Began(Point p, eng::Finger*) {
  // Complete_Step raises Stage past a finished tool, and this range check keeps the index into
  // Tools valid.
  if (fish_ == nullptr || Stage < 1 || Stage > Tool_Count) return;
  const int k = Stage;
  eng::Sprite* tool = Tools[k - 1];
  // Nothing changes unless the tap is accepted for this stage's tool; from then on Drag_Mode tells
  // Touch_Moved which tool to move and work with.
  if (!Tap_Step(tool, p)) return;
  Drag_Mode = k;
  tool->place(p);
  const treatment::Tool_Step& step = Step_Of(k);
  if (step.pick_picture != nullptr) tool->setPicture(step.pick_picture);
  Hint_Off(Tool_Hint);
  // The syringe has no target sprite, so First_Target gives null and the hand goes to the fish's
  // syringe_hint point instead.
  if (const eng::Node* first = First_Target(step.work)) {
    Hint_On(Target_Hint, first);
  } else {
    const Point at = shell::Design(fish_->syringe_hint);
    Hint_Run_Action(Target_Hint, at.x, at.y);
  }
}

// Each case reads the front of a list, so a family may only use works whose targets
// Create_Ailments builds for it; a Touch step for an injured fish would read an empty vector. The
// bandage points at the first wound because the patches are still hidden.
const eng::Node* Fish_Treatment_View::First_Target(Work work) const {
  switch (work) {
    case Work::Cut:
      return Net_Pieces.front();
    case Work::Ointment:
      return Streaks.front();
    case Work::Bandage:
      return Wounds.front();
    case Work::Touch:
      return Touch_Spots.front();
    case Work::Rub:
      return Rub_Spots.front();
    case Work::Inject:
      return nullptr;
  }
  return nullptr;
}

void Fish_Treatment_View::Touch_Moved(Point p, eng::Finger*) {
  // Pairs each kind of work with its method. A new Work value needs a row here as well as a case
  // in First_Target; without the row its tool would follow the finger and do nothing.
  static constexpr struct {
    Work work;
    void (Fish_Treatment_View::*run)(int, eng::Sprite*);
  } kWorks[] = {
      {Work::Cut, &Fish_Treatment_View::Cut},
      {Work::Ointment, &Fish_Treatment_View::Ointment},
      {Work::Bandage, &Fish_Treatment_View::Bandage},
      {Work::Touch, &Fish_Treatment_View::Touch},
      {Work::Rub, &Fish_Treatment_View::Rub},
      {Work::Inject, &Fish_Treatment_View::Inject},
  };

  // Drag mode Idle (a target's action plays, or the step is over) and 0 do nothing.
  if (fish_ == nullptr || Drag_Mode < 1 || Drag_Mode > Tool_Count) return;
  // Read once, before the work runs: a work method may set Drag_Mode to Idle, and the completion
  // check below must still concern this tool.
  const int k = Drag_Mode;
  eng::Sprite* tool = Tools[k - 1];
  tool->place(p);
  const treatment::Tool_Step& step = Step_Of(k);
  for (const auto& row : kWorks) {
    if (row.work == step.work) (this->*row.run)(k, tool);
  }
  // Looked at after the work, so the contact that brings the count up to its target can finish the
  // step in the same move. The syringe's count is 0 and never passes. Step_Complete keeps a later
  // move from starting the leaving a second time.
  if (step.count > 0 && !Step_Complete[k] && Done_Count[k] >= step.count) Complete_Step(k);
}

void Fish_Treatment_View::Hint_First_Ready(const std::vector<eng::Sprite*>& targets) {
  // A negative index means that no target is ready; the hand is then left as it is.
  const int next = First_Ready(targets);
  if (next >= 0) Hint_On(Target_Hint, targets[next]);
}

void Fish_Treatment_View::Give_Back(int k) {
  // A tool may be handed back after its step has completed. Setting Drag_Mode then would put a
  // leaving tool back under the finger.
  if (!Step_Complete[k]) Drag_Mode = k;
}

void Fish_Treatment_View::Leave_Right(eng::Sprite* tool) {
  // Keeps the tool's current height, so it slides out level from wherever it was last placed.
  Tool_Exit(tool, 1.0f, {shell::Design(kToolGoneX, 0).x, tool->y()});
}

void Fish_Treatment_View::Complete_Step(int k) {
  // Set first, so that a Give_Back still to come leaves Drag_Mode alone.
  Step_Complete[k] = true;
  const treatment::Tool_Step& step = Step_Of(k);
  eng::Sprite* tool = Tools[k - 1];
  if (step.stops_work_sound) Work_Sound_Stop();
  Drag_Mode = Idle;
  // Ends whatever motion still runs on the tool, so that it does not compete with the exit move.
  tool->stopActions();
  if (step.burst_at_once) Burst_On(Fish_Sprite);
  // The next tool opens only here, as this one starts to leave. For the ointment, k = 2: after 1.5
  // s the burst plays, tool 2 slides out, the hint goes to Tools[2], which is tool 3, and Stage
  // becomes 3. After the last tool there is nothing to point at, hence the test against
  // Tool_Count.
  Run_Later(step.leave_after, [this, k, tool, burst = !step.burst_at_once] {
    if (burst) Burst_On(Fish_Sprite);
    Leave_Right(tool);
    if (k < Tool_Count) Hint_On(Tool_Hint, Tools[k]);
    Stage = k + 1;
  });
}

// --- the injection, the last step of every fish ---

void Fish_Treatment_View::Inject(int, eng::Sprite* syringe) {
  if (!Drop_Meets(syringe, Fish_Sprite)) return;
  // Set before the chain starts: otherwise the next move would drag the syringe along and, as it
  // still meets the fish, start a second chain.
  Drag_Mode = Idle;
  // The moves and frames run beside the chain's delays: the burst and the hand-over come 5 s
  // after the contact.
  Run_Chain({
      {0.5f,
       [this, syringe] {
         // Each delay runs before its action, so counted from the contact the glide starts at 0.5
         // s and ends at 1 s, just as the frames begin. The exit starts at 3.5 s and the burst
         // comes at 5 s. Changing one delay shifts all later actions, while the lengths of the
         // motions stay the same.
         Move(syringe, eng::glideTo(0.5f, shell::Design(fish_->family->injection_point)));
       }},
      {0.5f,
       [this, syringe] {
         Hint_Off(Target_Hint);
         syringe->animate(
             eng::flipThrough(eng::Flipbook::make(Frames("Tidora_injektion_%d.png", 1, 5), 0.5f)));
         shell::Play_Effect("inject.mp3");
       }},
      {2.5f,
       [this, syringe] {
         Tool_Exit(syringe, 1.0f, {syringe->x() + shell::Design(kSyringeGone, 0).x, syringe->y()});
       }},
      {1.5f,
       [this] {
         Burst_On(Fish_Sprite);
         // Kept also when the player is on the way out: the fish menu shows it treated.
         Fish_No_Treatment_Complete[Fish_Number] = true;
         // Comes after the flag is set, because the fish menu picks its button pictures only once,
         // while it is built.
         fish::Chain_To(*this, &Fish_Treatment_LevelScreen_View::createScene);
       }},
  });
}

/*
 * Runs a room in two phases: the litter gets the touches first, then five tools are used in order
 * from the panel. Stage is the tool that may be taken and Drag_Mode the tool in hand, both
 * numbered from 1, while the arrays count from 0. Each cleaned spot comes back through a callback
 * that counts it, and the spot that completes the count finishes the tool, which opens the next
 * stage or ends the level. A tool therefore needs at least one spot.
 */
#include "scenes/home/FiveToolScene.h"

using eng::Point;

namespace {

// The hand stands `start` above the target, then moves to `first` and `second`, 1 s each. Every
// one stops the hand's running motion first, so a take repeated while the tool is in use never
// stacks a second endless motion on the hand.
constexpr HintMotion Slow(float start, float first, float second) {
  return {.start = {0, start}, .first = {0, first}, .second = {0, second}, .each = 1.0f};
}

}  // namespace

void FiveToolScene::Data::Later_Room_Pace() {
  flag_clear_after = 1.0f;
  bin_leave_after = 1.0f;
  panel_after = 4.0f;
  panel_hint_after = 5.0f;
  // one_touch begins at tool 3, so index 1 here is tool 4, the same tool as index 3 in take_hint
  // below.
  one_touch[1].work_sound = "Rubbing.mp3";
  one_touch[2].work_sound = "Rubbing.mp3";
  take_hint[3] = Slow(100, 50, 0);
  take_hint[4] = Slow(100, 100, 150);
  next_hint[0] = Slow(100, 100, 150);
  for (int k = 1; k < Tool_Count; ++k) next_hint[k] = Slow(50, 50, 100);
  hint_next_tool = false;
  stop_sound_on_finish = true;
  level_end_after = 1.0f;
}

FiveToolScene::FiveToolScene(Look look, const char* class_name, Data data)
    : PlayScene(look, class_name), data_(std::move(data)) {}

void FiveToolScene::Init_Values() {
  for (int k = 0; k < Tool_Count; ++k) {
    Dust_Count[k] = static_cast<int>(data_.dust[k].size());
    Done_Counter[k] = 0;
  }
  // A negative value opens tool 1 at once, but Touch_Began still gives touches to the litter while
  // it is active.
  Stage = data_.first_tool_after < 0.0f ? 1 : Idle;
  Drag_Mode = 0;
}

void FiveToolScene::Build() {
  Create_World(0);
  Create_Tool_Panel(0);
}

void FiveToolScene::Create_World(float) {
  Litter.on_all_binned = [this] { Litter_Done(); };
  Litter.Build(*this, data_.litter);
  Hint_Later(data_.litter_hint_after, Litter.Item(0));
  for (int k = 0; k < Tool_Count; ++k)
    Dust[k] = Add_Row(this, data_.dust_pictures[k], data_.dust[k]);
  if (data_.raise_first_spot && !Dust[0].empty()) Dust[0][0]->setDepth(10);
}

void FiveToolScene::Create_Tool_Panel(float) {
  Tools.Build(*this, data_.panel);
}

void FiveToolScene::Touch_Began(Point p, eng::Finger*) {
  if (Litter.Active()) {
    Litter.Pick(p);
    return;
  }
  if (Stage >= 1 && Stage <= Tool_Count && Tools.Hit(Stage, p)) Take_Tool(Stage, p);
}

void FiveToolScene::Touch_Moved(Point p, eng::Finger*) {
  if (Litter.Active()) {
    Litter.Drag(p);
    return;
  }
  // The copy keeps the tool number for the callbacks, even after Tool_Finished has set Drag_Mode
  // to Idle.
  const int k = Drag_Mode;
  if (k == 1 || k == 2) {
    Finger_Sprite->place(p);
    data_.rubbing.Rub(*this, Finger_Sprite, Dust[k - 1], [this, k](int i) { Spot_Rubbed(k, i); });
  } else if (k >= 3 && k <= Tool_Count) {
    data_.one_touch[k - 3].Touch(*this, p, Dust[k - 1], [this, k](int i) { One_Touch_Done(k, i); });
  }
}

void FiveToolScene::Litter_Done() {
  const float flag_after = data_.flag_clear_after;
  // Both times count from the last drop, but End runs after the flag's delay, so that is taken
  // off: the defaults give End(1) at once, Later_Room_Pace gives End(0) after 1 s.
  const float bin_after = data_.bin_leave_after - flag_after;
  if (flag_after > 0.0f) {
    // The litter touches stay live until then; nothing is left to pick.
    Run_Later(flag_after, [this, bin_after] { Litter.End(bin_after); });
  } else {
    Litter.End(bin_after);
  }
  if (data_.first_tool_after < 0.0f) {
    Stage = 1;
  } else {
    Run_Later(data_.first_tool_after, [this] { Stage = 1; });
  }
  Tools.Slide_In(data_.panel_after);
  Hint_Later(data_.panel_hint_after, Tools.Item(1));
}

void FiveToolScene::Take_Tool(int k, Point p) {
  Tools.Take(k, p);
  Drag_Mode = k;
  if (!Dust[k - 1].empty()) Hint_At(Dust[k - 1][0], data_.take_hint[k - 1]);
}

void FiveToolScene::Next_Spot_Hint(int k) {
  const int next = First_Ready(Dust[k - 1]);
  if (next >= 0) Hint_At(Dust[k - 1][next], data_.next_hint[k - 1]);
}

void FiveToolScene::Spot_Rubbed(int k, int i) {
  const int done = ++Done_Counter[k - 1];
  if (k == 2) eng::logf("Tool_2_Complete_counter=%d", done);
  // Hiding first means no hand is left on the screen when Next_Spot_Hint finds no ready spot.
  Hint_Hide();
  Next_Spot_Hint(k);
  Burst_On(Dust[k - 1][i]);
  if (done == Dust_Count[k - 1]) Tool_Finished(k);
}

void FiveToolScene::One_Touch_Done(int k, int i) {
  data_.one_touch[k - 3].Give_Back(*this, k);
  const int done = ++Done_Counter[k - 1];
  Burst_On(Dust[k - 1][i]);
  eng::logf("Tool_%d_Complete_counter=%d", k, done);
  Next_Spot_Hint(k);
  if (done == Dust_Count[k - 1]) Tool_Finished(k);
}

void FiveToolScene::Tool_Finished(int k) {
  Drag_Mode = Idle;
  if (data_.stop_sound_on_finish) Work_Sound_Stop();
  // Drag_Mode is already Idle, so moves no longer place the sprite and the glide can take it off
  // at its present height, 1.5 s in all.
  Finger_Sprite->animate(eng::inOrder(
      eng::pauseFor(1.0f), eng::glideTo(0.5f, Point(1500.0f * shell::Fx(), Finger_Sprite->y()))));
  // Returning here keeps Stage from becoming 6 and the panel from being asked for a sixth item.
  if (k == Tool_Count) {
    // The last tool ends the level; the panel stays away and the stage stays on the last tool.
    if (data_.level_end_after > 0.0f) {
      Run_Later(data_.level_end_after, [this] { Level_End(); });
    } else {
      Level_End();
    }
    return;
  }
  Tools.Slide_In(0.0f);
  Stage = k + 1;
  if (data_.hint_next_tool) Hint_Later(1.2f, Tools.Item(k + 1));
}

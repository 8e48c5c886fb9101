// The bathroom's toilet and tub close-ups and the level end after the tub.
#include "scenes/home/BathRoom_View.h"
#include "scenes/home/DropTargets.h"

using eng::Point;

namespace {

const Rubbing kRub4{.step = 4};  // two steps of 2 in one move

const char* const kBrush = "Tidora_bathroom_Toilet_panel_1.png";

}  // namespace

void BathRoom_View::Toilet_Create(float) {
  // Three tools share two spots: tool 1 clears the first, tool 2 sprays the second and tool 3 rubs
  // it out. `buttons` stays false, so the tools are sprites taken through the stage table.
  if (!Build_CloseUp(Toilet, {.picture = "Tidora_bathroom_Toilet.png",
                              .picture_at = {516, 486},
                              .spot_pattern = "Tidora_bathroom_Toilet_dast_%d.png",
                              .spots = {{512, 370}, {510, 384}},
                              .tool_pattern = "Tidora_bathroom_Toilet_panel_%d.png",
                              .held = "Tidora_bathroom_sink_panel.png",
                              .held_at = {920000, 388},
                              .drop = "Tidora_bathroom_sink_bottel_drop.png",
                              .drop_at = {516, 441}})) {
    return;
  }
  // Until this fires Stage is still Busy, so the tools do not answer while the sheet slides in.
  Run_Later(3.0f, [this] { Offer_Tool(Toilet, Take_Toilet_Tool_1, 1); });
}

void BathRoom_View::BathTub_Create(float) {
  if (!Build_CloseUp(Tub, {.picture = "Tidora_bathtubSheet.png",
                           .picture_at = {616, 486},
                           .spot_pattern = "Tidora_bathtub_dast_%d.png",
                           .spots = {{612, 370}, {615, 451}},
                           .tool_pattern = "Tidora_bathroom_BathTub_panel_item_%d.png",
                           .held = "Tidora_bathroom_BathTub_panel_item_1.png",
                           .held_at = {920000, 388},
                           .drop = "Tidora_bathtub_Water_Drop.png",
                           .drop_at = {600, 484},
                           .backdrop_shift = 100.0f})) {
    return;
  }
  Run_Later(3.0f, [this] { Offer_Tool(Tub, Take_Tub_Tool_1, 1); });
}

void BathRoom_View::Take_Fixture_Tool(CloseUp& c, int k, int drag, Point p) {
  // The cast holds only for the toilet and the tub. The sink's list contains menus, so the sink
  // must not be passed here.
  auto* tool = static_cast<eng::Sprite*>(c.Tools[k - 1]);
  // A tool that has done its work is not taken again, though its place still answers.
  if (c.Step_Done[k - 1] || !SlideCloseUp::Hit(tool, c.Sheet.To_Local(p))) return;
  Take_Held_Tool(c, tool->pictureName());
  Drag_Mode = drag;
  tool->setShown(false);
  // Tool 1 gets the first spot, tools 2 and 3 the second.
  const eng::Sprite* spot = c.Spots[k == 1 ? 0 : 1];
  Hint_Off();
  // The hand is placed now, 50 right of the spot, and not just when the bob starts 1 s later:
  // Tub_Shower tests the tool against the hand's position.
  Hint_Hand->place(spot->position() + Point(50, 0));
  Bob_Later(1.0f, spot, 100, 100, 50);
}

void BathRoom_View::Toilet_Pour(Point local) {
  eng::Sprite* held = Toilet.Held;
  held->setPicture(kBrush);
  // Held by its handle from here on, for the toilet's later tools too.
  held->setPivot(Point(0.8f, 0.2f));
  held->place(local);
  eng::Sprite* spot1 = Toilet.Spots[0];
  if (Toilet.Step_Done[0] || !Drop_Meets(held, spot1)) return;
  Toilet.Step_Done[0] = true;
  spot1->setTag(100);
  // Later moves no longer reach this handler, so they cannot drag the brush out of the scrubbing
  // below.
  Drag_Mode = Hold_Nothing;
  Hint_Hide();
  held->stopActions();
  held->place(shell::Design(510, 371));
  // The brush waits 1 s and swings 3 x (0.5 + 0.5) = 3 s, while the spot waits 1 s and shrinks for
  // 3 s. Both end at 4 s, and the timer below goes on at 5 s.
  held->animate(eng::inOrder(
      eng::pauseFor(1.0f),
      eng::repeatTimes(eng::inOrder(eng::turnTo(0.5f, -10.0f), eng::turnTo(0.5f, 10.0f)), 3)));
  spot1->animate(eng::inOrder(eng::pauseFor(1.0f), eng::growTo(3.0f, 0.0f)));
  Run_Later(5.0f, [this, held, spot1] {
    Stage = Take_Toilet_Tool_2;
    Burst_On(spot1);
    held->animate(eng::backInOut(eng::glideTo(1.0f, Point(2000, held->y()))));
    Bob_Later(1.0f, Toilet.Tools[1], 50, 100, 50);
  });
}

void BathRoom_View::Toilet_Spray(Point local) {
  Toilet.Held->place(local);
  if (Toilet.Step_Done[1] || !Drop_Meets(Toilet.Held, Toilet.Spots[1])) return;
  // The bottle stands left of the spot, at x 400 against 510, and tilts there. Tool 3 is offered 3
  // + 1 = 4 s after the contact.
  Spray_Start(Toilet, shell::Design(400, 399), 60.0f,
              {{1.0f, [this] { Offer_Tool(Toilet, Take_Toilet_Tool_3, 3); }}});
}

void BathRoom_View::Toilet_Rub(Point local) {
  Toilet.Held->place(local);
  Rub_With(
      Toilet, 3, Toilet.Spots[1], kRub4,
      Steps({{{0.0f, [this] { Toilet_Picture->setPicture("Tidora_bathroom_ToiletClean.png"); }}},
             Rubbed_Out(Toilet),
             {{1.0f, [this] {
                 Leave(Toilet);
                 // Set 1.5 s after the last spot is clean. Until then the stage still names tool
                 // 3, and its Step_Done flag is what refuses a retake.
                 Stage = Tap_Tub;
                 Bob(Tub_Picture, 100, 100, 50);
               }}}}));
}

void BathRoom_View::Tub_Rub_1(Point local) {
  Tub.Held->place(local);
  // The second tool is offered 1.5 s after the first spot is clean: 0.5 s to the fly-out and 1 s
  // more.
  Rub_With(Tub, 1, Tub.Spots[0], kRub4,
           Steps({Rubbed_Out(Tub), {{1.0f, [this] { Offer_Tool(Tub, Take_Tub_Tool_2, 2); }}}}));
}

void BathRoom_View::Tub_Shower(Point local) {
  Tub.Held->place(local);
  // The shower is aimed at the hand beside the spot, shown or not.
  if (Tub.Step_Done[1] || !Drop_Meets(Tub.Held, Hint_Hand)) return;
  // With a turn of 0 the shower only glides to its place, while the spray bottles tilt by 60.
  Spray_Start(Tub, shell::Design(650, 413), 0.0f,
              {{1.0f, [this] { Offer_Tool(Tub, Take_Tub_Tool_3, 3); }}});
}

void BathRoom_View::Tub_Rub_3(Point local) {
  Tub.Held->place(local);
  // The level ends 0 + 0.5 + 1 + 1 = 2.5 s after the last spot is clean, giving the sheet 1 s to
  // slide away first.
  Rub_With(Tub, 3, Tub.Spots[1], kRub4,
           Steps({{{0.0f, [this] { Tub_Picture->setPicture("Tidora_bathtub_Clean.png"); }}},
                  Rubbed_Out(Tub),
                  {{1.0f,
                    [this] {
                      Leave(Tub);
                      Drag_Mode = Hold_Nothing;
                      Stage = All_Clean;
                    }},
                   {1.0f, [this] { Level_End(); }}}}));
}

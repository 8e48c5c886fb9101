// Level 3, the last of its three scenes: a classroom with a table, four benches, three books
// lying about, five pieces of litter and two layers of dust, entered only from the bus interior.
// Four tasks in a fixed order, each opened by the one before: the books onto their silhouettes;
// a tap on the bin on the tool panel, then the litter into the bin; the towel from the panel
// wipes dust layer 1 away; the benches move aside and the cleaner cleans the floor's dust
// layer 2. Both wipes use the checkpoint eraser. Then the benches come back, the books show
// again and the level ends.
//
// Every reward burst of the scene is at the window's centre.
#pragma once

#include <span>
#include <vector>

#include "scenes/home/PlayScene.h"
#include "scenes/vehicles/CheckpointEraser.h"
#include "scenes/vehicles/RoomLitter.h"

class Setting_Playarea;
extern Setting_Playarea* Setting_SchoolClassRoom_View;

class SchoolClassRoom_View : public PlayScene, public Scene_Factories<SchoolClassRoom_View> {
 public:
  // Stages: which task takes the next touch.
  enum Stages : int {
    Place_Books = 1,
    Bin_Litter = 2,
    Wipe_Dust = 3,
    Clean_Floor = 4,
    All_Done = 100
  };
  // Drag modes: what the finger holds.
  enum Drag_Modes : int {
    Nothing_Yet = 0,
    Book_Held = 1,
    Litter_Task = 2,
    Towel_Held = 3,
    Cleaner_Held = 4,
    Hands_Free = 100
  };
  // State tags of a book and of its silhouette.
  enum Book_Tags : int { Book_Ready = 1, Book_Taken = 2, Book_Placed = 3 };

  // The checkpoints of the two wipes, in scan order: over dust layer 1 (the towel), then over
  // the floor (the cleaner), written over the first 50 of the first set.
  static std::span<const Design_Point> Towel_Checkpoints();
  static std::span<const Design_Point> Cleaner_Checkpoints();
  // The cleaner's erase probe is the hidden finger sprite, this far from the finger.
  static constexpr eng::Point Cleaner_Probe_Offset{-80, -250};

  SchoolClassRoom_View();

  void Create_World(float);
  void Create_Tool_Panel(float);
  // The room as the current wipe needs it into the eraser texture; that wipe's dust hides.
  void setMask();

  eng::Sprite* Table = nullptr;
  std::vector<eng::Sprite*> Benches;
  eng::Sprite* Dust_1 = nullptr;  // the towel's
  eng::Sprite* Dust_2 = nullptr;  // the floor's, the cleaner's
  std::vector<eng::Sprite*> Books;
  std::vector<eng::Sprite*> Silhouettes;
  int Book_Count = 0;
  int Book_Done = 0;
  int Held_Book = 0;  // the book picked last, from 1

  // The litter and its bin, which waits off the left edge until the bin item's tap.
  RoomLitter Litter;

  // The tool panel, parked to the right; its items answer where they stand with the panel in.
  eng::ColourPane* Tool_Panel = nullptr;
  eng::Sprite* Bin_Item = nullptr;
  eng::Sprite* Towel_Item = nullptr;
  eng::Sprite* Cleaner_Item = nullptr;
  // The tools in the finger; the towel is its wipe's erase probe.
  eng::Sprite* Towel = nullptr;
  eng::Sprite* Cleaner = nullptr;
  CheckpointEraser Eraser;

 protected:
  void Init_Values() override;
  void Build() override;
  void Touch_Began(eng::Point p, eng::Finger* touch) override;
  void Touch_Moved(eng::Point p, eng::Finger* touch) override;

 private:
  void Slide_Panel(float delay, float duration, eng::Point to);
  void Burst_At_Centre();
  std::vector<eng::Sprite*> Bin_Parts() const;

  void Pick_Books(eng::Point p);
  void Move_Book(eng::Point p);
  void Books_Done();
  void Tap_Bin_Item();
  void All_Binned();
  // The towel or the cleaner is taken: a wipe begins.
  void Take_Tool(eng::Sprite* item, eng::Sprite* tool, eng::Point p, int mode);
  void Wipe(eng::Point p, eng::Finger* touch);
  void Clean(eng::Point p, eng::Finger* touch);
  void Towel_Done();
  void Move_Benches_Aside();
  void Cleaner_Done();
  void End_Chain();
};

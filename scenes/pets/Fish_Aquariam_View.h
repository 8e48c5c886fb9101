// The aquarium of level 2: a fish tank in the middle with six swimming fish, six decorations,
// sand, dirty water and dust, and a fish bowl on the left. It runs in one of two modes, chosen
// once while it is built:
// - aquarium mode: the tank is cleaned in eight tasks (net the fish into the bowl, bail the
//   water, move the decorations out, dig the sand, rub the dust away, then sand, decorations and
//   water back); at the end the aquarium counts as cleaned and the level-2 menu comes back;
// - bowl mode (once cleaned, or chosen from the menu): the fish are netted back from the bowl
//   into the clean tank, then three buttons change the look of three decorations, without end.
//
// Tools are tapped to take them and then follow the finger; a tool is dropped where its box
// meets one of three hint hands (over the tank, over the bowl, or on a bucket) or the foam of
// the dust. Every step that follows a drop is a flat timed chain on the layer.
#pragma once

#include <vector>

#include "scenes/home/PlayScene.h"

class Setting_Playarea;
extern Setting_Playarea* Setting_Fish_Aquariam_View;

class Fish_Aquariam_View : public PlayScene {
 public:
  // The tap the scene accepts next.
  enum Stage_Id : int {
    Stage_Net = 1,           // aquarium: the net, for the next fish out of the tank
    Stage_Bail = 3,          // the water tub, to bail the water into its bucket
    Stage_Decor_Out = 5,     // a decoration, onto its stand slot
    Stage_Dig = 6,           // the sand tub, to dig the sand into its bucket
    Stage_Dust = 8,          // the dust remover
    Stage_Sand_Back = 9,     // the sand tub, to pour the sand back
    Stage_Decor_Back = 10,   // a decoration, back home
    Stage_Water_Back = 11,   // the water tub, to pour the water back
    Stage_Bowl_Net = 12,     // bowl mode: the net, for the next fish out of the bowl
    Stage_Decor_Looks = 13,  // bowl mode: the decoration buttons, without end
    Stage_None = 100,
  };
  // What the finger holds, and so which drop the scene waits for.
  enum Drag_Id : int {
    Drag_Net_From_Tank = 1,
    Drag_Net_To_Bowl = 2,
    Drag_Bail = 3,
    Drag_Bail_To_Bucket = 4,
    Drag_Dig = 6,
    Drag_Dig_To_Bucket = 7,
    Drag_Dust = 8,
    Drag_Sand_Back = 9,
    Drag_Water_Back = 11,
    Drag_Bowl_Net = 12,
    Drag_None = 100,
  };

  static constexpr int Fish_Count = 6;
  static constexpr int Decoration_Count = 6;
  static constexpr int Button_Count = 3;

  static eng::Scene* createScene() { return shell::Scene_Of<Fish_Aquariam_View>(); }
  Fish_Aquariam_View();

  void Create_Fish_Aquariam(float);
  void Create_Fish_Bowl(float);
  void Create_Tool_Panel(float);
  void Create_Fish_In_Aquariam_Anim(float);
  void Create_Fish_In_Bowl_Anim(float);

  // Counters. In aquarium mode the net index counts the fish netted out of the tank; in bowl
  // mode it starts at 6 and names the next tank fish to put back.
  int Net_Index = 0;
  int Bowl_Count = 0;
  int Decoration_Done = 0;
  int Water_Counter = 0;  // water level picture: 1 full tank .. 4 full bucket
  int Sand_Counter = 0;   // sand level picture: 1 full tank .. 4 full bucket
  int Variant_Counter = 0;

  // The tank, drawn back to front.
  eng::Sprite* Tank_Back = nullptr;
  eng::Sprite* Tank_Water = nullptr;
  eng::Sprite* Tank_Sand = nullptr;
  std::vector<eng::Sprite*> Decorations;
  std::vector<eng::Point> Decoration_Home;  // window points
  std::vector<eng::Sprite*> Tank_Fish;
  eng::Sprite* Dust = nullptr;
  eng::Sprite* Tank_Front = nullptr;
  eng::Sprite* Front_Glass = nullptr;
  eng::Sprite* Foam = nullptr;
  eng::Sprite* Tank_Hint = nullptr;
  // The bowl.
  std::vector<eng::Sprite*> Bowl_Fish;
  eng::Sprite* Bowl_Water = nullptr;
  eng::Sprite* Bowl_Upper_Glass = nullptr;
  eng::Sprite* Bowl_Top_Back = nullptr;  // where the net dips into the bowl
  eng::Sprite* Bowl_Top_Front = nullptr;
  eng::Sprite* Bowl_Hint = nullptr;
  // The tools, parked below the window until a task brings them in.
  eng::Sprite* Net = nullptr;
  eng::Sprite* Tool_Hint = nullptr;
  eng::Sprite* Water_Bucket = nullptr;
  eng::Sprite* Water_Tub = nullptr;
  eng::Sprite* Sand_Bucket = nullptr;
  eng::Sprite* Sand_Tub = nullptr;
  eng::Sprite* Dust_Remover = nullptr;
  std::vector<eng::Sprite*> Decoration_Buttons;

 protected:
  void Init_Values() override;
  void Build() override;
  void Touch_Began(eng::Point p, eng::Finger* touch) override;
  void Touch_Moved(eng::Point p, eng::Finger* touch) override;

 private:
  enum class Tool { Net, Water_Tub, Sand_Tub, Remover };
  enum class Hand { Tank, Bowl, Tool };
  // Where a take points: the tank and the foam with the tank's hand, the bowl with the bowl's,
  // a bucket with the tool hand.
  enum class Aim { Tank, Foam, Bowl, Water_Bucket, Sand_Bucket };
  struct Pick;
  struct Drop_Row;
  struct Scoop;
  struct Decor_Move;

  eng::Sprite* Tool_Sprite(Tool tool) const;
  eng::Sprite* Hand_Sprite(Hand hand) const;
  eng::Sprite* Tool_In_Finger() const;
  void Point_At(Aim aim);
  void Hint_Tank();
  eng::Sprite* Add_Tank_Sprite(const std::string& picture, Design_Point at, int z);
  void Swim(eng::Sprite* fish, bool in_bowl);

  // Bringing tools in and out (back-in-out moves of 1 s).
  void Come_In(eng::Sprite* tool, Design_Point rest);
  void Leave(eng::Sprite* tool);
  void Sink(eng::Sprite* tool);

  // Touches.
  void Take(const Pick& pick, eng::Point p);
  void Tap_Decoration(const Decor_Move& move, eng::Point p);
  void Tap_Buttons(eng::Point p);
  void Rub_Dust();

  // Net transfers: the motions of a dip into the tank or the bowl, as the first steps of a
  // chain; `at_bottom` runs when the net is down.
  std::vector<Step> Dip_In_Tank(eng::Sprite* fish, std::function<void()> at_bottom);
  std::vector<Step> Dip_In_Bowl(std::function<void()> at_bottom);
  void Net_Out_Of_Tank();
  void Net_Into_Bowl();
  void Bowl_Net_Out();
  void Bowl_Net_In();

  // The tubs: scooping out of the tank into a bucket (bailing, digging), and back.
  static const Scoop& Bailing();
  static const Scoop& Digging();
  void Scoop_Into_Tub(const Scoop& scoop);
  void Empty_Into_Bucket(const Scoop& scoop);
  void Bail_Drop();
  void Bail_Empty();
  void Dig_Drop();
  void Dig_Empty();
  void Sand_From_Bucket();
  void Sand_Into_Tank();
  void Water_From_Bucket();
  void Water_Into_Tank();

  // What follows each task, as chains.
  std::vector<Step> Fish_Netted();
  std::vector<Step> Water_Bailed();
  std::vector<Step> Decorations_Out();
  std::vector<Step> Sand_Dug();
  std::vector<Step> Dust_Rubbed();
  std::vector<Step> Sand_Poured();
  std::vector<Step> Decorations_Back();
  std::vector<Step> Aquarium_Clean();
  void Reset_For_Refill();

  // Every sprite of the tank, the bowl and the tools, for the reset before the refill.
  std::vector<eng::Sprite*> resettable_;
};

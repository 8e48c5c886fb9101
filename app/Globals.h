// Game state shared by several screens and scenes. Everything else lives in the members of the
// running screen. Values written by the host's threads are atomics.
#pragma once

#include <atomic>

// The level chosen on the level map, 1 to 14 (0 before any choice). Read by a host thread.
extern std::atomic<int> Level_no;
// The locked level (12 to 14) whose room last asked for a rewarded video; 0 when none asked.
extern std::atomic<int> Rewarded_Level_no;
// The back key may leave the current screen; cleared by the handler that acts.
extern bool IS_KeyBack_Enabled;
// Vertical view scale reported by the host; 1.0 until it reports a usable value.
extern float scale_view;
// The host has reported a loaded banner; consumed by the loading screen.
extern std::atomic<bool> IS_BannerAdLoaded;
// Direction of the next in-play settings panel: 1 down, 2 up, 3 right, 4 left.
extern int setting_panel_open_mode;
// The looping work sound is running, and its id in the audio engine.
extern bool Is_Effect_Sound_Playing;
extern unsigned int Effect_sound;
// Level 2: the fish chosen for treatment, the fish treated in this run, and whether the
// aquarium starts in bowl mode.
extern int Fish_No_In_Treatment;
extern bool Fish_No_Treatment_Complete[10];
extern bool IS_Fish_Aquariam_Compete;

// Settings keys, spelled as they are stored.
namespace keys {
inline constexpr const char* temp = "temp";
inline constexpr const char* Winning_score = "Winning_score";
inline constexpr const char* IS_BackGround_Sound = "IS_BackGround_Sound";
inline constexpr const char* IS_VFX_Sound = "IS_VFX_Sound";
inline constexpr const char* Lock_Level_12_open = "Lock_Level_12_open";
inline constexpr const char* Lock_Level_13_open = "Lock_Level_13_open";
inline constexpr const char* Lock_Level_14_open = "Lock_Level_14_open";
inline constexpr const char* Rate_Once = "Rate_Once";
inline constexpr const char* set_language = "set_language";
}  // namespace keys

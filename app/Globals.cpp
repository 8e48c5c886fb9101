/*
 * Every variable here is constant-initialised, so its value is in place before any dynamic
 * initialiser of the program can read it.
 */
#include "app/Globals.h"

std::atomic<int> Level_no{0};
std::atomic<int> Rewarded_Level_no{0};
bool IS_KeyBack_Enabled = false;
float scale_view = 1.0f;
std::atomic<bool> IS_BannerAdLoaded{false};
int setting_panel_open_mode = 0;
bool Is_Effect_Sound_Playing = false;
unsigned int Effect_sound = 0;
int Fish_No_In_Treatment = 0;
bool Fish_No_Treatment_Complete[10] = {};
bool IS_Fish_Aquariam_Compete = false;

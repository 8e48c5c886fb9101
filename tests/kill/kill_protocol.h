// What the settings writer writes: every key of one generation carries that generation.
#pragma once

#include <string>

namespace killtest {

constexpr int kKeys = 60;

inline std::string key(int k) {
  return "key " + std::to_string(k);
}
inline int value(long generation, int k) {
  return static_cast<int>(generation % 1000000) * 100 + k;
}
inline long generationOf(int value) {
  return value / 100;
}

}  // namespace killtest

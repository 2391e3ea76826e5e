#pragma once
#include <string>

namespace quorvane {

// A level with `decimals` digits after a point (never a comma, whatever the locale), with a
// "+" before positive values when `signed` asks: "-6.52", "+3.10".
std::string DecibelText(double value, int decimals, bool withSign = false);

}  // namespace quorvane

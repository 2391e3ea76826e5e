/*
 * Formats a level through a stream set to the classic locale, so the global locale can't change
 * the point.
 */
#include "settings/DecibelText.h"

#include <iomanip>
#include <locale>
#include <sstream>

namespace quorvane {

std::string DecibelText(double value, int decimals, bool withSign) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  // Zero gets the sign too: "+0.00".
  if (withSign) text << std::showpos;
  text << std::fixed << std::setprecision(decimals) << value;
  return text.str();
}

}  // namespace quorvane

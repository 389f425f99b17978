/*
 * Reads a whole number from an edit field and throws when it lies outside the given bounds, both
 * of which are themselves allowed.
 */
#include "bounded_number.h"

#include <stdexcept>

#include "number_conversion.h"

std::int32_t ReadNumberWithin(const TEdit& field, const std::string& name, std::int32_t lowest,
                              std::int32_t highest) {
  // The leading zero turns an empty field into "0", and "42" into "042".
  std::string digits = "0";
  digits += field.Text();
  const std::int32_t value = StrToInt(digits);
  if (value < lowest || value > highest) {
    throw std::runtime_error(name + " deve estar entre " + std::to_string(lowest) + " e " +
                             std::to_string(highest));
  }
  return value;
}

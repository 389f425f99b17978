#pragma once

#include <cstdint>
#include <string>

#include "edit.h"

// A dialog's number field as the window's number fields read it (an empty field is 0), within
// `lowest`–`highest`; otherwise an error "⟨name⟩ deve estar entre ⟨lowest⟩ e ⟨highest⟩".
std::int32_t ReadNumberWithin(const TEdit& field, const std::string& name, std::int32_t lowest,
                              std::int32_t highest);

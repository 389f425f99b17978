#pragma once

#include <filesystem>
#include <string_view>

#include "result.h"

namespace tessivo {

// Writes `contents` to `target` so that a failure leaves whatever file was there intact: into
// a new file of a unique name beside it, flushed and closed, then renamed over it. The
// temporary file is removed on a failure, which reads
// "Não foi possível salvar ⟨file⟩: ⟨the system's reason⟩".
Result<void> WriteFileSafely(const std::filesystem::path& target, std::string_view contents);

}  // namespace tessivo

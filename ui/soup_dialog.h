#pragma once

#include <cstdint>
#include <optional>

#include "button.h"
#include "edit.h"
#include "form.h"
#include "form_description.h"
#include "label.h"
#include "soup.h"

// Asks for a random soup: its density in percent, the side of the square it fills in the
// middle of the field (0 for the whole field), and the seed, shown so that the same soup can
// be made again. A number out of bounds is reported and the dialog stays.
class TSoupDialog : public TForm {
 public:
  explicit TSoupDialog(TForm& owner);

  // The settings the user confirmed, starting from `soup`; nothing when cancelled.
  std::optional<tessivo::SoupSettings> Ask(const tessivo::SoupSettings& soup);

  TLabel* DensityLabel = nullptr;
  TEdit* DensityEdit = nullptr;
  TLabel* SideLabel = nullptr;
  TEdit* SideEdit = nullptr;
  TLabel* SeedLabel = nullptr;
  TEdit* SeedEdit = nullptr;
  TButton* OkButton = nullptr;
  TButton* CancelButton = nullptr;

  void OkButtonClick();
  void CancelButtonClick();

 private:
  tessivo::SoupSettings soup_;
};

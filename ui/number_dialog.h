#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "button.h"
#include "edit.h"
#include "form.h"
#include "form_description.h"
#include "label.h"

// A small dialog that asks for one whole number within bounds: a prompt, a field, OK and
// Cancelar. The field reads as the window's number fields do; a number it can't take is
// reported and the dialog stays, so nothing is taken that was not asked for.
class TNumberDialog : public TForm {
 public:
  TNumberDialog(TForm& owner, std::string caption, std::string prompt, std::int32_t lowest,
                std::int32_t highest);

  // Shows the dialog with `value` in the field; the number the user confirmed, or nothing.
  std::optional<std::int32_t> Ask(std::int32_t value);

  TLabel* Label1 = nullptr;
  TEdit* Edit1 = nullptr;
  TButton* OkButton = nullptr;
  TButton* CancelButton = nullptr;

  void OkButtonClick();
  void CancelButtonClick();

 private:
  std::int32_t lowest_;
  std::int32_t highest_;
  std::int32_t value_ = 0;
};

/*
 * Builds a small modal form from a description and runs it to get one bounded number. Ask fills
 * the field and blocks in ShowModal; the button handlers end that wait by setting the modal
 * result. OK stores the checked number in value_ first, and Ask reads it from there.
 */
#include "number_dialog.h"

#include "bounded_number.h"

namespace {

// The prompt serves twice, as the label's text and as the field's accessible name. The field and
// Cancelar both end at 248 (190 + 58 and 173 + 75), which leaves 12 of the 260 wide client area.
TFormDescription<TNumberDialog> Describe(const std::string& caption, const std::string& prompt) {
  return {.style = {.Caption = caption,
                    .ClientWidth = 260,
                    .ClientHeight = 82,
                    .BorderStyle = bsSingle,
                    .BorderIcons = biSystemMenu,
                    .Color = clBtnFace,
                    .Font = {.Name = "MS Sans Serif", .Height = -11, .Color = clWindowText}},
          .position = poScreenCenter,
          .controls = {
              {.member = &TNumberDialog::Label1,
               .name = "Label1",
               .bounds = Bounds(12, 14, 170, 13),
               .text = prompt},
              {.member = &TNumberDialog::Edit1,
               .name = "Edit1",
               .bounds = Bounds(190, 10, 58, 21),
               .tabOrder = 0,
               .tabStop = true,
               .accessibleName = prompt},
              {.member = &TNumberDialog::OkButton,
               .name = "OkButton",
               .bounds = Bounds(92, 48, 75, 23),
               .text = "OK",
               .tabOrder = 1,
               .tabStop = true,
               .defaultButton = true,
               .onClick = &TNumberDialog::OkButtonClick},
              {.member = &TNumberDialog::CancelButton,
               .name = "CancelButton",
               .bounds = Bounds(173, 48, 75, 23),
               .text = "Cancelar",
               .tabOrder = 2,
               .tabStop = true,
               .onClick = &TNumberDialog::CancelButtonClick},
          }};
}

}  // namespace

TNumberDialog::TNumberDialog(TForm& owner, std::string caption, std::string prompt,
                             std::int32_t lowest, std::int32_t highest)
    : TForm("NumberDialog", &owner), lowest_(lowest), highest_(highest) {
  // The control pointers start as null and Ask uses Edit1 directly, so the form has to be built
  // here.
  BuildForm(*this, Describe(caption, prompt));
  Loaded();
}

std::optional<std::int32_t> TNumberDialog::Ask(std::int32_t value) {
  Edit1->SetText(std::to_string(value));
  // Any result other than Ok gives nothing, and value_ may then still hold the number of an
  // earlier Ask.
  if (ShowModal() != TModalResult::Ok) return std::nullopt;
  return value_;
}

void TNumberDialog::OkButtonClick() {
  // A number that is out of bounds throws here, so value_ keeps its old content and the modal
  // result isn't set.
  value_ = ReadNumberWithin(*Edit1, "O número", lowest_, highest_);
  SetModalResult(TModalResult::Ok);
}

void TNumberDialog::CancelButtonClick() {
  SetModalResult(TModalResult::Cancel);
}

#include "soup_dialog.h"

#include <string>

#include "bounded_number.h"

namespace {

constexpr int kLargestSide = 659;

TFormDescription<TSoupDialog> Describe() {
  const auto label = [](TLabel* TSoupDialog::*member, const char* name, int top, const char* text) {
    return TControlDescription<TSoupDialog>{
        .member = member, .name = name, .bounds = Bounds(12, top + 4, 180, 13), .text = text};
  };
  const auto edit = [](TEdit* TSoupDialog::*member, const char* name, int top, int order,
                       const char* accessibleName) {
    return TControlDescription<TSoupDialog>{.member = member,
                                            .name = name,
                                            .bounds = Bounds(196, top, 92, 21),
                                            .tabOrder = order,
                                            .tabStop = true,
                                            .accessibleName = accessibleName};
  };
  return {
      .style = {.Caption = "Sopa aleatória",
                .ClientWidth = 300,
                .ClientHeight = 136,
                .BorderStyle = bsSingle,
                .BorderIcons = biSystemMenu,
                .Color = clBtnFace,
                .Font = {.Name = "MS Sans Serif", .Height = -11, .Color = clWindowText}},
      .position = poScreenCenter,
      .controls = {
          label(&TSoupDialog::DensityLabel, "DensityLabel", 10, "Densidade (%):"),
          edit(&TSoupDialog::DensityEdit, "DensityEdit", 10, 0, "Densidade (%)"),
          label(&TSoupDialog::SideLabel, "SideLabel", 38, "Lado do quadrado (0: o campo todo):"),
          edit(&TSoupDialog::SideEdit, "SideEdit", 38, 1, "Lado do quadrado, 0 para o campo todo"),
          label(&TSoupDialog::SeedLabel, "SeedLabel", 66, "Semente:"),
          edit(&TSoupDialog::SeedEdit, "SeedEdit", 66, 2, "Semente"),
          {.member = &TSoupDialog::OkButton,
           .name = "OkButton",
           .bounds = Bounds(132, 102, 75, 23),
           .text = "OK",
           .tabOrder = 3,
           .tabStop = true,
           .defaultButton = true,
           .onClick = &TSoupDialog::OkButtonClick},
          {.member = &TSoupDialog::CancelButton,
           .name = "CancelButton",
           .bounds = Bounds(213, 102, 75, 23),
           .text = "Cancelar",
           .tabOrder = 4,
           .tabStop = true,
           .onClick = &TSoupDialog::CancelButtonClick},
      }};
}

}  // namespace

TSoupDialog::TSoupDialog(TForm& owner) : TForm("SoupDialog", &owner) {
  BuildForm(*this, Describe());
  Loaded();
}

std::optional<tessivo::SoupSettings> TSoupDialog::Ask(const tessivo::SoupSettings& soup) {
  soup_ = soup;
  DensityEdit->SetText(std::to_string(soup.densityPercent));
  SideEdit->SetText(
      std::to_string(soup.side >= tessivo::SoupSettings::kWholeField ? 0 : soup.side));
  SeedEdit->SetText(std::to_string(soup.seed));
  if (ShowModal() != TModalResult::Ok) return std::nullopt;
  return soup_;
}

void TSoupDialog::OkButtonClick() {
  tessivo::SoupSettings soup;
  soup.densityPercent = ReadNumberWithin(*DensityEdit, "A densidade", 0, 100);
  const std::int32_t side = ReadNumberWithin(*SideEdit, "O lado", 0, kLargestSide);
  soup.side = side == 0 ? tessivo::SoupSettings::kWholeField : side;
  soup.seed = static_cast<std::uint64_t>(ReadNumberWithin(*SeedEdit, "A semente", 0, 2147483647));
  soup_ = soup;
  SetModalResult(TModalResult::Ok);
}

void TSoupDialog::CancelButtonClick() {
  SetModalResult(TModalResult::Cancel);
}

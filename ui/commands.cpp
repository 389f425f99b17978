#include "commands.h"

#include <algorithm>
#include <stdexcept>

#include "menu.h"

namespace {

using Id = TCommandId;
using Scope = TCommandScope;

constexpr const char* kFileMenu = "&Arquivo";
constexpr const char* kEditMenu = "&Editar";
constexpr const char* kRunMenu = "E&xecutar";
constexpr const char* kRuleMenu = "&Regra";
constexpr const char* kHelpMenu = "Aj&uda";

std::vector<TCommand> MakeCommands() {
  return {
      {.Id = Id::OpenRule,
       .Menu = kFileMenu,
       .Caption = "&Abrir regra…",
       .ShortCuts = {ShortCut('O', ssCtrl)},
       .Does = "abre uma regra de um arquivo"},
      {.Id = Id::Save,
       .Menu = kFileMenu,
       .Caption = "&Salvar…",
       .ShortCuts = {ShortCut('S', ssCtrl)},
       .Does = "salva a regra e o campo como RLE"},
      {.Id = Id::ExportImage,
       .Menu = kFileMenu,
       .Caption = "E&xportar imagem…",
       .ShortCuts = {ShortCut('E', ssCtrl | ssShift)},
       .Does = "exporta o campo como imagem PNG"},
      {.Id = Id::Quit,
       .Menu = kFileMenu,
       .Caption = "Sai&r",
       .ShortCuts = {ShortCut('Q', ssCtrl)},
       .Does = "fecha o programa",
       .SeparatorBefore = true},
      {.Id = Id::Undo,
       .Menu = kEditMenu,
       .Caption = "&Desfazer",
       .ShortCuts = {ShortCut('Z', ssCtrl)},
       .Does = "desfaz a última mudança da regra"},
      {.Id = Id::Redo,
       .Menu = kEditMenu,
       .Caption = "&Refazer",
       .ShortCuts = {ShortCut('Z', ssCtrl | ssShift), ShortCut('Y', ssCtrl)},
       .Does = "refaz a mudança desfeita"},
      {.Id = Id::Copy,
       .Menu = kEditMenu,
       .Caption = "&Copiar",
       .ShortCuts = {ShortCut('C', ssCtrl)},
       .Does = "copia a regra e o campo como RLE",
       .SeparatorBefore = true},
      {.Id = Id::PasteRule,
       .Menu = kEditMenu,
       .Caption = "Co&lar regra",
       .ShortCuts = {ShortCut('V', ssCtrl)},
       .Does = "cola uma regra da área de transferência"},
      {.Id = Id::Run,
       .Menu = kRunMenu,
       .Caption = "&Executar",
       .ShortCuts = {ShortCut(FunctionKey(5))},
       .Does = "executa as Interações a partir do estado inicial"},
      {.Id = Id::Stop,
       .Menu = kRunMenu,
       .Caption = "&Interromper",
       .ShortCuts = {ShortCut(vkEscape), ShortCut(vkEscape, ssShift)},
       .Does = "interrompe a execução"},
      {.Id = Id::RandomRule,
       .Menu = kRuleMenu,
       .Caption = "&Aleatório",
       .Does = "preenche a regra ao acaso, conforme o Percentual"},
      {.Id = Id::Mutate,
       .Menu = kRuleMenu,
       .Caption = "&Mutar",
       .ShortCuts = {ShortCut('M', ssCtrl)},
       .Does = "inverte ao acaso tantas órbitas quanto a mutação pede"},
      {.Id = Id::MutationSize,
       .Menu = kRuleMenu,
       .Caption = "&Tamanho da mutação…",
       .Does = "escolhe quantas órbitas uma mutação inverte"},
      {.Id = Id::SymmetryNone,
       .Menu = kRuleMenu,
       .SubMenu = "&Simetria",
       .Caption = "&Nenhuma",
       .Does = "cada padrão muda sozinho",
       .RadioItem = true},
      {.Id = Id::SymmetryRotations,
       .Menu = kRuleMenu,
       .SubMenu = "&Simetria",
       .Caption = "&Rotações",
       .Does = "um padrão muda com as suas 4 rotações",
       .RadioItem = true},
      {.Id = Id::SymmetryRotationsAndReflections,
       .Menu = kRuleMenu,
       .SubMenu = "&Simetria",
       .Caption = "Rotações e r&eflexos",
       .Does = "um padrão muda com as suas rotações e os seus reflexos",
       .RadioItem = true},
      {.Id = Id::ShortcutList,
       .Menu = kHelpMenu,
       .Caption = "&Atalhos do teclado",
       .ShortCuts = {ShortCut(FunctionKey(1))},
       .Does = "mostra a lista de atalhos"},
      {.Id = Id::About,
       .Menu = kHelpMenu,
       .Caption = "&Sobre o Tessivo 2D",
       .Does = "mostra a versão, a licença e a origem do programa"},
      {.Id = Id::CursorLeft,
       .ShortCuts = {ShortCut(vkLeft)},
       .Does = "move o cursor uma célula à esquerda",
       .Scope = Scope::Editor},
      {.Id = Id::CursorRight,
       .ShortCuts = {ShortCut(vkRight)},
       .Does = "move o cursor uma célula à direita",
       .Scope = Scope::Editor},
      {.Id = Id::CursorUp,
       .ShortCuts = {ShortCut(vkUp)},
       .Does = "move o cursor uma célula acima",
       .Scope = Scope::Editor},
      {.Id = Id::CursorDown,
       .ShortCuts = {ShortCut(vkDown)},
       .Does = "move o cursor uma célula abaixo",
       .Scope = Scope::Editor},
      {.Id = Id::CursorRowStart,
       .ShortCuts = {ShortCut(vkHome)},
       .Does = "vai ao começo da linha",
       .Scope = Scope::Editor},
      {.Id = Id::CursorRowEnd,
       .ShortCuts = {ShortCut(vkEnd)},
       .Does = "vai ao fim da linha",
       .Scope = Scope::Editor},
      {.Id = Id::CursorColumnTop,
       .ShortCuts = {ShortCut(vkPrior)},
       .Does = "vai ao topo da coluna",
       .Scope = Scope::Editor},
      {.Id = Id::CursorColumnBottom,
       .ShortCuts = {ShortCut(vkNext)},
       .Does = "vai ao pé da coluna",
       .Scope = Scope::Editor},
      {.Id = Id::FlipCell,
       .ShortCuts = {ShortCut(vkSpace)},
       .Does = "inverte a célula do cursor, como um clique",
       .Scope = Scope::Editor},
  };
}

// The commands whose keys are worth listing: those that have keys.
std::vector<const TCommand*> WithKeys() {
  std::vector<const TCommand*> listed;
  for (const TCommand& command : Commands()) {
    if (!command.ShortCuts.empty()) listed.push_back(&command);
  }
  return listed;
}

// The heading a command is listed under: its menu, or the editor.
std::string GroupOf(const TCommand& command) {
  if (command.Scope == TCommandScope::Editor) return "Editor da regra, com o foco";
  return "Menu " + CaptionText(command.Menu);
}

std::string CapitalisedFirst(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 32);
  return text;
}

}  // namespace

const std::vector<TCommand>& Commands() {
  static const std::vector<TCommand> commands = MakeCommands();
  return commands;
}

const TCommand& CommandOf(TCommandId id) {
  const std::vector<TCommand>& commands = Commands();
  const auto found = std::find_if(commands.begin(), commands.end(),
                                  [id](const TCommand& command) { return command.Id == id; });
  if (found == commands.end()) throw std::logic_error("a command missing from the table");
  return *found;
}

const std::vector<TCommandId>& ContextMenuCommands() {
  static const std::vector<TCommandId> commands = {Id::Copy, Id::PasteRule, Id::OpenRule, Id::Save,
                                                   Id::ExportImage};
  return commands;
}

std::string KeysText(const TCommand& command) {
  std::string text;
  for (const TShortCut& shortCut : command.ShortCuts) {
    if (!text.empty()) text += " ou ";
    text += ShortCutText(shortCut);
  }
  return text;
}

std::string MenuPath(const TCommand& command) {
  if (command.Menu.empty()) return {};
  std::string path = CaptionText(command.Menu);
  if (!command.SubMenu.empty()) path += " › " + CaptionText(command.SubMenu);
  return path + " › " + CaptionText(command.Caption);
}

std::string ContextMenuShortCutsLine() {
  std::string line;
  for (const TCommandId id : ContextMenuCommands()) {
    const TCommand& command = CommandOf(id);
    if (command.ShortCuts.empty()) continue;
    if (!line.empty()) line += ", ";
    line += ShortCutText(command.ShortCuts.front()) + " " + CaptionText(command.Caption);
  }
  return line;
}

std::string EditorKeysLine() {
  std::string line;
  for (const TCommand& command : Commands()) {
    if (command.Scope != TCommandScope::Editor) continue;
    if (!line.empty()) line += "; ";
    line += KeysText(command) + " " + command.Does;
  }
  return line;
}

std::string ShortcutListText() {
  std::string text;
  std::string group;
  for (const TCommand* command : WithKeys()) {
    if (GroupOf(*command) != group) {
      group = GroupOf(*command);
      if (!text.empty()) text += "\n";
      text += group + "\n";
    }
    text += "  " + KeysText(*command) + ": ";
    if (!command->Caption.empty()) text += CaptionText(command->Caption) + ", ";
    text += command->Does + "\n";
  }
  return text;
}

std::string ShortcutListMarkdown() {
  std::string text = "| Teclas | Comando | O que faz |\n|---|---|---|\n";
  for (const TCommand* command : WithKeys()) {
    const std::string where =
        command->Scope == TCommandScope::Editor ? "no editor da regra" : MenuPath(*command);
    text += "| " + KeysText(*command) + " | " + where + " | " + CapitalisedFirst(command->Does) +
            " |\n";
  }
  return text;
}

std::string ShortcutListManPage() {
  std::string text;
  for (const TCommand* command : WithKeys()) {
    const std::string where =
        command->Scope == TCommandScope::Editor ? "no editor da regra" : MenuPath(*command);
    text += ".TP\n.B " + KeysText(*command) + "\n" + where + ": " + command->Does + ".\n";
  }
  return text;
}

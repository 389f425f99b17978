#pragma once

// Fields whose RLE lines come to exactly the 70-character limit, or to one character short
// of it or past it, with the lines that hold their cells. Golly's own writer breaks them the
// same way (the peer tests check it): an item never splits, a line takes an item that brings
// it to exactly 70, and the closing '!' counts like any other item.

#include <string>
#include <string_view>
#include <vector>

#include "golly_formats.h"

namespace tessivo::testing {

inline std::string Repeat(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// The cells of `row`, one character a cell from x = 1: 'o' is live.
inline void AddRow(CellSet& cells, int y, std::string_view row) {
  for (std::size_t i = 0; i < row.size(); ++i)
    if (row[i] == 'o') cells.emplace(static_cast<int>(i) + 1, y);
}

struct FullLineCase {
  const char* what;
  CellSet cells;                   // in the display's cells, x 1–659 and y 1–357
  std::vector<std::string> lines;  // the lines after the header
};

inline std::vector<FullLineCase> FullLineCases() {
  // 35 live cells with a dead one between each two: 69 items of one character.
  const std::string alternate69 = Repeat("ob", 34) + "o";
  std::vector<FullLineCase> cases;
  const auto add = [&](const char* what, std::vector<std::string_view> rows,
                       std::vector<std::string> lines) {
    FullLineCase c{what, {}, std::move(lines)};
    for (std::size_t y = 0; y < rows.size(); ++y) AddRow(c.cells, static_cast<int>(y) + 1, rows[y]);
    cases.push_back(std::move(c));
  };
  add("a row's end fills the line to 70", {alternate69, "o"}, {alternate69 + "$", "o!"});
  add("an item of two would make 71", {alternate69, "", "o"}, {alternate69, "2$o!"});
  add("'!' fills the line to 70", {alternate69}, {alternate69 + "!"});
  add("a line of 70 leaves '!' to the next", {Repeat("ob", 34) + "oo"},
      {Repeat("ob", 34) + "2o", "!"});
  add("two full lines in a row", {Repeat("ob", 69) + "o"},
      {Repeat("ob", 35), Repeat("ob", 34) + "o!"});
  return cases;
}

}  // namespace tessivo::testing

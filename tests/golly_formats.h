#pragma once

// Independent readers of the cells in Golly's two pattern formats, for the tests to check
// what the program writes and what Golly computes. They read what Golly and the program
// write, not every file that could exist.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tessivo::testing {

// Live cells as (x, y), y growing downwards.
using CellSet = std::set<std::pair<int, int>>;

struct RleCells {
  int width = -1;  // the header's x and y
  int height = -1;
  std::string rule;                // what follows "rule = ", topology included
  CellSet cells;                   // relative to the pattern's top-left corner
  std::vector<std::string> lines;  // every line of the file
};

inline RleCells DecodeRle(const std::string& text) {
  RleCells rle;
  std::istringstream in(text);
  std::string line;
  int x = 0;
  int y = 0;
  bool done = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    rle.lines.push_back(line);
    if (line.empty() || line[0] == '#' || done) continue;
    if (line[0] == 'x') {
      std::sscanf(line.c_str(), "x = %d, y = %d", &rle.width, &rle.height);
      const std::size_t rule = line.find("rule = ");
      if (rule != std::string::npos) rle.rule = line.substr(rule + 7);
      continue;
    }
    int count = 0;
    for (const char c : line) {
      if (c >= '0' && c <= '9') {
        count = count * 10 + (c - '0');
        continue;
      }
      const int n = count == 0 ? 1 : count;
      count = 0;
      if (c == 'o') {
        for (int i = 0; i < n; ++i) rle.cells.emplace(x + i, y);
        x += n;
      } else if (c == 'b') {
        x += n;
      } else if (c == '$') {
        y += n;
        x = 0;
      } else if (c == '!') {
        done = true;
        break;
      } else {
        ADD_FAILURE() << "unexpected '" << c << "' in RLE line: " << line;
      }
    }
  }
  return rle;
}

struct MacrocellCells {
  std::string rule;
  long long generation = 0;
  CellSet cells;  // where Golly shows them
};

// Golly's macrocell tree: 8 × 8 leaves written as rows of '.' and '*' ended by '$', and nodes
// "level nw ne sw se" naming earlier lines from 1 (0 is empty); the last line is the root.
// Golly's tree has y growing upwards, so a root of level L covers, as Golly shows the cells,
// x from −2^(L−1) to 2^(L−1) − 1 and y from −2^(L−1) + 1 to 2^(L−1). (The Golly test checks
// this reading against cells put at known places.)
inline MacrocellCells DecodeMacrocell(const std::string& text) {
  struct Node {
    int level = 3;
    int children[4] = {0, 0, 0, 0};
    std::vector<std::pair<int, int>> leafCells;  // for a leaf
  };
  MacrocellCells mc;
  std::vector<Node> nodes(1);  // node 0 is the empty one
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '[') continue;
    if (line.rfind("#R", 0) == 0) {
      mc.rule = line.substr(3);
    } else if (line.rfind("#G", 0) == 0) {
      mc.generation = std::atoll(line.c_str() + 3);
    } else if (line[0] == '#') {
      continue;
    } else if (line[0] == '.' || line[0] == '*' || line[0] == '$') {
      Node leaf;
      int x = 0;
      int y = 0;
      for (const char c : line) {
        if (c == '$') {
          ++y;
          x = 0;
        } else {
          if (c == '*') leaf.leafCells.emplace_back(x, y);
          ++x;
        }
      }
      nodes.push_back(leaf);
    } else {
      Node node;
      std::istringstream fields(line);
      fields >> node.level >> node.children[0] >> node.children[1] >> node.children[2] >>
          node.children[3];
      nodes.push_back(node);
    }
  }
  if (nodes.size() == 1) return mc;
  const auto add = [&](auto& self, int index, long long left, long long top) -> void {
    if (index == 0) return;
    const Node& node = nodes[static_cast<std::size_t>(index)];
    if (node.level == 3) {
      for (const auto& [x, y] : node.leafCells)
        mc.cells.emplace(static_cast<int>(left + x), static_cast<int>(top + y));
      return;
    }
    const long long half = 1LL << (node.level - 1);
    self(self, node.children[0], left, top);
    self(self, node.children[1], left + half, top);
    self(self, node.children[2], left, top + half);
    self(self, node.children[3], left + half, top + half);
  };
  const Node& root = nodes.back();
  const long long half = 1LL << (root.level - 1);
  add(add, static_cast<int>(nodes.size() - 1), -half, -half + 1);
  return mc;
}

}  // namespace tessivo::testing

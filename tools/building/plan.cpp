/*
 * Loads one floor from its grid text and its JSON sidecar into a Floor. loadFloor reads the grid
 * first, because door and sign entries are then checked against its cells through Floor::at.
 * Failures come back as false with a message in `error`, and the floor may then be partly filled.
 * The sidecar's raw text is kept as well, so that other code can parse its own sections from it.
 */
#include "tools/building/plan.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace nw::building {

// Rows may differ in length, and anything outside them reads as a blank, so callers can probe
// neighbours without checking bounds.
char Floor::at(int col, int row) const {
  if (row < 0 || row >= depth() || col < 0) return ' ';
  const std::string& r = rows[static_cast<size_t>(row)];
  return col < static_cast<int>(r.size()) ? r[static_cast<size_t>(col)] : ' ';
}

int Floor::width() const {
  size_t w = 0;
  for (const auto& r : rows) w = std::max(w, r.size());
  return static_cast<int>(w);
}

namespace {

bool readText(const std::string& path, std::string& text, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

// The 'o' is listed by itself because none of the letter classes of plan.h includes it.
bool known(char c) {
  return isWall(c) || isWalkable(c) || isStair(c) || isHideout(c) || isFurniture(c) || c == ' ' || c == 'o';
}

/// A step named by a compass word of the plan: north is -z (up the plan), east +x.
bool stepNamed(const std::string& name, Cell& step) {
  if (name == "north")
    step = {0, -1};
  else if (name == "south")
    step = {0, 1};
  else if (name == "east")
    step = {1, 0};
  else if (name == "west")
    step = {-1, 0};
  else
    return false;
  return true;
}

/// `[{"cell": "COL,ROW", "wall": "north", "text": "STAIRS", "arrow": "east"}]`: the wall must be beside
/// the cell, the arrow is optional.
bool readSigns(const nlohmann::json& list, Floor& f, std::string& error) {
  if (!list.is_array()) {
    error = "not an array";
    return false;
  }
  for (const nlohmann::json& s : list) {
    WallSign sign;
    const std::string cell = s.value("cell", "");
    // The order matters: the cell and the step must both be parsed before they are added to find
    // the neighbour. A neighbour off the plan reads as a blank and so is not a wall.
    if (std::sscanf(cell.c_str(), "%d,%d", &sign.cell.col, &sign.cell.row) != 2 ||
        !stepNamed(s.value("wall", ""), sign.wall) ||
        !isWall(f.at(sign.cell.col + sign.wall.col, sign.cell.row + sign.wall.row))) {
      error = "\"" + cell + "\" needs a wall on its \"" + s.value("wall", "") + "\" side";
      return false;
    }
    // Without an arrow the step stays {0, 0}, which means none.
    if (s.contains("arrow") && !stepNamed(s.value("arrow", ""), sign.arrow)) {
      error = "\"" + cell + "\": the arrow points north, south, east or west";
      return false;
    }
    sign.text = s.value("text", "");
    f.signs.push_back(sign);
  }
  return true;
}

}  // namespace

bool loadFloor(const std::string& dir, int number, Floor& out, std::string& error) {
  out = Floor{};
  out.number = number;
  const std::string base = dir + "/floor" + std::to_string(number);
  std::string text;
  if (!readText(base + ".txt", text, error)) return false;
  std::istringstream lines(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(lines, line)) {
    ++lineNo;
    // The file is read in binary, so a CRLF ending leaves a carriage return that would otherwise
    // count as an unknown cell.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (size_t i = 0; i < line.size(); ++i) {
      if (!known(line[i])) {
        // Lines are counted from 1, columns from 0 as in the sidecar's keys.
        error = base + ".txt:" + std::to_string(lineNo) + ": unknown cell '" + std::string(1, line[i]) +
                "' at column " + std::to_string(i);
        return false;
      }
    }
    out.rows.push_back(line);
  }
  // Only blank rows at the end are dropped. Removing leading ones would shift the row numbers that
  // the sidecar's keys rely on.
  while (!out.rows.empty() && out.rows.back().find_first_not_of(' ') == std::string::npos)
    out.rows.pop_back();

  std::string side;
  if (!readText(base + ".json", side, error)) return false;
  out.sidecar = side;
  nlohmann::json j = nlohmann::json::parse(side, nullptr, false);
  if (!j.is_object()) {
    error = base + ".json: not a JSON object";
    return false;
  }
  // The text already parsed, but value() throws when a field has the wrong type, such as a string
  // for "height"; the catch turns that into an error message.
  try {
    out.elevation = j.value("elevation", 0.0f);
    out.originX = j.value("originX", 0);
    out.height = j.value("height", 3.0f);
    const nlohmann::json doors = j.value("doors", nlohmann::json::object());
    for (auto& [key, props] : doors.items()) {
      Cell c;
      if (std::sscanf(key.c_str(), "%d,%d", &c.col, &c.row) != 2 || !isDoor(out.at(c.col, c.row))) {
        error = base + ".json: doors: \"" + key + "\" is not the column,row of a door cell";
        return false;
      }
      DoorProps p;
      p.floorDoor = props.value("floorDoor", false);
      p.gameDoor = props.value("gameDoor", false);
      p.label = props.value("label", "");
      out.doorProps[c] = p;
    }
    if (!readSigns(j.value("signs", nlohmann::json::array()), out, error)) {
      // readSigns names only the entry, so the file and section are put in front here.
      error = base + ".json: signs: " + error;
      return false;
    }
  } catch (const nlohmann::json::exception& e) {
    error = base + ".json: " + e.what();
    return false;
  }
  return true;
}

}  // namespace nw::building

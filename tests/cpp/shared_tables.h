#pragma once

// The reference tables the C++ and Python tests share: CSV files in
// tests/data with a header line naming the columns. No field holds a comma
// or a quote, so a line splits at its commas. CMake sets
// RUVOK_TEST_DATA_DIR to that folder.

#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/cards/game.h"

namespace ruvok::test {

// One line of a table: column name to field text.
using TableRow = std::map<std::string, std::string, std::less<>>;

// The pieces of text between separators, empty ones included: "a,,b" gives "a", "", "b".
inline std::vector<std::string> split_field(const std::string& text, char separator) {
    std::vector<std::string> pieces(1);
    for (const char c : text) {
        if (c == separator) {
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    return pieces;
}

// Every row of tests/data/<name>, in file order.
inline std::vector<TableRow> read_shared_table(const std::string& name) {
    const std::string path = std::string(RUVOK_TEST_DATA_DIR) + "/" + name;
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line)) throw std::runtime_error("cannot read the table " + path);
    const std::vector<std::string> columns = split_field(line, ',');
    std::vector<TableRow> rows;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        const std::vector<std::string> fields = split_field(line, ',');
        if (fields.size() != columns.size()) throw std::runtime_error(path + ": wrong field count in \"" + line + "\"");
        TableRow& row = rows.emplace_back();
        for (std::size_t i = 0; i < columns.size(); ++i) row.emplace(columns[i], fields[i]);
    }
    return rows;
}

// A table's game column: "holdem" or "plo".
inline GameType game_named(const std::string& name) {
    if (name == "holdem") return GameType::Holdem;
    if (name == "plo") return GameType::Plo;
    throw std::runtime_error("unknown game \"" + name + "\" in a shared table");
}

}  // namespace ruvok::test

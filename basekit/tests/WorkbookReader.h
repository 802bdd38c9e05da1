/*
 * Loads an xlsx file with orcus and rebuilds the first sheet as a grid of texts from the
 * document's check listing. Row and column numbers are zero-based, and gaps come back as empty
 * strings.
 */
#pragma once
// Reads a workbook back with an independent reader, for the export tests.

#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>

#include <sstream>
#include <string>
#include <vector>

struct WorkbookSheet {
    std::string name;
    std::vector<std::vector<std::string>> rows;  // the texts of the used range
};

// The reader's check listing has one line per cell: sheet/row/column:type:"text".
inline WorkbookSheet ReadFirstSheet(const std::string& path)
{
    orcus::spreadsheet::document document({1048576, 16384});
    orcus::spreadsheet::import_factory factory(document);
    orcus::orcus_xlsx loader(&factory);
    loader.read_file(path);
    std::ostringstream listing;
    document.dump_check(listing);

    WorkbookSheet result;
    result.name = std::string(document.get_sheet_name(0));
    std::istringstream lines(listing.str());
    for (std::string line; std::getline(lines, line);) {
        // The slash is part of the prefix, so a sheet named Fee does not take the lines of Fee2.
        if (line.compare(0, result.name.size() + 1, result.name + "/") != 0)
            continue;
        std::istringstream cell(line.substr(result.name.size() + 1));
        size_t row = 0;
        size_t column = 0;
        char slash = 0;
        cell >> row >> slash >> column;
        std::string rest;
        std::getline(cell, rest);
        const size_t quote = rest.find('"');
        std::string text;
        // Copies what stands between the outer quotes, a backslash giving way to the character
        // after it; without a quote the text stays empty.
        for (size_t i = quote + 1; quote != std::string::npos && i + 1 < rest.size(); ++i)
            text += rest[i] == '\\' ? rest[++i] : rest[i];
        if (result.rows.size() <= row)
            result.rows.resize(row + 1);
        for (auto& r : result.rows)
            if (r.size() <= column)
                r.resize(column + 1);
        result.rows[row][column] = text;
    }
    // Row 0 has been through every widening, so it is the widest. With no rows, front() is not
    // reached.
    for (auto& r : result.rows)
        r.resize(result.rows.front().size());
    return result;
}

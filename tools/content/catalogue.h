#pragma once
// The image catalogue (table 144), authored as content/tables/catalogue.csv: a header line,
// then rows of kind (1 image, 2 sound effect, 3 music, 4 movie), logical name and file.
#include <string>
#include <vector>

namespace content {

struct CCatalogueRow {
    int kind = 0;
    std::string name, file;
    int line = 0;
};

// Reads and checks the table: three fields per row, a known kind, names unique; every problem
// is reported with the file and line.
bool ReadCatalogue(const std::string& path, std::vector<CCatalogueRow>& rows,
                   std::vector<std::string>& errors);

}  // namespace content

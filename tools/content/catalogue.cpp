/*
 * Loads the catalogue table and checks it row by row, gathering every problem in the caller's list
 * so that one run reports them all.
 */
#include "catalogue.h"

#include <set>

#include "util.h"

namespace content {

bool ReadCatalogue(const std::string& path, std::vector<CCatalogueRow>& rows,
                   std::vector<std::string>& errors) {
    CCsv csv;
    rows.clear();
    if (!ReadCsv(path, csv)) {
        errors.push_back(path + ": cannot be read");
        return false;
    }
    // The list may already hold errors from earlier work, so success means that this call added
    // none.
    size_t before = errors.size();
    std::set<std::string> names;
    for (size_t i = 0; i < csv.rows.size(); ++i) {
        const auto& r = csv.rows[i];
        std::string at = path + ":" + std::to_string(csv.lineOf[i]) + ": ";
        long kind;
        if (r.size() != 3) {
            errors.push_back(at + "a row holds kind, name and file (" + std::to_string(r.size()) +
                             " fields)");
            continue;
        }
        if (!ParseInt(r[0], kind) || kind < 1 || kind > 4) {
            errors.push_back(at + "kind '" + r[0] +
                             "' is not 1 (image), 2 (sound), 3 (music) or 4 (movie)");
            continue;
        }
        if (r[1].empty() || r[2].empty()) {
            errors.push_back(at + "empty name or file");
            continue;
        }
        // A repeated name is an error, yet its row is still kept; callers should use the rows only
        // when the result is true.
        if (!names.insert(r[1]).second)
            errors.push_back(at + "the name '" + r[1] + "' is given twice");
        rows.push_back({static_cast<int>(kind), r[1], r[2], csv.lineOf[i]});
    }
    return errors.size() == before;
}

}  // namespace content

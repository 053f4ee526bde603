#pragma once
// ParamTable: the reader of the game's comma-separated parameter tables.
//
// A table is Big5 text, one record per line, a header line of column titles first. Every
// line whose start parses as a non-negative number is a data line; its fields are read in
// the record's column order. A line with fewer fields than its record reads takes the
// missing ones from the start of the following line, which is still read as a record of
// its own; surplus fields are ignored. Carriage returns are dropped, the text ends at the
// end of the data or at the first NUL.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/table_shapes.h"

namespace valdane {

// Where tables come from: the program's own (the default) or a test's fixtures.
class ITableSource {
  public:
    virtual ~ITableSource() = default;
    // The table's bytes, or nothing when there is no table with that id.
    virtual std::optional<std::string_view> Open(int id) const = 0;
};

// ToInt: leading blanks, an optional sign and decimal digits; stores only when at least one
// digit was read (an empty or textual field keeps the target's default). Trailing text after
// the digits is ignored. Values beyond the int range saturate.
bool ToInt(std::string_view field, std::int32_t& target);

// A cursor over the fields of one line (and, past its end, of the following lines).
class CFieldCursor {
  public:
    static constexpr size_t kFieldBuffer = 1024;  // a field holds at most 1023 bytes

    CFieldCursor(std::string_view text, size_t pos) : m_Text(text), m_Pos(pos) {}

    // The next field: bytes up to a comma, a line feed or the end, carriage returns skipped,
    // at most 1023 bytes kept. The cursor moves past the comma or line feed; at the end of
    // the text it stays there and further fields are empty.
    std::string_view NextField();

    void Int(std::int32_t& target) { ToInt(NextField(), target); }
    void Byte(std::uint8_t& target);
    void Text(std::string& target) { target.assign(NextField()); }
    void Skip() { NextField(); }

  private:
    std::string_view m_Text;
    size_t m_Pos;
    char m_Buffer[kFieldBuffer];
};

class ParamTable {
  public:
    explicit ParamTable(std::string_view bytes);

    // Calls fn(cursor) for every data line, in table order.
    template <typename Fn>
    void ForEachRecord(Fn&& fn) const {
        size_t pos = 0;
        while (pos < m_Text.size()) {
            if (IsDataLine(pos)) {
                CFieldCursor cursor(m_Text, pos);
                fn(cursor);
            }
            size_t lf = m_Text.find('\n', pos);
            if (lf == std::string_view::npos) break;
            pos = lf + 1;
        }
    }

    std::string_view Text() const { return m_Text; }

  private:
    bool IsDataLine(size_t pos) const;

    std::string_view m_Text;
};

}  // namespace valdane

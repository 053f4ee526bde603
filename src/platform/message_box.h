#pragma once
// Message boxes with the program's Big5 texts. Without a display that can show one (the
// dummy driver, no X), the box's text goes to the error output and the answer is the
// one a cautious user would give: OK for a single button, Cancel or No otherwise.
#include <string_view>

namespace valdane {

enum class EMessageBoxButtons { Ok, OkCancel, YesNo };
enum class EMessageBoxIcon { None, Error, Warning, Question, Information };

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

int ShowMessageBox(std::string_view big5Text, std::string_view big5Caption,
                   EMessageBoxButtons buttons, EMessageBoxIcon icon);

}  // namespace valdane

// Parsing a script's lines into command records and running them.
#include "script/script_interpreter.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "campaign/game_main.h"

namespace valdane {
namespace {

// A script command's name and the record code it parses to. Two names may share a code: PUT_CG and
// PUT_CGC do, and ParseScript tells them apart by name.
struct CCommandName {
    const char* name;
    int code;
};
// CG_WAIT, CG_CLS and CG_EFFECT are known but make no record; END ends the script.
constexpr CCommandName kCommands[] = {
    {"PUT_KAO", kScriptPutKao}, {"PUT_CG", kScriptPutCg},    {"PUT_CGC", kScriptPutCg},
    {"S_CHG", kScriptMusic},    {"S_EFFECT", kScriptEffect}, {"PAD_WAIT", kScriptPadWait},
    {"CG_WAIT", kScriptCgWait}, {"JMP", kScriptJump},        {"LB", kScriptLabel},
    {"OUT_C", kScriptOut},      {"COLOR_CHG", kScriptColor}, {"CHARA_JMP", kScriptCharaJump},
    {"IF_JMP", kScriptIfJump},  {"CG_CLS", kScriptCgClear},  {"CG_EFFECT", kScriptCgEffect},
    {"END", kScriptEnd},
};

// The sizes are compared first because std::equal reads b for the full length of a. The casts
// matter for Big5 bytes, as std::toupper is undefined for negative values.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// The arguments after the name: fields between the separators, each read as a lenient
// decimal number (no digits = 0). A field can be asked for past the end: it reads 0.
class CArgs {
  public:
    explicit CArgs(std::string_view s) : m_S(s) {}
    // The next raw field.
    std::string_view Field() {
        while (m_Pos < m_S.size() && IsSep(m_S[m_Pos])) ++m_Pos;
        // A run of separators counts as one, so an empty field is not seen: "[3,,12]" reads as 3
        // and 12, just like "[3,12]".
        size_t start = m_Pos;
        while (m_Pos < m_S.size() && !IsSep(m_S[m_Pos])) ++m_Pos;
        return m_S.substr(start, m_Pos - start);
    }
    int Int() {
        std::string_view f = Field();
        long v = 0;
        size_t i = 0;
        bool neg = false;
        // A sign is taken only in front, and reading stops at the first character that is not a
        // digit: "-12x" gives -12 and a lone "-" gives 0.
        if (i < f.size() && (f[i] == '+' || f[i] == '-')) neg = f[i++] == '-';
        for (; i < f.size() && f[i] >= '0' && f[i] <= '9'; ++i) {
            v = v * 10 + (f[i] - '0');
            if (v > 1000000000L) v = 1000000000L;  // a runaway number stays in range
        }
        return static_cast<int>(neg ? -v : v);
    }
    // The IF_JMP labels: written in parentheses like a text line, up to the closing ")".
    std::string_view Labels() {
        while (m_Pos < m_S.size() && IsSep(m_S[m_Pos])) ++m_Pos;
        size_t start = m_Pos;
        // Commas inside the labels are kept, since only the parenthesis ends them. No Big5 second
        // byte is as low as ")", so the search cannot stop inside a character. Without a closing
        // one the rest of the line is taken.
        size_t close = m_S.find(')', m_Pos);
        m_Pos = close == std::string_view::npos ? m_S.size() : close + 1;
        return m_S.substr(start, m_Pos - start);
    }

  private:
    static bool IsSep(char c) {
        return c == '[' || c == ' ' || c == ',' || c == '\t' || c == '\n' || c == ']';
    }
    std::string_view m_S;
    size_t m_Pos = 0;
};

bool InFirstFive(int id, const std::array<int, 10>& members) {
    return std::find(members.begin(), members.begin() + 5, id) != members.begin() + 5;
}

std::string Numbered(const char* pattern, int n) {
    char buf[40];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

}  // namespace

std::string ScriptEntryName(int family, int number) {
    static const char* const kFolders[] = {"OP", "BATTLE", "ST", "END", "HITSU", "STK", "ENGUN"};
    if (family < 1 || family > 7 || number < 0 || number > 999) return {};
    char buf[24];
    std::snprintf(buf, sizeof buf, "%s\\%03d", kFolders[family - 1], number);
    return buf;
}

// An argument that is not listed gives 0, which Run turns into an empty name, so the music stops.
int ScriptMusicTrack(int argument) {
    switch (argument) {
        case 13:
            return 4;
        case 17:
            return 25;
        case 18:
            return 9;
        case 19:
            return 11;
        case 20:
            return 12;
        case 21:
            return 13;
        case 22:
            return 26;
        case 29:
            return 8;
        default:
            return 0;
    }
}

std::string PrepareScriptText(std::string_view line) {
    std::string out;
    for (size_t i = 0; i < line.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        // A second byte can itself look like a first byte, so both are stepped over together;
        // otherwise the next plain "(" or "#" could be taken for half of a character.
        if (c >= 0x81 && c <= 0xFE && i + 1 < line.size()) {  // a Big5 pair is kept whole
            out += line.substr(i, 2);
            ++i;
        } else if (c == '#' && i + 1 < line.size() && line[i + 1] == 'n') {
            out += " \n";
            ++i;
        } else if (c == '(' || c == ')') {
            out += ' ';
        } else {
            out += static_cast<char>(c);
        }
    }
    // In a text line this is the space made from the opening parenthesis: "(Hi#nYou)" becomes "Hi
    // ", a line break and "You ".
    if (!out.empty()) out.erase(0, 1);
    return out;
}

std::vector<CScriptRecord> ParseScript(const std::vector<std::string>& lines, int family,
                                       const std::array<int, 10>& playerMembers) {
    std::vector<CScriptRecord> records;
    for (const std::string& raw : lines) {
        if (records.size() >= static_cast<size_t>(kMaxScriptRecords)) break;
        std::string line = raw.substr(0, raw.find_first_of("\r\n"));
        // Blanks are removed everywhere, from the spoken text too. Both lie below the range of
        // Big5 second bytes, so no character is broken.
        std::erase_if(line, [](char c) { return c == ' ' || c == '\t'; });
        if (line.starts_with("/*")) continue;
        CScriptRecord r;
        if (line.starts_with("(")) {
            r.type = kScriptText;
            r.text = PrepareScriptText(line);
            records.push_back(std::move(r));
            continue;
        }
        if (!line.starts_with("#")) continue;
        // In "#PUT_KAO[0,12]" the bracket is at 8, so the name is "PUT_KAO" and the arguments are
        // "[0,12]". Without a bracket the rest of the line is the name and each argument reads 0.
        size_t nameEnd = line.find('[', 1);
        std::string_view name = std::string_view(line).substr(
            1, nameEnd == std::string::npos ? std::string::npos : nameEnd - 1);
        CArgs args(nameEnd == std::string::npos ? std::string_view()
                                                : std::string_view(line).substr(nameEnd));
        int code = -1;
        for (const CCommandName& c : kCommands)
            if (SameName(name, c.name)) code = c.code;
        // Nothing after END is parsed and END makes no record: the run ends by passing the last
        // record.
        if (code == kScriptEnd) break;
        r.type = code;
        switch (code) {
            case kScriptPutKao:
                r.faceSide = args.Int();
                r.faceId = args.Int();
                // The written side is still read first, to get to the face number, and then
                // replaced.
                if (family == 2) r.faceSide = InFirstFive(r.faceId, playerMembers) ? 0 : 1;
                break;
            case kScriptPutCg:
                r.cgId = args.Int();
                if (SameName(name, "PUT_CGC")) {
                    r.cgMode = 2, r.cgX = 0, r.cgY = 0;
                } else {
                    r.cgMode = args.Int();
                    r.cgX = args.Int();
                    r.cgY = args.Int();
                }
                break;
            case kScriptMusic:
                r.music = ScriptMusicTrack(args.Int());
                break;
            case kScriptEffect:
                // An argument of 45 plays effect 5. Anything below 40 comes out negative, and Run
                // then skips the record.
                r.effect = args.Int() - 40;
                break;
            case kScriptPadWait:
                break;
            case kScriptJump:
            case kScriptLabel:
                r.label = args.Int();
                break;
            case kScriptIfJump: {
                // "#IF_JMP[2,(Yes#nNo),10,11,20]" gives two answers, "Yes" and "No", with targets
                // 10 and 20. Each read moves the position on, so the reads must stay in this
                // order, the dropped 11 included.
                r.values[0] = args.Int();  // the number of choices, 2 in every script
                r.text = PrepareScriptText(args.Labels());
                r.label = args.Int();
                args.Int();  // the second target as written is not the one used
                r.label2 = args.Int();
                break;
            }
            case kScriptCharaJump: {
                // "[2,0,30,5,9]" jumps to label 30 when members 5 and 9 are both present. The
                // second number is dropped, and unused places keep -1, which HasMembers ignores.
                int n = args.Int();
                args.Int();
                r.label = args.Int();
                for (int i = 0; i < n && i < 8; ++i) r.values[static_cast<size_t>(i)] = args.Int();
                break;
            }
            case kScriptColor: {
                // Separate declarators are read left to right, which function arguments would not
                // guarantee. Only full black and full white get their own level; a mix such as
                // 255, 255, 0 becomes 128.
                int red = args.Int(), green = args.Int(), blue = args.Int();
                if (red <= 0 && green <= 0 && blue <= 0)
                    r.colorLevel = 0;
                else if (red >= 255 && green >= 255 && blue >= 255)
                    r.colorLevel = 255;
                else
                    r.colorLevel = 128;
                r.colorFade = args.Int();
                break;
            }
            case kScriptOut: {
                // The values go to places 4 to 7, where Run picks them up: "[4,10,3,25,31]" stores
                // 10, 3, 25 and 31. With a count outside 1 to 4 the record is still made and sets
                // the outputs to -1.
                int n = args.Int();
                if (n >= 1 && n <= 4)
                    for (int i = 0; i < n; ++i) r.values[static_cast<size_t>(4 + i)] = args.Int();
                break;
            }
            default:
                continue;  // CG_WAIT, CG_CLS, CG_EFFECT and unknown names
        }
        records.push_back(std::move(r));
    }
    return records;
}

CScriptLoad LoadScript(int family, int number, const ScriptLineSource& source,
                       const std::array<int, 10>& playerMembers) {
    CScriptLoad load;
    load.entryName = ScriptEntryName(family, number);
    std::optional<std::vector<std::string>> lines;
    // An invalid name never reaches the source, and an empty std::function is not called, as that
    // would throw.
    if (!load.entryName.empty() && source) lines = source(load.entryName);
    if (lines && !lines->empty()) {
        load.records = ParseScript(*lines, family, playerMembers);
        load.ok = true;
        return load;
    }
    load.errorCaption = "Error Loading";
    load.errorText = load.entryName.empty() ? Numbered("%03d", number) : load.entryName;
    return load;
}

std::array<int, 10> PlayerMembers(CGameMain& game) {
    std::array<int, 10> members{999, 999, 999, 999, 999, 999, 999, 999, 999, 999};
    if (const CArmy* a = game.PlayerArmy())
        for (size_t i = 0; i < members.size(); ++i) members[i] = a->m_Members[i];
    return members;
}

bool FamilyResetsStoryBattle(int family) { return family >= 3 && family <= 5; }

void ResetStoryBattleRequest(CGameMain& game) {
    game.m_ScriptVars[0] = -1;
    game.m_ScriptVars[1] = 255;
    game.m_ScriptVars[2] = 255;
    game.m_ReturnScene = nullptr;
}

CScriptLoad LoadScript(int family, int number, const ScriptLineSource& source, CGameMain& game) {
    CScriptLoad load = LoadScript(family, number, source, PlayerMembers(game));
    // A script that failed to load leaves a pending request as it was.
    if (load.ok && FamilyResetsStoryBattle(family)) ResetStoryBattleRequest(game);
    return load;
}

// The stage is kept by reference and must outlive the interpreter. A face's slot is its index in
// m_FaceIds, so the stage must load its faces in that order; speakers past the limit are shown
// with slot -1.
CScriptInterpreter::CScriptInterpreter(std::vector<CScriptRecord> records, IScriptStage& stage)
    : m_Records(std::move(records)), m_Stage(stage) {
    if (m_Records.size() > static_cast<size_t>(kMaxScriptRecords))
        m_Records.resize(static_cast<size_t>(kMaxScriptRecords));
    for (const CScriptRecord& r : m_Records)
        if (r.type == kScriptPutKao && r.faceId >= 0 &&
            std::find(m_FaceIds.begin(), m_FaceIds.end(), r.faceId) == m_FaceIds.end() &&
            m_FaceIds.size() < static_cast<size_t>(kMaxScriptFaces))
            m_FaceIds.push_back(r.faceId);
}

// Records, face list and player members survive a restart. The members must be set before this
// call, because a CHARA_JMP may test them ahead of the first wait.
void CScriptInterpreter::Start() {
    m_CurrentFaceSlot = m_CurrentCg = -1;
    m_CurrentText.clear();
    m_CgMode = m_CgX = m_CgY = m_CurrentFaceSide = m_WaitState = m_CurrentColorLevel = -1;
    m_OutValues = {-1, -1, -1, -1};
    m_CgAnimated = false;
    m_Pc = 0;
    Run();
}

void CScriptInterpreter::JumpTo(int label) {
    int n = static_cast<int>(m_Records.size());
    // The search goes forward only and the first match wins: from record 3, a label 10 at records
    // 1 and 7 is found at 7. A label that is only behind, or nowhere, ends the script.
    for (int i = m_Pc + 1; i < n; ++i)
        if (m_Records[static_cast<size_t>(i)].type == kScriptLabel &&
            m_Records[static_cast<size_t>(i)].label == label) {
            m_Pc = i;
            return;
        }
    m_Pc = n;
}

bool CScriptInterpreter::HasMembers(const CScriptRecord& r, const std::array<int, 10>& members) {
    // Each number given must be among the members. When all four are -1 nothing fails, and the
    // jump is taken.
    for (size_t i = 0; i < 4; ++i)
        if (r.values[i] != -1 &&
            std::find(members.begin(), members.end(), r.values[i]) == members.end())
            return false;
    return true;
}

void CScriptInterpreter::Run() {
    int n = static_cast<int>(m_Records.size());
    while (m_Pc >= 0 && m_Pc < n) {
        const CScriptRecord& r = m_Records[static_cast<size_t>(m_Pc)];
        switch (r.type) {
            case kScriptPutKao: {
                auto it = std::find(m_FaceIds.begin(), m_FaceIds.end(), r.faceId);
                m_CurrentFaceSlot = r.faceId < 0 || it == m_FaceIds.end()
                                        ? -1
                                        : static_cast<int>(it - m_FaceIds.begin());
                m_CurrentFaceSide = r.faceSide;
                m_Stage.ShowFace(m_CurrentFaceSlot, m_CurrentFaceSide);
                break;
            }
            case kScriptPutCg:
                if (r.cgId < 0) break;
                if (r.cgId != m_CurrentCg) {
                    m_CurrentCg = r.cgId;
                    m_Stage.LoadPicture(Numbered("script_cg%03d", r.cgId));
                }
                // Stored before the stage is told, since the scene reads the mode back from here
                // while drawing.
                m_CgMode = r.cgMode, m_CgX = r.cgX, m_CgY = r.cgY;
                m_CgAnimated = r.cgMode == 0 || r.cgMode == 1;
                m_Stage.ShowPicture(m_CgMode, m_CgX, m_CgY);
                break;
            case kScriptMusic:
                if (r.music < 0) break;
                m_Stage.PlayMusic(r.music != 0 ? Numbered("script_sound%d", r.music) : "");
                break;
            case kScriptEffect:
                if (r.effect < 0) break;
                m_Stage.PlayEffect(Numbered("script_effect%d", r.effect));
                break;
            case kScriptPadWait:
                // pc stays on this record. Click steps over it; calling Run again without that
                // would stop here at once.
                m_WaitState = kScriptWaitClick;
                return;
            case kScriptCgWait:
                m_WaitState = 6;
                break;
            case kScriptJump:
                JumpTo(r.label);
                break;
            case kScriptOut:
                for (size_t i = 0; i < 4; ++i) m_OutValues[i] = r.values[4 + i];
                break;
            case kScriptColor:
                // The old level must go out before it is overwritten, as the stage picks the fade
                // from both.
                m_Stage.ChangeColor(m_CurrentColorLevel, r.colorLevel, r.colorFade != 0);
                m_CurrentColorLevel = r.colorLevel;
                break;
            case kScriptCharaJump:
                if (HasMembers(r, m_Members)) JumpTo(r.label);
                break;
            case kScriptIfJump: {
                m_CurrentText = r.text;
                // Set before asking, because AskChoice runs a message loop whose handlers look at
                // this state to ignore clicks and to draw the answers.
                m_WaitState = kScriptWaitChoice;
                int c = m_Stage.AskChoice(r.text);
                m_WaitState = -1;
                // No answer looks for label -1, which ends the script unless a later label is
                // written as -1.
                JumpTo(c == 1 ? r.label : c == 2 ? r.label2 : -1);
                break;
            }
            case kScriptText:
                m_CurrentText = r.text;
                m_Stage.ShowText(m_CurrentText);
                break;
            case kScriptEnd:
                m_Pc = n;
                return;
            default:
                break;  // labels and the picture commands with no effect
        }
        // A jump leaves pc on the label found (or at the end); execution goes on after it.
        if (m_Pc < n) ++m_Pc;
    }
}

bool CScriptInterpreter::Click() {
    if (m_WaitState == kScriptWaitChoice) return Ended();
    // After Escape this goes one past the size of the list, which Ended allows for by comparing
    // with >=.
    ++m_Pc;
    if (!Ended()) Run();
    return Ended();
}

// Records not yet reached are dropped, so only an OUT_C that has already run counts.
bool CScriptInterpreter::Escape() {
    m_Pc = static_cast<int>(m_Records.size());
    m_WaitState = -1;
    return true;
}

bool CScriptInterpreter::ApplyStoryBattle(int (&scriptVars)[3]) const {
    // Outputs 10, 3, 25 and 31 set the variables to 3, 25 and 31. Without the leading 10 they stay
    // untouched. Whether the script has ended is not checked here.
    if (m_OutValues[0] != 10) return false;
    scriptVars[0] = m_OutValues[1];
    scriptVars[1] = m_OutValues[2];
    scriptVars[2] = m_OutValues[3];
    return true;
}

bool CScriptInterpreter::ApplyStoryBattle(CGameMain& game) const {
    return ApplyStoryBattle(game.m_ScriptVars);
}

}  // namespace valdane

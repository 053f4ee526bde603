#pragma once
// The event scripts' interpreter without a screen: a script's lines are parsed into command
// records, and the records run until one waits for the player. Everything the player sees or
// hears goes through IScriptStage, which the script scene implements (and tests record).
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace valdane {

class CGameMain;

// The command codes of the records (CG_WAIT, CG_CLS and CG_EFFECT are known names, but the
// loader makes no record for them).
enum EScriptCode : int {
    kScriptPutKao = 1,
    kScriptPutCg = 2,
    kScriptMusic = 3,
    kScriptEffect = 4,
    kScriptPadWait = 5,
    kScriptCgWait = 6,
    kScriptJump = 7,
    kScriptLabel = 8,
    kScriptOut = 9,
    kScriptColor = 10,
    kScriptCharaJump = 11,
    kScriptIfJump = 12,
    kScriptCgClear = 13,
    kScriptCgEffect = 14,
    kScriptText = 15,
    kScriptEnd = 16,
};

inline constexpr int kMaxScriptRecords = 512;
inline constexpr int kMaxScriptFaces = 20;
// What waitState holds while the script waits for a click or for a choice.
inline constexpr int kScriptWaitClick = 5;
inline constexpr int kScriptWaitChoice = 12;

// One command or text line; every number starts as -1 and the text empty.
struct CScriptRecord {
    int type = -1;
    int faceId = -1;
    int cgId = -1;
    int faceSide = -1;
    int music = -1;
    int effect = -1;
    int label = -1;
    int label2 = -1;
    int colorLevel = -1;
    int colorFade = -1;
    std::array<int, 8> values{-1, -1, -1, -1, -1, -1, -1, -1};
    std::string text;
    int cgMode = -1;
    int cgX = -1;
    int cgY = -1;
};

// The pack entry of a script, e.g. family 3 number 12 -> "ST\012"; empty for a family outside
// 1..7 or a number outside 0..999.
std::string ScriptEntryName(int family, int number);
// The music track a script's S_CHG argument plays (0 = none).
int ScriptMusicTrack(int argument);
// A text line or choice labels as shown: "#n" is a line break after a space, parentheses
// become spaces, and the first character is dropped.
std::string PrepareScriptText(std::string_view line);

// The records of a script's lines. In a battle script (family 2) a face of one of the
// player's first five warriors (playerMembers) is drawn on side 0, every other face on side 1.
// Parsing stops at END or at kMaxScriptRecords records.
std::vector<CScriptRecord> ParseScript(const std::vector<std::string>& lines, int family,
                                       const std::array<int, 10>& playerMembers);

// A loaded script, or the message box the scene shows when it cannot be loaded.
struct CScriptLoad {
    bool ok = false;
    std::string entryName;
    std::string errorCaption;  // "Error Loading" when not ok
    std::string errorText;     // the entry name when not ok
    std::vector<CScriptRecord> records;
};
// Reads a script entry's lines; nullopt when the entry is missing or its pack cannot be read.
using ScriptLineSource =
    std::function<std::optional<std::vector<std::string>>(std::string_view entryName)>;
// Loads a script by family and number. A missing script, or one that reads as no lines (a
// damaged record stops reading of the whole script), fails with the "Error Loading" box.
CScriptLoad LoadScript(int family, int number, const ScriptLineSource& source,
                       const std::array<int, 10>& playerMembers);

// The player's faction members (999 = empty) as the parser and CHARA_JMP see them; all 999
// when the player has no faction.
std::array<int, 10> PlayerMembers(CGameMain& game);
// Families 3, 4 and 5 cancel any pending story battle when their script is loaded.
void ResetStoryBattleRequest(CGameMain& game);
bool FamilyResetsStoryBattle(int family);
// Loads a script for the campaign: the player's members place battle faces, and a loaded
// script of families 3..5 cancels the pending story battle.
CScriptLoad LoadScript(int family, int number, const ScriptLineSource& source, CGameMain& game);

// What the interpreter asks of the screen and the speakers.
class IScriptStage {
  public:
    virtual ~IScriptStage() = default;
    // The speaker's face: its slot among the script's faces (-1 = none) and the side.
    virtual void ShowFace(int faceSlot, int side) = 0;
    // A new picture by catalogue name ("script_cgNNN"); called only when the number changes.
    virtual void LoadPicture(const std::string& catalogueName) = 0;
    // The current picture's display mode and position (animated for modes 0 and 1).
    virtual void ShowPicture(int mode, int x, int y) = 0;
    // Stops the current music; a non-empty name ("script_soundN") is then played looped.
    virtual void PlayMusic(const std::string& catalogueName) = 0;
    // Stops the current effect; then plays "script_effectN" once.
    virtual void PlayEffect(const std::string& catalogueName) = 0;
    // The screen's colour goes from one level to another (0 black, 128 the scene, 255 white),
    // faded when fade is set.
    virtual void ChangeColor(int fromLevel, int toLevel, bool fade) = 0;
    // The text shown by the next drawing.
    virtual void ShowText(const std::string& text) = 0;
    // The two-way question: waits for the player and returns 1 or 2, 0 when the program closes.
    virtual int AskChoice(const std::string& labels) = 0;
};

// A script's run: records, the program counter and what the screen holds.
class CScriptInterpreter {
  public:
    CScriptInterpreter(std::vector<CScriptRecord> records, IScriptStage& stage);

    // The distinct speakers in order of first appearance (at most 20), for loading faces.
    const std::vector<int>& FaceIds() const { return m_FaceIds; }
    // Resets the run and executes to the first wait.
    void Start();
    // Executes from pc until a record waits or the script ends.
    void Run();
    // The player clicked: moves past the waiting record and runs on. Returns true when the
    // script has ended. A click during a choice does nothing.
    bool Click();
    // Escape: the script ends at once (its OUT_C values still apply).
    bool Escape();
    bool Ended() const { return m_Pc >= static_cast<int>(m_Records.size()); }
    // When the ended script's OUT_C asked for a story battle (first number 10), sets
    // m_ScriptVars to the country and the two warriors. Returns whether it did.
    bool ApplyStoryBattle(int (&scriptVars)[3]) const;
    bool ApplyStoryBattle(CGameMain& game) const;
    // Whether the CHARA_JMP test holds for the given members.
    static bool HasMembers(const CScriptRecord& r, const std::array<int, 10>& members);
    void SetPlayerMembers(const std::array<int, 10>& members) { m_Members = members; }

    int Pc() const { return m_Pc; }
    int WaitState() const { return m_WaitState; }
    int CurrentCg() const { return m_CurrentCg; }
    int CurrentFaceSlot() const { return m_CurrentFaceSlot; }
    int CurrentFaceSide() const { return m_CurrentFaceSide; }
    int CurrentColorLevel() const { return m_CurrentColorLevel; }
    int CgMode() const { return m_CgMode; }
    bool CgAnimated() const { return m_CgAnimated; }
    // The picture has come to the end of its scroll (or has nothing to scroll): it is no
    // longer redrawn on every tick.
    void StopCgAnimation() { m_CgAnimated = false; }
    const std::string& CurrentText() const { return m_CurrentText; }
    const std::array<int, 4>& OutValues() const { return m_OutValues; }
    const std::vector<CScriptRecord>& Records() const { return m_Records; }

  private:
    void JumpTo(int label);

    std::vector<CScriptRecord> m_Records;
    IScriptStage& m_Stage;
    std::vector<int> m_FaceIds;
    std::array<int, 10> m_Members{999, 999, 999, 999, 999, 999, 999, 999, 999, 999};
    int m_Pc = 0;
    int m_WaitState = -1;
    int m_CurrentCg = -1;
    int m_CurrentFaceSlot = -1;
    int m_CurrentFaceSide = -1;
    int m_CurrentColorLevel = 128;
    int m_CgMode = -1;
    int m_CgX = -1;
    int m_CgY = -1;
    bool m_CgAnimated = false;
    std::string m_CurrentText;
    std::array<int, 4> m_OutValues{-1, -1, -1, -1};
};

}  // namespace valdane

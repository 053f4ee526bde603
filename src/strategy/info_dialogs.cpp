/*
 * Draws the read-only information dialogs for a faction, a country, a warrior, a soldier type and
 * a technique. Each Create loads the background, adds the buttons and loads any pictures, and
 * DrawContent then looks the records up again by id and writes their current values. Dialogs open
 * one another modally: country to faction, faction to warrior, warrior to soldier type or
 * technique. A result of 0 from an inner dialog means the window is closing, and each outer dialog
 * passes it on by ending with 0 too. The id 999 marks an empty place in the member, ally and
 * technique lists.
 */
#include "strategy/info_dialogs.h"

#include <algorithm>

#include "campaign/game_main.h"
#include "core/big5_literal.h"
#include "core/format.h"
#include "data/resource_names.h"
#include "present/image_catalog.h"
#include "present/main_wnd.h"

namespace valdane {

namespace {

constexpr unsigned kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
constexpr unsigned kLine = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
// Drawn into the same rectangle as a kLine label, this puts the value at the right end of the
// label's line.
constexpr unsigned kRightLine = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
constexpr int kLineHeight = 16;

// A line of a text area: line n of lines kLineHeight pixels high from the area's top.
CRect LineOf(CRect area, int n, int height = kLineHeight) {
    // Lines are not held to the area's bottom, so the caller must leave room for as many as it
    // draws.
    return {area.left, area.top + n * height, area.right, area.top + (n + 1) * height};
}

// A face picture cut to its frame.
void FaceInto(CSurface& back, const CSurface* face, CRect screenRect) {
    if (!face) return;
    // The picture is cut at the right and bottom, not scaled, and a smaller one leaves the rest of
    // the frame as it was. The target is already in screen coordinates.
    FastCopy(back, screenRect.left, screenRect.top, *face,
             {0, 0, std::min(face->Width(), screenRect.Width()),
              std::min(face->Height(), screenRect.Height())},
             false);
}

// Ten ability marks from the "ability_mark" picture (a lit and an empty mark side by side):
// lit for each of 1..10 up to value.
void AbilityMarks(CSurface& back, const CSurface* marks, int x, int y, int value) {
    if (!marks) return;
    int w = marks->Width() / 2, h = marks->Height();
    // A value of 3 lights marks 0 to 2 and leaves 3 to 9 empty; 10 or more lights all ten, and 0
    // or less none. The copy is keyed, so callers set the colour key on the picture first.
    for (int i = 0; i < 10; ++i)
        FastCopy(back, x + i * w, y, *marks, CRect::FromSize(i < value ? 0 : w, 0, w, h), true);
}

bool WazaSlotEmpty(int id) { return id <= 0 || id == 999; }

std::string NameOfArmy(CGameMain* game, int id) {
    // An unknown id or a missing campaign gives an empty name, so the result can be drawn without
    // a check.
    const CArmy* a = game ? game->GetArmy(id) : nullptr;
    return a ? a->m_Name : std::string();
}

}  // namespace

std::string AttributeName(int attribute) {
    // The order is part of the data: the index is a technique's m_Attribute and also the position
    // in a soldier type's m_Resist. Moving an entry would mislabel both dialogs that use it.
    static constexpr std::string_view kNames[] = {"劍"_b5, "氣"_b5, "火"_b5, "水"_b5,
                                                  "冰"_b5, "風"_b5, "雷"_b5, "土"_b5,
                                                  "天"_b5, "邪"_b5, "聖"_b5, "無"_b5};
    return attribute >= 0 && attribute < 12 ? std::string(kNames[attribute]) : std::string();
}

// ---- a faction

CArmyInfoDlg::CArmyInfoDlg(CScene* owner, int faction, CMainWnd* wnd)
    : CStrategyDlg(owner, wnd), m_Faction(faction) {
    // The first three allies among the competing factions, in id order.
    const CArmy* army = Army();
    int n = 0;
    // The list is built once, here, so a relation that changes while the dialog is open does not
    // show. The limit on n keeps the writes within the three places of m_Allies. Army() already
    // needs m_Game at this point, so the base constructor must have set it.
    for (int id = 0; army && id < CArmy::kCompeting && n < 3; ++id)
        if (army->m_Relation[id] == 1 && m_Game->GetArmy(id)) m_Allies[n++] = id;
}

CArmy* CArmyInfoDlg::Army() const { return m_Game ? m_Game->GetArmy(m_Faction) : nullptr; }

CRect CArmyInfoDlg::MemberRect(int slot) {
    // Slots below kFrontSlots form the upper row at y 214, later ones the row at 346. Slot 0
    // covers 26 to 106 across and 214 to 310 down, and the next column starts 84 pixels further
    // right.
    int column = slot % CArmy::kFrontSlots, line = slot / CArmy::kFrontSlots;
    return CRect::FromSize(26 + 84 * column, line ? 346 : 214, 80, 96);
}

bool CArmyInfoDlg::Create() {
    if (!Begin(res::kArmyInfoDlg)) return false;
    AddButton("cancel", {500, 16, 569, 34}, 2);
    const CArmy* army = Army();
    m_RulerFace = army ? FacePicture(m_Game, army->m_Ruler) : nullptr;
    for (int slot = 0; slot < CArmy::kSlots; ++slot) {
        // Empty slots get a button as well. The id carries the slot, and OnButton gets it back by
        // subtracting kMemberButton.
        AddButton("warrior", MemberRect(slot), kMemberButton + slot);
        m_Faces[slot] = army ? FacePicture(m_Game, army->m_Members[slot]) : nullptr;
    }
    return true;
}

void CArmyInfoDlg::DrawContent(CSurface& back) {
    Tagged(back, "<DEC680>勢力情報"_b5, {20, 12, 480, 38}, kCentred);
    CArmy* army = Army();
    // Without the faction only the title is drawn. Past this check m_Game is known to be set,
    // because Army() returns null without it.
    if (!army) return;
    CGameMain& g = *m_Game;
    FaceInto(back, m_RulerFace.get(), OnScreen({24, 48, 100, 140}));
    const CWarrior* ruler = g.GetWarrior(army->m_Ruler);
    // Shrinking leaves 118 to 292 across and 52 to 88 down, exactly two lines of 18 pixels. The
    // other areas are sized the same way, so a change of line height or margin has to be checked
    // against the line count.
    CRect names = Shrink({110, 48, 300, 92}, 8, 4);
    Tagged(back, "<CFFEEF>" + army->m_Name, LineOf(names, 0, 18), kLine);
    if (ruler) Tagged(back, "<CFFEEF>" + ruler->m_Name, LineOf(names, 1, 18), kLine);

    // The state.
    CRect state = Shrink({110, 98, 300, 184}, 8, 2);
    int members = 0;
    // Places holding 999 are empty and do not count as warriors.
    for (int id : army->m_Members)
        if (id != 999) ++members;
    Tagged(back, "<DEC680>狀態"_b5, LineOf(state, 0, 16), kLine);
    const std::pair<std::string_view, int> rows[] = {
        {"<CFFEB0>士兵數"_b5, g.m_ArmyList.TotalSoldiers(army, g.m_WarriorList)},
        {"<CFFEB0>總國力"_b5, g.m_CountryList.TotalPower(army)},
        {"<CFFEB0>武將數"_b5, members},
        {"<CFFEB0>總國數"_b5, g.m_CountryList.CountOwned(army)},
    };
    for (int i = 0; i < 4; ++i) {
        CRect line = LineOf(state, i + 1, 16);
        line.left += 12;
        Tagged(back, rows[i].first, line, kLine);
        Tagged(back, Format("<DEC680>%d", rows[i].second), line, kRightLine);
    }

    // The goods, two to a line.
    CRect goods = Shrink({312, 48, 580, 112}, 8, 2);
    Tagged(back, "<DEC680>所有資產"_b5, LineOf(goods, 0, 20), kLine);
    for (int good = 0; good < 4; ++good) {
        CRect line = LineOf(goods, 1 + good / 2, 20);
        // The inner area is 320 to 572, so half is 126: even goods get the cell 332 to 438 and odd
        // ones 458 to 564. The 8 pixels taken off the right keep a value clear of the next label.
        int half = (line.right - line.left) / 2;
        CRect cell{line.left + 12 + (good % 2) * half, line.top,
                   line.left + (good % 2 + 1) * half - 8, line.bottom};
        Tagged(back, "<CFFEB0>" + GoodName(good), cell, kLine);
        Tagged(back, Format("<DEC680>%d", army->m_Stock[good]), cell, kRightLine);
    }

    // The allies.
    CRect relation = Shrink({312, 118, 580, 184}, 8, 1);
    Tagged(back, "<DEC680>勢力關係"_b5, LineOf(relation, 0, 16), kLine);
    for (int i = 0; i < 3; ++i) {
        // Fewer than three allies leave the later entries at 999, and their lines stay blank.
        if (m_Allies[i] == 999) continue;
        CRect line = LineOf(relation, i + 1, 16);
        line.left += 12;
        Tagged(back, "<DEC680>" + NameOfArmy(m_Game, m_Allies[i]), line, kLine);
    }

    // The profile.
    CRect profile = Shrink({456, 196, 580, 446}, 6, 4);
    Tagged(back, "<DEC680>簡介"_b5, LineOf(profile, 0, 18), kLine);
    Outlined(back, army->m_Profile, {profile.left, profile.top + 20, profile.right, profile.bottom},
             DT_LEFT | DT_WORDBREAK);

    // The members: faces on their buttons, troops below.
    Tagged(back, "<DEC680>武將配置"_b5, Shrink({24, 196, 444, 212}, 8, 0), kLine);
    Tagged(back, "<DEC680>先發"_b5, {24, 196, 444, 212}, kCentred);
    Tagged(back, "<DEC680>待機"_b5, {24, 328, 444, 344}, kCentred);
    for (int slot = 0; slot < CArmy::kSlots; ++slot) {
        CRect r = MemberRect(slot);
        // The face sits two pixels inside its button's rectangle; the shared Draw paints the
        // buttons after this.
        FaceInto(back, m_Faces[slot].get(), OnScreen(Shrink(r, 2, 2)));
        // The troop count is read at drawing time, while the faces were loaded in Create. An empty
        // slot yields no warrior and so no number.
        const CWarrior* w = g.GetWarrior(army->m_Members[slot]);
        if (w)
            Tagged(back, Format("<DEC680>%d", w->m_Soldiers),
                   {r.left, r.bottom, r.right, r.bottom + 15}, kCentred);
    }
}

void CArmyInfoDlg::OnButton(int id) {
    if (id == 2) {
        EndDialog(2);
        return;
    }
    const CArmy* army = Army();
    // An id below kMemberButton gives a negative slot, which the check below rejects along with
    // slots past the end and places without a warrior.
    int slot = id - kMemberButton;
    if (!army || slot < 0 || slot >= CArmy::kSlots || !m_Game->GetWarrior(army->m_Members[slot]))
        return;
    // The dialog lives on the stack, and DoModal returns only once it has ended, so nothing has to
    // be freed.
    CWarriorInfoDlg dlg(this, m_Faction, army->m_Members[slot], m_MainWnd);
    m_LastResult = dlg.DoModal();
    // The window closing while the warrior dialog was open closes this one too.
    if (m_LastResult == 0) EndDialog(0);
}

// ---- a country

CCountryInfoDlg::CCountryInfoDlg(CScene* owner, int faction, int country, CMainWnd* wnd)
    : CStrategyDlg(owner, wnd), m_Faction(faction), m_Country(country) {}

bool CCountryInfoDlg::Create() {
    if (!Begin(res::kCountryInfoDlg)) return false;
    AddButton("info", {236, 268, 305, 286}, kInfo);
    AddButton("cancel", {335, 268, 404, 286}, 2);
    const CCountry* c = m_Game ? m_Game->GetCountry(m_Country) : nullptr;
    // The castle picture follows the country's m_Castle number. With no country there is no
    // picture, and DrawContent then leaves the background bare.
    m_Castle = c ? LoadSurface(res::NameOf(res::kCastlePicture, c->m_Castle)) : nullptr;
    return true;
}

void CCountryInfoDlg::DrawContent(CSurface& back) {
    CCountry* c = m_Game ? m_Game->GetCountry(m_Country) : nullptr;
    if (!c) return;
    // The owner comes from the faction given to the constructor, not from the country. Null means
    // rebels hold it: power, popular will and production then show 0, the barrier 1, and the main
    // product stays empty, whatever the country's record holds.
    CArmy* owner = m_Game->GetArmy(m_Faction);
    Tagged(back, std::string("<DEC680>國家情報 "_b5) + c->m_Name, {16, 12, 404, 36}, kCentred);
    if (m_Castle) {
        // Centred in the picture frame and cut to it.
        CRect frame = OnScreen({16, 46, 216, 196});
        // In the 200 pixel wide frame, a picture 160 wide is drawn whole with 20 pixels free at
        // each side. One 240 wide is cut to 200, starting 20 pixels into the source, so its middle
        // shows. The height works the same way.
        int w = std::min(m_Castle->Width(), frame.Width()),
            h = std::min(m_Castle->Height(), frame.Height());
        FastCopy(back, frame.left + (frame.Width() - w) / 2, frame.top + (frame.Height() - h) / 2,
                 *m_Castle,
                 CRect::FromSize((m_Castle->Width() - w) / 2, (m_Castle->Height() - h) / 2, w, h),
                 true);
    }
    // Shrinking leaves a height of 138, which is exactly the six lines of 23 pixels used below.
    CRect info = Shrink({226, 46, 404, 196}, 10, 6);
    auto pair = [&](int line, std::string_view label, const std::string& value) {
        CRect r = LineOf(info, line, 23);
        Tagged(back, label, r, kLine);
        // Values start 64 pixels right of their labels, so they line up in a column whatever the
        // label's length.
        Tagged(back, value, {r.left + 64, r.top, r.right, r.bottom}, kLine);
    };
    pair(0, "<CFFEB0>支配勢力"_b5,
         owner ? "<DEC680>" + owner->m_Name : std::string("<DEC680>叛亂軍"_b5));
    pair(1, "<CFFEB0>地形"_b5, "<DEC680>" + c->TerrainName());
    pair(2, "<CFFEB0>國力"_b5, owner ? Format("<DEC680>%d", c->m_Power) : std::string("<DEC680>0"));
    pair(3, "<CFFEB0>防壁"_b5,
         owner ? Format("<DEC680>%d", c->m_Barrier) : std::string("<DEC680>1"));
    pair(4, "<CFFEB0>民意"_b5,
         owner ? Format("<DEC680>%d", c->m_PopularWill) : std::string("<DEC680>0"));
    pair(5, "<CFFEB0>主產物"_b5, owner ? Format("<DEC680> %s", GoodName(owner->m_Currency)) : "");
    // The production of the four goods.
    CRect produce = Shrink({16, 206, 404, 258}, 10, 0);
    // The inner width of 368 gives cells of 92, each drawn 10 pixels narrower to keep neighbours
    // apart: good 1 runs from 118 to 200.
    int cell = produce.Width() / 4;
    for (int good = 0; good < 4; ++good) {
        CRect r{produce.left + good * cell, produce.top, produce.left + (good + 1) * cell - 10,
                produce.bottom};
        Tagged(back, "<CFFEB0>" + GoodName(good), r, kLine);
        Tagged(back, Format("<DEC680> %d", owner ? c->m_Produce[good] : 0), r, kRightLine);
    }
}

void CCountryInfoDlg::OnButton(int id) {
    if (id == 2) {
        EndDialog(2);
        return;
    }
    if (id != kInfo || !m_Game || !m_Game->GetArmy(m_Faction)) return;  // no owner: nothing
    ++m_Opened;
    CArmyInfoDlg dlg(this, m_Faction, m_MainWnd);
    // Only 0 is passed on; any other result returns the player to this dialog.
    if (dlg.DoModal() == 0) EndDialog(0);
}

// ---- a warrior

CWarriorInfoDlg::CWarriorInfoDlg(CScene* owner, int faction, int warrior, CMainWnd* wnd)
    : CStrategyDlg(owner, wnd), m_Faction(faction), m_Warrior(warrior) {}

const CWarrior* CWarriorInfoDlg::Warrior() const {
    // Looked up on every call instead of being kept, so a changed record shows at the next draw
    // and a missing one comes back as null.
    return m_Game ? m_Game->GetWarrior(m_Warrior) : nullptr;
}

bool CWarriorInfoDlg::Create() {
    if (!Begin(res::kWarriorInfoDlg)) return false;
    AddButton("status", {20, 364, 89, 382}, kStatus);
    // The three technique buttons share their push and hilight pictures and differ only in the
    // normal one, hence the overload that takes three names.
    AddButton("waza1_btn_normal", "waza_btn_push", "waza_btn_hilight", {98, 364, 167, 382}, kWaza1);
    AddButton("waza2_btn_normal", "waza_btn_push", "waza_btn_hilight", {176, 364, 245, 382},
              kWaza2);
    AddButton("waza3_btn_normal", "waza_btn_push", "waza_btn_hilight", {254, 364, 323, 382},
              kWaza3);
    AddButton("cancel", {375, 364, 444, 382}, 2);
    m_Face = FacePicture(m_Game, m_Warrior);
    m_Marks = LoadSurface(res::kAbilityMark);
    // AbilityMarks copies with the key, so it has to be set before the first draw.
    if (m_Marks) m_Marks->SetColorKey(kMagentaKey);
    return true;
}

std::string CWarriorInfoDlg::RankText() const {
    const CArmy* army = m_Game ? m_Game->GetArmy(m_Faction) : nullptr;
    std::string_view post = "<CFFEB0>身份  <DEC680>武將"_b5;
    // The first match wins, so a ruler who also holds another post is shown as ruler. A warrior
    // with no post, or a missing faction, keeps the plain text set above.
    if (army && army->m_Ruler == m_Warrior)
        post = "<CFFEB0>身份  <DEC680>君主"_b5;
    else if (army && army->m_Strategist == m_Warrior)
        post = "<CFFEB0>身份  <DEC680>軍師"_b5;
    else if (army && army->m_Domestic == m_Warrior)
        post = "<CFFEB0>身份  <DEC680>內務"_b5;
    else if (army && army->m_Diplomat == m_Warrior)
        post = "<CFFEB0>身份  <DEC680>外務"_b5;
    return std::string(post);
}

std::string CWarriorInfoDlg::HealthText() const {
    const CWarrior* w = Warrior();
    int health = w ? w->m_Health : 0;
    // Below 30 is poor, 30 to 79 normal, 80 and up good. A missing warrior counts as 0 and
    // therefore reads as poor.
    if (health < 30) return std::string("<CFFEB0>健康    <DEC680>不良"_b5);
    if (health >= 80) return std::string("<CFFEB0>健康    <DEC680>良好"_b5);
    return std::string("<CFFEB0>健康    <DEC680>普通"_b5);
}

std::string CWarriorInfoDlg::IdeologyText() const {
    static constexpr std::string_view kTexts[] = {"<CFFEB0>性格"_b5,
                                                  "<CFFEB0>性格    <DEC680>理智的＋"_b5,
                                                  "<CFFEB0>性格    <DEC680>理智的"_b5,
                                                  "<CFFEB0>性格    <DEC680>普通"_b5,
                                                  "<CFFEB0>性格    <DEC680>攻擊的"_b5,
                                                  "<CFFEB0>性格    <DEC680>攻擊的＋"_b5};
    const CWarrior* w = Warrior();
    // Values 1 to 5 pick their own text. Anything else falls back to entry 0, the label with no
    // word after it, so the table is not read out of bounds.
    int i = w && w->m_Ideology >= 1 && w->m_Ideology <= 5 ? w->m_Ideology : 0;
    return std::string(kTexts[i]);
}

void CWarriorInfoDlg::DrawContent(CSurface& back) {
    Tagged(back, "<DEC680>武將情報"_b5, {16, 12, 444, 36}, kCentred);
    const CWarrior* w = Warrior();
    // A warrior that was found implies a campaign, which makes the dereference of m_Game below
    // valid.
    if (!w) return;
    CGameMain& g = *m_Game;
    FaceInto(back, m_Face.get(), OnScreen({20, 46, 96, 138}));
    CRect who = Shrink({106, 46, 220, 138}, 8, 6);
    Tagged(back, "<CFFEEF>" + w->m_Name, LineOf(who, 0, 22), kLine);
    Tagged(back, RankText(), LineOf(who, 1, 22), kLine);
    Tagged(back, "<DEC680>能力"_b5, {who.left, who.bottom - 20, who.right, who.bottom}, kLine);

    // The abilities, each with its ten marks.
    const std::pair<std::string_view, int> abilities[] = {
        {"<CFFEB0>武力    <DEC680>%d"_b5, w->m_Force},
        {"<CFFEB0>智力    <DEC680>%d"_b5, w->m_Intellect},
        {"<CFFEB0>魅力    <DEC680>%d"_b5, w->m_Charm},
        {"<CFFEB0>外交    <DEC680>%d"_b5, w->m_Diplomacy},
        {"<CFFEB0>忠誠    <DEC680>%d"_b5, w->m_Loyalty},
    };
    for (int i = 0; i < 5; ++i) {
        // 110 pixels in five rows gives 22 each, so row 2 starts at y 194.
        CRect r = RowOf({20, 150, 220, 260}, 5, i);
        Tagged(back, Format(abilities[i].first, abilities[i].second), Shrink(r, 4, 0), kLine);
        int markHeight = m_Marks ? m_Marks->Height() : 0;
        // AbilityMarks takes screen coordinates, hence m_X and m_Y here, while Tagged shifts its
        // rectangle itself. The marks are centred in the row's height; without the picture the
        // height counts as 0 and nothing is drawn.
        AbilityMarks(back, m_Marks.get(), r.left + m_X + 76,
                     r.top + m_Y + (r.Height() - markHeight) / 2, abilities[i].second);
    }

    // The state.
    const CSoldier* type = g.GetSoldier(w->m_SoldierType);
    const std::string state[] = {
        HealthText(),
        IdeologyText(),
        Format("<CFFEB0>兵種    <DEC680>%s"_b5, type ? type->m_Name : std::string()),
        Format("<CFFEB0>兵數    <DEC680>%d"_b5, w->m_Soldiers),
        Format("<CFFEB0>士氣    <DEC680>%d"_b5, w->m_Morale),
    };
    for (int i = 0; i < 5; ++i)
        Tagged(back, state[i], Shrink(RowOf({230, 46, 444, 160}, 5, i), 8, 0), kLine);
    // The heading shares row 0 with the health text, one at the right and one at the left, so it
    // needs no line of its own.
    Tagged(back, "<DEC680>狀態"_b5, Shrink(RowOf({230, 46, 444, 160}, 5, 0), 8, 0), kRightLine);

    // The techniques.
    static constexpr std::string_view kWazaLabels[] = {"<CFFEB0>  必殺技１    <DEC680>"_b5,
                                                       "<CFFEB0>  必殺技２    <DEC680>"_b5,
                                                       "<CFFEB0>  必殺技３    <DEC680>"_b5};
    for (int k = 0; k < 3; ++k) {
        std::string text(kWazaLabels[k]);
        // An empty slot, or an id with no technique behind it, still shows its label with nothing
        // after it.
        if (!WazaSlotEmpty(w->m_Waza[k]))
            if (const CMazic* m = g.GetMazic(w->m_Waza[k])) text += m->m_Name;
        Tagged(back, text, Shrink(RowOf({230, 170, 444, 260}, 3, k), 4, 0), kLine);
    }
    Tagged(back, "<DEC680>必殺技"_b5, Shrink(RowOf({230, 170, 444, 260}, 3, 0), 8, 0), kRightLine);

    // The profile.
    CRect profile = Shrink({20, 270, 444, 352}, 8, 4);
    Tagged(back, "<DEC680>簡介"_b5, LineOf(profile, 0, 18), kLine);
    Outlined(back, w->m_Profile, {profile.left, profile.top + 20, profile.right, profile.bottom},
             DT_LEFT | DT_WORDBREAK);
}

void CWarriorInfoDlg::OnButton(int id) {
    if (id == 2) {
        EndDialog(2);
        return;
    }
    const CWarrior* w = Warrior();
    // Without a warrior only the cancel button above works.
    if (!w) return;
    if (id == kStatus) {
        CSoldierInfoDlg dlg(this, m_Faction, m_Warrior, m_MainWnd);
        m_LastResult = dlg.DoModal();
    } else if (id == kWaza1 || id == kWaza2 || id == kWaza3) {
        // The hundreds of the button id give the slot, so the technique ids must keep to that
        // pattern: 200 / 100 is slot 2, which reads m_Waza[1]. Slots count from 1 here and in
        // CMazicInfoDlg.
        int slot = id / 100;
        // An empty technique slot has nothing to show.
        if (WazaSlotEmpty(w->m_Waza[slot - 1]) || !m_Game->GetMazic(w->m_Waza[slot - 1])) return;
        CMazicInfoDlg dlg(this, m_Faction, m_Warrior, slot, m_MainWnd);
        m_LastResult = dlg.DoModal();
    } else {
        return;
    }
    // Reached only after a dialog has run, since the other branches return, so m_LastResult is not
    // left over from an earlier click.
    if (m_LastResult == 0) EndDialog(0);
}

// ---- a soldier type

CSoldierInfoDlg::CSoldierInfoDlg(CScene* owner, int faction, int warrior, CMainWnd* wnd)
    : CStrategyDlg(owner, wnd), m_Faction(faction), m_Warrior(warrior) {}

std::string CSoldierInfoDlg::Mark(int value) {
    switch (value) {
        case -1:
            return std::string("Ｘ"_b5);
        case 0:
            return std::string("△"_b5);
        case 1:
            return std::string("○"_b5);
        case 2:
            return std::string("◎"_b5);
        // Values outside -1 to 2 give no mark at all, which leaves the cell with just its name.
        default:
            return {};
    }
}

bool CSoldierInfoDlg::Create() {
    if (!Begin(res::kSoldierInfoDlg)) return false;
    AddButton("cancel", {335, 266, 404, 284}, 2);
    const CWarrior* w = m_Game ? m_Game->GetWarrior(m_Warrior) : nullptr;
    // The picture is chosen by the warrior's soldier type when the dialog is created, while the
    // texts look the type up again on each draw.
    m_Picture = w ? LoadSurface(res::NameOf(res::kSoldierPicture, w->m_SoldierType)) : nullptr;
    m_Marks = LoadSurface(res::kAbilityMark);
    if (m_Marks) m_Marks->SetColorKey(kMagentaKey);
    return true;
}

void CSoldierInfoDlg::DrawContent(CSurface& back) {
    const CWarrior* w = m_Game ? m_Game->GetWarrior(m_Warrior) : nullptr;
    const CSoldier* s = w ? m_Game->GetSoldier(w->m_SoldierType) : nullptr;
    // A soldier type that was found implies a warrior too, so w is used further down without
    // another check.
    if (!s) return;
    Tagged(back, "<CFFEEF>" + s->m_Name, {16, 12, 404, 36}, kCentred);
    if (m_Picture) {
        CRect frame = OnScreen({16, 46, 176, 174});
        // A small picture is centred. One larger than the frame is cut from its top left corner,
        // so its right and lower parts are lost, unlike the castle picture, which keeps its
        // middle.
        int pw = std::min(m_Picture->Width(), frame.Width()),
            ph = std::min(m_Picture->Height(), frame.Height());
        FastCopy(back, frame.left + (frame.Width() - pw) / 2, frame.top + (frame.Height() - ph) / 2,
                 *m_Picture, CRect::FromSize(0, 0, pw, ph), true);
    }
    // A section: its title, then name and mark cells, columns to a line.
    auto section = [&](CRect area, std::string_view title, int count, int columns, auto name,
                       auto mark) {
        CRect inner = Shrink(area, 8, 3);
        Tagged(back, title, LineOf(inner, 0, 18), kLine);
        int cell = inner.Width() / columns;
        // Cells fill line by line. In the weather section the inner width of 202 over four columns
        // gives cells of 50, so entry 5 lands in column 1 of the second line, at x 244 to 294 and
        // y 85 to 103.
        for (int i = 0; i < count; ++i) {
            CRect line =
                LineOf({inner.left, inner.top + 18, inner.right, inner.bottom}, i / columns, 18);
            CRect r{line.left + (i % columns) * cell, line.top,
                    line.left + (i % columns + 1) * cell, line.bottom};
            Tagged(back, "<CFFEB0>" + name(i), r, kLine);
            Tagged(back, "<DEC680>" + mark(i), {r.left, r.top, r.right - 8, r.bottom}, kRightLine);
        }
    };
    // Weather and terrain modifiers are reduced to bad, neutral or good: -3 becomes -1 and 2
    // becomes 1. The double circle therefore appears only in the technique section, which passes
    // its value unclamped.
    auto clampMark = [](int v) { return Mark(std::clamp(v, -1, 1)); };
    section(
        {186, 46, 404, 108}, "<DEC680>天候"_b5, 8, 4, [](int i) { return WeatherName(i); },
        [&](int i) { return clampMark(s->m_WeatherMod[i]); });
    section(
        {186, 116, 404, 174}, "<DEC680>地形"_b5, 6, 3, [](int i) { return TerrainName(i); },
        [&](int i) { return clampMark(s->m_TerrainMod[i]); });
    // The twelve resistances follow the order of AttributeName. A 2 here is the same value that
    // CMazicInfoDlg reads as immune.
    section(
        {16, 184, 404, 254}, "<DEC680>必殺技"_b5, 12, 6, [](int i) { return AttributeName(i); },
        [&](int i) { return Mark(s->m_Resist[i]); });
    // The troop's attack and defence.
    const std::pair<std::string_view, int> troop[] = {{"<CFFEB0>攻擊"_b5, w->m_TroopAttack},
                                                      {"<CFFEB0>防禦"_b5, w->m_TroopDefence}};
    // The two cells start at x 20 and 176, and the second ends at 332, just short of the cancel
    // button at 335. The marks begin 30 pixels in, after the label.
    for (int i = 0; i < 2; ++i) {
        CRect r = CRect::FromSize(20 + 156 * i, 266, 156, 18);
        Tagged(back, troop[i].first, r, kLine);
        int markHeight = m_Marks ? m_Marks->Height() : 0;
        AbilityMarks(back, m_Marks.get(), r.left + m_X + 30, r.top + m_Y + (18 - markHeight) / 2,
                     troop[i].second);
    }
}

// ---- a technique

CMazicInfoDlg::CMazicInfoDlg(CScene* owner, int faction, int warrior, int slot, CMainWnd* wnd)
    : CStrategyDlg(owner, wnd), m_Faction(faction), m_Warrior(warrior), m_Slot(slot) {}

bool CMazicInfoDlg::Create() {
    if (!Begin(res::kMazicInfoDlg)) return false;
    AddButton("cancel", {295, 230, 364, 248}, 2);
    return true;
}

void CMazicInfoDlg::DrawContent(CSurface& back) {
    const CWarrior* w = m_Game ? m_Game->GetWarrior(m_Warrior) : nullptr;
    // The slot counts from 1, and its range is checked before it indexes m_Waza. In each failing
    // case only the background and the button are drawn.
    if (!w || m_Slot < 1 || m_Slot > 3 || WazaSlotEmpty(w->m_Waza[m_Slot - 1])) return;
    const CMazic* m = m_Game->GetMazic(w->m_Waza[m_Slot - 1]);
    if (!m) return;
    Tagged(back, Format("<FFFFFF>%s", m->m_Name), {16, 12, 364, 36}, kCentred);
    // Any value other than 0 counts as usable.
    auto usable = [](int v) { return v ? std::string("○"_b5) : std::string("Ｘ"_b5); };
    // A section: its title in a column of its own, then three name and mark cells a line.
    constexpr int kTitleWidth = 44, kColumns = 3;
    auto title = [&](CRect inner, std::string_view text) {
        Tagged(back, text,
               {inner.left, inner.top, inner.left + kTitleWidth, inner.top + kLineHeight}, kLine);
    };
    auto section = [&](CRect area, std::string_view text, int count, auto name, auto mark) {
        CRect inner = Shrink(area, 8, 1);
        title(inner, text);
        // The title column takes 44 pixels, which leaves 288 for three cells of 96. In the weather
        // section entry 4 is the middle cell of the second line, at x 164 to 260 and y 63 to 79.
        CRect cells{inner.left + kTitleWidth, inner.top, inner.right, inner.bottom};
        int cell = cells.Width() / kColumns;
        for (int i = 0; i < count; ++i) {
            CRect line = LineOf(cells, i / kColumns, kLineHeight);
            CRect r{line.left + (i % kColumns) * cell, line.top,
                    line.left + (i % kColumns + 1) * cell, line.bottom};
            Tagged(back, "<CFFEB0>" + name(i), r, kLine);
            Tagged(back, "<DEC680>" + mark(i), {r.left, r.top, r.right - 16, r.bottom}, kRightLine);
        }
    };
    section(
        {16, 46, 364, 100}, "<DEC680>天候"_b5, 9, [](int i) { return WeatherName(i); },
        [&](int i) { return usable(m->m_Weather[i]); });
    // Entries 0 to 5 are the ordinary terrains; entry 6 is the siege, which gets its name here and
    // not from TerrainName.
    section(
        {16, 106, 364, 160}, "<DEC680>地形"_b5, 7,
        [](int i) { return i < 6 ? TerrainName(i) : std::string("攻城戰"_b5); },
        [&](int i) { return usable(m->m_Terrain[i]); });
    // The soldier types: the technique's attack attribute strikes every type but those
    // immune to it.
    CRect inner = Shrink({16, 166, 364, 220}, 8, 1);
    title(inner, "<DEC680>兵種"_b5);
    // Collects the types whose resistance to the attribute is 2, joined by two spaces. If there
    // are any, the line shows a cross and their names, otherwise a circle and the words for all
    // types. An attribute outside 0 to 11 skips the search, as it would index past m_Resist, and
    // so ends in the second case.
    std::string immune;
    if (m->m_Attribute >= 0 && m->m_Attribute < 12)
        for (const CSoldier& s : m_Game->m_SoldierList.Records())
            if (s.m_Resist[m->m_Attribute] == 2) immune += (immune.empty() ? "" : "  ") + s.m_Name;
    std::string text = "<CFFEB0>" + AttributeName(m->m_Attribute) + "  " +
                       (immune.empty() ? std::string("<DEC680>○  <CFFEB0>全兵種"_b5)
                                       : std::string("<DEC680>Ｘ  <CFFEB0>"_b5) + immune);
    // The text wraps because the list of immune types can be longer than one line.
    Tagged(back, text, {inner.left + kTitleWidth, inner.top, inner.right, inner.bottom},
           DT_LEFT | DT_WORDBREAK);
}

}  // namespace valdane

/*
 * Runs the player's commands on the campaign map as a chain of modal steps: prompt, dialog or pick
 * on the map, confirmation, then a rule function that changes the game. InstallCommands hands the
 * entry points to the map's hooks; from there CommandClick turns a menu row into one flow and
 * SystemMenu does the same for the system dialog. A flow leaves its choices in the shared game
 * object (agent, target army, target country, trade good), because the rule functions are passed
 * little more than the campaign. Results are queued as news and shown through CFlow::Show, after
 * which most flows open a menu again. A step may replace the map screen, so the flows test Left()
 * before they touch the map again.
 */
#include "strategy/commands_flows.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/save_file.h"
#include "core/big5_literal.h"
#include "core/format.h"
#include "core/random.h"
#include "present/main_wnd.h"
#include "present/screen.h"
#include "present/sound_player.h"
#include "strategy/amount_dialogs.h"
#include "strategy/choice_dialogs.h"
#include "strategy/commands_items.h"
#include "strategy/commands_options.h"
#include "strategy/commands_rules.h"
#include "strategy/info_dialogs.h"
#include "strategy/main_map_menus.h"
#include "strategy/main_map_scene.h"
#include "strategy/map_hooks.h"
#include "strategy/post_war_report.h"
#include "strategy/save_load_dlg.h"
#include "war/select_dialogs.h"

namespace valdane {

namespace {

// Warrior id of the speaker who greets the player in Trade; he is fetched with GetWarrior like a
// member of an army.
constexpr int kMerchant = 235;

// One command in progress: the map it runs on and the campaign it changes. Every step that
// may have replaced the screen (a war, a script, a load) is followed by a check of Left().
class CFlow {
  public:
    // The map must already have a game, since it is dereferenced here before Valid() can be asked.
    // The members are initialised in the order they are declared, so m_Army has to stay declared
    // ahead of m_Advisor, whose lookup uses it.
    explicit CFlow(CMainMapScene& map)
        : m_Map(map),
          m_Game(*map.Game()),
          m_Army(map.Game()->PlayerArmy()),
          m_Advisor(Advisor(*map.Game(), m_Army)) {}

    // False when the player has no army. The entry points test this first, because ArmyId() and
    // Money() dereference the army unchecked.
    bool Valid() const { return m_Army != nullptr; }
    bool Left() const { return m_Map.HasLeft(); }
    int ArmyId() const { return m_Army->m_Id; }
    // The faction's money is one of its own four goods, so paying means lowering that stock. The
    // mask keeps the index in 0..3: a currency of 6 would read stock 2.
    int Money() const { return m_Army->m_Stock[m_Army->m_Currency & 3]; }

    void Prompt(std::string_view text, CWarrior* face = nullptr) { m_Map.ShowMessage(face, text); }
    // Once the map has been left the lines are not shown and stay in the queue, which belongs to
    // the game and not to the screen.
    void Show() {
        if (!Left()) m_Map.ShowNews(m_Game.m_NewsQueue);
    }
    // A refusal by the advisor, shown at once.
    void Refuse(std::string_view text, std::uint32_t duration = 0) {
        QueueNews(m_Game, m_Advisor, text, duration);
        Show();
    }
    // Does nothing after the map has been left, so a flow may end with it without testing Left()
    // itself.
    void Rebuild(int kind) {
        if (!Left()) m_Map.OpenCommandMenu(kind);
    }
    // The two questions; their rows leave the panel with the answer.
    bool Confirm(CWarrior* w, std::string_view question) {
        // Counts as a no when the map is gone, so a caller goes on to apply its command only after
        // a real answer on a live map. The check is repeated after the question because the map
        // can be left while it waits.
        if (Left()) return false;
        bool yes = m_Map.AskConfirm(w, question) == CFramedScene::kExecute;
        if (!Left()) m_Map.MessageFrame().ClearChoices();
        return yes;
    }
    bool YesNo(std::string_view question) {
        if (Left()) return false;
        bool yes = m_Map.AskYesNo(question) == CFramedScene::kYes;
        if (!Left()) m_Map.MessageFrame().ClearChoices();
        return yes;
    }
    std::string Line(CWarrior* w, int situation, int entry) const {
        return m_Game.SituationLine(w, situation, entry);
    }
    // The warrior chosen in a select-warrior dialog run once more; null when it was
    // cancelled or the window closed (closed set).
    CWarrior* Choose(CSelectWarriorDlg& dlg, bool* closed = nullptr) {
        // The dialog belongs to the caller and can be run again, which lets the loops below return
        // to the same warrior list. Result 1 is the only one that gives a warrior; cancel and a
        // closed window both give null, and only closed tells them apart.
        if (Left()) return nullptr;
        int r = dlg.DoModal();
        if (closed) *closed = r == 0;
        return r == 1 ? m_Game.GetWarrior(dlg.SelectedWarrior()) : nullptr;
    }
    std::unique_ptr<CSelectWarriorDlg> WarriorDlg(int faction, int mode) {
        // The dialog keeps to the map as its owner, so it must not outlive the flow that asked for
        // it.
        return std::make_unique<CSelectWarriorDlg>(&m_Map, faction, mode, m_Map.MainWnd());
    }
    int MemberCount() { return m_Game.m_ArmyList.MemberCount(m_Army, m_Game.m_WarriorList); }
    CCampaign& Campaign() { return m_Map.Campaign(); }
    // Leaves the map for a script of family 6 that returns to a new map screen.
    void PlayScript(int number) {
        // The window is read before Leave, and the map screen to return to is built and handed to
        // the script scene in advance. The caller has to return straight afterwards without
        // rebuilding a menu, since this map is finished.
        CMainWnd* wnd = m_Map.MainWnd();
        m_Game.m_FromScript = 1;
        std::unique_ptr<CScene> script =
            MakeScriptScene(wnd, 6, number, std::make_unique<CMainMapScene>(wnd));
        m_Map.Leave(0);
        if (wnd && script) wnd->SetScene(std::move(script), 4, 0);
    }
    int ScriptFor(const CWarrior* a, const CWarrior* b) const {
        // Folds the two ways of having no script, a missing warrior and the list's 999, into -1,
        // so callers test for >= 0.
        if (!a || !b) return -1;
        int s = m_Game.m_PersuadeList.ScriptFor(a->m_Id, b->m_Id);
        return s == 999 ? -1 : s;
    }

    CMainMapScene& m_Map;
    CGameMain& m_Game;
    CArmy* m_Army;
    CWarrior* m_Advisor;
};

// ------------------------------------------------------------------ end of commands

void EndCommands(CFlow& f, int kind) {
    // The question comes from the situation that belongs to the month's menu. A yes ends the
    // command phase; any other answer opens the same menu again.
    int situation = MenuSituation(kind);
    if (f.m_Map.AskYesNo(f.Line(f.m_Advisor, situation, 3)) == CFramedScene::kYes) {
        f.m_Map.EndCommandPhase();
        return;
    }
    f.Rebuild(kind);
}

// ------------------------------------------------------------------ tax month

void Trade(CFlow& f) {
    // Choosing the agent only opens the trade: he is stored in m_Agent, and the buy or sell row of
    // the trade menu, clicked later, starts TradeLoop with him. No goods change hands here.
    CGameMain& g = f.m_Game;
    f.Prompt("要派誰進行買賣？"_b5);
    auto dlg = f.WarriorDlg(f.ArmyId(), 1);
    CWarrior* agent = f.Choose(*dlg);
    if (!agent) return f.Rebuild(kTaxMenu);
    g.m_Agent = agent;
    static constexpr std::string_view kGreetings[] = {"歡迎光臨！"_b5, "我能為您效勞嗎？"_b5,
                                                      "承蒙您關照！"_b5};
    std::string greeting(kGreetings[Random(3)]);
    QueueNews(g, g.GetWarrior(kMerchant), Format("%s\n在下正是周遊列國的商人～尤歇‧"_b5, greeting));
    f.Show();
    // The greeting is shown as news, which can end with the map gone; the menu and the question
    // after it need the live map.
    if (f.Left()) return;
    f.Rebuild(kTradeMenu);
    f.Prompt(Format("請問、%s、您今天是要買東西呢？\n還是賣東西呢？"_b5, agent->m_Name));
}

// The market returns what is said as lines with their speakers; they are queued in that order and
// shown in one go.
void ShowTradeLines(CFlow& f, const std::vector<CSpokenLine>& lines) {
    for (const CSpokenLine& line : lines) QueueNews(f.m_Game, line.speaker, line.text);
    f.Show();
}

// Sell (sell true) or buy until a trade is made or the good dialog is cancelled.
void TradeLoop(CFlow& f, bool sell) {
    CGameMain& g = f.m_Game;
    CWarrior* agent = g.m_Agent;
    // The agent was stored by Trade during an earlier click. Without one the flow falls back to
    // the tax menu, as there is nobody to address by name.
    if (!agent) return f.Rebuild(kTaxMenu);
    std::string_view prompt = sell ? "要賣掉所有資產啊！\n請選擇對象品目。"_b5
                                   : "要購入所有資產啊！\n請選擇對象品目。"_b5;
    f.Prompt(prompt);
    while (!f.Left()) {
        CSelectMoneyDlg goods(&f.m_Map, f.ArmyId(), f.m_Map.MainWnd());
        int r = goods.DoModal();
        // Result 0 means the window closed, so nothing more is drawn. Any other result without a
        // good in 0..3 counts as a cancel and returns to the trade menu.
        if (r == 0) return;
        if (r != 1 || goods.SelectedGood() < 0 || goods.SelectedGood() > 3) {
            f.Rebuild(kTradeMenu);
            f.Prompt(sell ? Format("%s大人、今天您要買？\n還是賣呢？"_b5, agent->m_Name)
                          : Format("%s大人、您今天是要買東西？\n還是賣東西？"_b5, agent->m_Name));
            return;
        }
        // The good is stored before the amount is asked, and the amount only on acceptance. The
        // market's Sell and Buy receive just the game, so both have to be in place by then.
        int good = goods.SelectedGood();
        g.m_TradeGood = good;
        if (sell && f.m_Army->m_Stock[good] < 1) {
            f.m_Map.WaitForClick("好像沒有可變賣的資產耶！"_b5);
            f.Prompt(prompt);
            continue;
        }
        if (!sell) {
            double price = g.m_Market.Price(good);
            int currency = f.m_Army->m_Currency & 3;
            // The price is what one unit costs in the faction's money, and at least one whole unit
            // must be affordable: 30 money at a price of 40 gives 0.75 and is refused, 80 gives
            // 2.0 and passes. Testing the price first keeps a zero from being divided by.
            if (price <= 0.0 || f.Money() / price < 1.0) {
                f.m_Map.WaitForClick(
                    Format("真可惜、你要的%s、\n好像沒有耶．．．"_b5, GoodName(currency)));
                f.Prompt(prompt);
                continue;
            }
            // A stock of 999 is the ceiling for buying; at 998 the quantity dialog still opens.
            if (f.m_Army->m_Stock[good] >= 999) {
                f.m_Map.WaitForClick(Format("您不能再買%s"_b5, GoodName(good)));
                f.Prompt(prompt);
                continue;
            }
        }
        f.Prompt(sell ? "要賣掉的數量有多少呢？"_b5 : "要購入的量有多少？"_b5);
        CSelectQuantityDlg amount(&f.m_Map, f.ArmyId(),
                                  sell ? CSelectQuantityDlg::kSell : CSelectQuantityDlg::kBuy, good,
                                  f.m_Map.MainWnd());
        r = amount.DoModal();
        if (r == 0) return;
        // One completed trade ends the loop and leads to the tax menu, not back to the trade menu.
        // A cancelled amount goes round again to the choice of good.
        if (r == 1) {
            g.m_TradeAmount = amount.Value();
            ShowTradeLines(f, sell ? g.m_Market.Sell(g) : g.m_Market.Buy(g));
            return f.Rebuild(kTaxMenu);
        }
        f.Prompt(prompt);
    }
}

void Conscript(CFlow& f) {
    CGameMain& g = f.m_Game;
    // The pool is worked out once and then kept in the game, so leaving and reopening the command
    // does not refill it while m_RecruitPoolSet stays 1. A total power of 300 gives a capacity of
    // 3000; with 2200 soldiers already serving, 800 remain. A power of 1200 would give 12000 and
    // is capped at 10000.
    if (g.m_RecruitPoolSet == 0) {
        int capacity = std::min(10 * g.m_CountryList.TotalPower(f.m_Army), 10000);
        g.m_RecruitPool = capacity - g.m_ArmyList.TotalSoldiers(f.m_Army, g.m_WarriorList);
        g.m_RecruitPoolSet = 1;
    }
    auto dlg = f.WarriorDlg(f.ArmyId(), 0);
    f.Prompt("請選擇武將。"_b5);
    while (!f.Left()) {
        CWarrior* agent = f.Choose(*dlg);
        if (!agent) break;
        g.m_Agent = agent;
        f.Prompt("請調整兵力。"_b5);
        CSelectSoldierNumDlg troops(&f.m_Map, agent->m_Id, g.m_RecruitPool, f.m_Map.MainWnd());
        int r = troops.DoModal();
        if (r == 0) return;
        if (r == 1) {
            // The warrior's new strength and what is left in the pool come from the same dialog
            // and must be stored together; otherwise the next warrior in the loop would draw on
            // soldiers already handed out.
            agent->m_Soldiers = troops.m_Troop;
            g.m_RecruitPool = troops.m_Remaining;
            QueueNews(g, f.m_Advisor,
                      Format("%s的兵力變為%d。"_b5, agent->m_Name, agent->m_Soldiers));
            f.Show();
        }
        f.Prompt("請選擇武將。"_b5);
    }
    if (f.Left()) return;
    f.Prompt("");
    f.Rebuild(kTaxMenu);
}

// ------------------------------------------------------------------ diplomacy month

void Alliance(CFlow& f) {
    CGameMain& g = f.m_Game;
    // An army with three allies is turned away before an agent is asked for. The target is held to
    // the same limit further down, once it is known.
    if (g.m_ArmyList.AllyCount(f.m_Army) >= 3) {
        f.Refuse(f.Line(f.m_Advisor, 4, 10));
        return f.Rebuild(kDiplomacyMenu);
    }
    auto dlg = f.WarriorDlg(f.ArmyId(), 1);
    bool first = true;
    while (!f.Left()) {
        f.Prompt(first ? "要派誰執行同盟談判呢？"_b5 : "要派誰執行同盟談判？"_b5);
        first = false;
        CWarrior* agent = f.Choose(*dlg);
        if (!agent) break;
        g.m_Agent = agent;
        f.Prompt("要與哪個國家進行同盟談判？\n\n按右鍵取消。"_b5);
        CArmy* target = f.m_Map.PickArmy();
        // A cancelled pick goes back to the choice of agent. The refusals below do the same, so
        // the command ends when that dialog is cancelled or a proposal is made.
        if (!target) continue;
        if (target == f.m_Army) {
            f.Refuse("無法自己的國家結為同盟。"_b5);
            continue;
        }
        g.m_TargetCountry = nullptr;
        g.m_TargetArmy = target;
        if (g.m_ArmyList.AllyCount(target) >= 3) {
            f.Refuse(f.Line(f.m_Advisor, 4, 7));
            continue;
        }
        int a = f.ArmyId(), t = target->m_Id;
        // The relation tables are indexed by army id, hence the 0..39 guard on both ids. The
        // armies count as allied only if both sides hold a 1; a one-sided entry lets the talks go
        // ahead.
        if (a >= 0 && a < 40 && t >= 0 && t < 40 && f.m_Army->m_Relation[t] == 1 &&
            target->m_Relation[a] == 1) {
            f.Refuse(f.Line(f.m_Advisor, 4, 6));
            continue;
        }
        if (f.Confirm(agent, f.Line(agent, 4, 5))) {
            ApplyAlliance(f.Campaign());
            f.Show();
            break;
        }
    }
    f.Rebuild(kDiplomacyMenu);
}

void Persuade(CFlow& f) {
    CGameMain& g = f.m_Game;
    // Ten members fill an army. The test is repeated inside the loop because an attempt returns
    // there, so one run of the command can bring in several warriors.
    if (f.MemberCount() >= 10) {
        f.Refuse("無法再增加伙伴。"_b5);
        return f.Rebuild(kDiplomacyMenu);
    }
    auto dlg = f.WarriorDlg(f.ArmyId(), 1);
    bool first = true;
    while (!f.Left()) {
        if (first)
            f.Prompt("要派誰去說服呢？"_b5);
        else
            f.Prompt("要派誰去說服？"_b5, f.m_Advisor);
        first = false;
        CWarrior* agent = f.Choose(*dlg);
        if (!agent) break;
        if (f.MemberCount() >= 10) {
            f.Refuse("無法再增加伙伴。"_b5);
            break;
        }
        g.m_Agent = agent;
        f.Prompt("要說服哪個國家的武將？\n\n按右鍵取消。"_b5);
        CArmy* target = f.m_Map.PickArmy();
        if (!target) continue;
        if (target == f.m_Army) {
            f.Refuse("不能說服自家軍隊的武將。"_b5);
            continue;
        }
        g.m_TargetCountry = nullptr;
        g.m_TargetArmy = target;
        auto theirs = f.WarriorDlg(target->m_Id, 0);
        // Stays with the chosen army until an attempt is made or its list is cancelled. Picking
        // the ruler or declining the confirmation brings up the same list again; leaving this loop
        // leads back to the choice of agent.
        while (!f.Left()) {
            f.Prompt("要說服誰？"_b5, f.m_Advisor);
            CWarrior* w = f.Choose(*theirs);
            if (!w) break;
            g.m_TargetWarrior = w;
            if (w->m_Id == target->m_Ruler) {
                f.Refuse("不能說服君主。"_b5);
                continue;
            }
            if (!f.Confirm(agent, f.Line(agent, 4, 11))) continue;
            bool ok = ApplyPersuasion(f.Campaign());
            // A script is looked up only after a success. The news is shown first, as the script
            // replaces the screen, and the function then returns without opening a menu.
            int script = ok ? f.ScriptFor(agent, w) : -1;
            if (script >= 0) {
                f.Show();
                if (!f.Left()) f.PlayScript(script);
                return;
            }
            f.Show();
            break;
        }
    }
    f.Rebuild(kDiplomacyMenu);
}

void Conspiracy(CFlow& f, int id) {
    CGameMain& g = f.m_Game;
    auto back = [&f] { f.Rebuild(kConspiracyMenu); };
    // CommandClick makes the same test before it opens this sub-menu. It is needed again here
    // because the sub-menu returns after each attempt, and the money may have run below 10 by
    // then.
    if (f.Money() < 10) {
        f.Refuse("物資不足。"_b5);
        return back();
    }
    EConspiracy kind = id == 305   ? EConspiracy::Incite
                       : id == 306 ? EConspiracy::Sabotage
                                   : EConspiracy::Rumour;
    // Both tables hold entries of situation 5 and are indexed by the numeric value of EConspiracy,
    // so their order has to follow the enum: the prompt for the agent here, the confirmation
    // below.
    static constexpr int kPrompt[] = {8, 0, 4};
    static constexpr int kQuestion[] = {9, 1, 5};
    auto k = static_cast<size_t>(kind);
    f.m_Map.MessageFrame().ClearChoices();
    f.Prompt(f.Line(f.m_Advisor, 5, kPrompt[k]));
    auto dlg = f.WarriorDlg(f.ArmyId(), 1);
    CWarrior* agent = f.Choose(*dlg);
    if (!agent) return back();
    g.m_Agent = agent;
    constexpr std::string_view kPick = "請選擇對象國家。\n\n按右鍵取消。"_b5;
    constexpr std::string_view kPickShort = "請選擇對象國家。"_b5;
    if (kind == EConspiracy::Incite) f.Prompt(kPick);
    CCountry* country = f.m_Map.PickCountry();
    // A country of the player's own is refused and another is asked for with the same agent,
    // without going back to the warrior list. Cancelling the pick gives null and ends the loop.
    while (country && country->m_Owner == f.ArmyId() && !f.Left()) {
        f.Refuse("無法選擇這個國家。"_b5);
        f.Prompt(kind == EConspiracy::Incite     ? std::string(kPickShort)
                 : kind == EConspiracy::Sabotage ? std::string(kPick)
                                                 : f.Line(f.m_Advisor, 5, 4));
        country = f.m_Map.PickCountry();
    }
    if (!country || f.Left()) return back();
    if (kind == EConspiracy::Sabotage) f.Prompt(kPick);
    if (kind == EConspiracy::Rumour) f.Prompt(kPickShort);
    g.m_TargetCountry = country;
    if (f.Confirm(agent, f.Line(agent, 5, kQuestion[k]))) {
        ApplyConspiracy(f.Campaign(), kind);
        f.Show();
    }
    back();
}

// ------------------------------------------------------------------ strategy month

void Works(CFlow& f, bool wall) {
    CGameMain& g = f.m_Game;
    // Building a wall needs 50 money and an investment 10. The amount is compared after an agent
    // has been chosen, on each round, because the loop allows several works in a row and the
    // earlier ones may have used up the money.
    const int needed = wall ? 50 : 10;
    f.m_Map.MessageFrame().ClearChoices();
    f.Prompt(wall ? "派誰來築城？"_b5 : "要派誰進行投資？"_b5);
    auto dlg = f.WarriorDlg(f.ArmyId(), 1);
    while (!f.Left()) {
        CWarrior* agent = f.Choose(*dlg);
        if (!agent) break;
        if (f.Money() < needed) {
            f.Refuse(f.Line(f.m_Advisor, 3, wall ? 6 : 8));
            break;
        }
        g.m_Agent = agent;
        f.Prompt(wall ? "哪個國家要進行築城？\n\n按右鍵取消。"_b5
                      : "要在哪個國家進行投資？\n\n按右鍵取消。"_b5);
        CCountry* country = f.m_Map.PickCountry();
        // Works are possible in the player's own countries only. Another's country brings a line
        // from the agent, a cancelled pick falls through both branches, and either way the agent
        // is asked for again.
        if (country && country->m_Owner != f.ArmyId()) {
            QueueNews(g, agent, f.Line(agent, 4, 15));
            f.Show();
        } else if (country && f.Confirm(agent, f.Line(agent, 3, wall ? 5 : 10))) {
            g.m_TargetCountry = country;
            g.m_TargetArmy = f.m_Army;
            if (wall)
                BuildWall(f.Campaign());
            else
                Invest(f.Campaign());
            f.Show();
        }
        f.Prompt(wall ? "要派誰來築城？"_b5 : "要派誰進行投資？"_b5);
    }
    f.Rebuild(kStrategyMenu);
}

// ------------------------------------------------------------------ battle month

void Attack(CFlow& f) {
    CGameMain& g = f.m_Game;
    // The flag is set further down, once a war has really started, so a cancelled or refused
    // attack leaves the month's battle available.
    if (g.m_AttackedThisMonth == 1) {
        f.Refuse("每月戰鬥一次。"_b5);
        return f.Rebuild(kBattleMenu);
    }
    f.Prompt("要攻打哪個國家？\n\n按右鍵取消。"_b5);
    CCountry* country = f.m_Map.PickCountry();
    if (!country) return f.Rebuild(kBattleMenu);
    CArmy* owner = g.GetArmy(country->m_Owner);
    g.m_TargetCountry = country;
    g.m_TargetArmy = owner;
    std::vector<int> border = g.m_CountryList.BorderCountries(f.m_Army);
    // Only a country in the army's border list can be attacked. This also stops the player's own
    // countries unless that list contains them, and it comes before the test for an owner, so
    // empty land must border too.
    if (std::find(border.begin(), border.end(), country->m_Id) == border.end()) {
        f.Refuse("無法攻下那個國家。"_b5);
        return f.Rebuild(kBattleMenu);
    }
    CMainWnd* wnd = f.m_Map.MainWnd();
    if (!owner) {
        // Nobody defends it: the new map reports the conquest and hands the country over.
        TakeOwnerless(g, *country);
        FadeScreen(0, wnd);
        f.m_Map.Leave(0);
        if (wnd) wnd->SetScene(std::make_unique<CMainMapScene>(wnd), 4, 0);
        return;
    }
    int a = f.ArmyId(), o = owner->m_Id;
    // Picks the question: an attack on an ally has its own wording (entry 5 instead of 16). The
    // player's own relation entry alone decides this, whereas Alliance looks at both sides.
    bool allied = a >= 0 && a < 40 && o >= 0 && o < 40 && f.m_Army->m_Relation[o] == 1;
    if (!f.Confirm(f.m_Advisor, f.Line(f.m_Advisor, 2, allied ? 5 : 16)))
        return f.Rebuild(kBattleMenu);
    OpenAttack(g);
    f.Show();
    if (f.Left()) return;
    FadeScreen(0, wnd);
    // These are set before StartWar so that they already hold when the war takes over the screen;
    // the failure path below takes m_FromWar back.
    g.m_FromWar = 1;
    g.m_ReturnScene = nullptr;
    if (f.m_Map.StartWar({a, o, false, 0})) {
        g.m_AttackedThisMonth = 1;
        return;
    }
    // The war could not be set up: nothing was fought, the month goes on.
    g.m_FromWar = 0;
    f.Rebuild(kBattleMenu);
    // The screen was faded out before the war was tried, so it has to be faded in again for the
    // rebuilt menu to be seen.
    FadeScreen(1, wnd);
}

void PlunderFlow(CFlow& f) {
    CGameMain& g = f.m_Game;
    f.Prompt("要派誰進行略奪？"_b5);
    auto dlg = f.WarriorDlg(f.ArmyId(), 1);
    if (CWarrior* agent = f.Choose(*dlg)) {
        g.m_Agent = agent;
        f.Prompt("要派遣至哪個國家？ \n\n按右鍵取消。"_b5);
        CArmy* target = f.m_Map.PickArmy();
        // A cancelled pick is silent, while the player's own army gets a refusal; both end the
        // command without asking for another target.
        if (target && target != f.m_Army) {
            g.m_TargetArmy = target;
            g.m_TargetCountry = nullptr;
            if (f.Confirm(agent, f.Line(agent, 2, 6))) {
                ApplyPlunder(f.Campaign());
                f.Show();
            }
        } else if (target) {
            f.Refuse("當地是我軍的勢力範圍。"_b5, 3000);
        }
    }
    f.Rebuild(kBattleMenu);
}

void TrainFlow(CFlow& f) {
    CGameMain& g = f.m_Game;
    if (f.Money() < 50) {
        f.Refuse(f.Line(f.m_Advisor, 2, 19));
        return f.Rebuild(kBattleMenu);
    }
    f.Prompt(f.Line(f.m_Advisor, 2, 17));
    auto dlg = f.WarriorDlg(f.ArmyId(), 1);
    if (CWarrior* agent = f.Choose(*dlg)) {
        g.m_Agent = agent;
        if (f.Confirm(agent, f.Line(agent, 2, 18))) {
            ApplyTrain(f.Campaign());
            int& money = f.m_Army->m_Stock[f.m_Army->m_Currency & 3];
            // The cost is taken here, after the training, and not when the agent is confirmed: 60
            // money leaves 10. The floor keeps the stock from going below zero even if it has
            // changed since the test at the top.
            money = std::max(money - 50, 0);
            f.Show();
        }
    }
    f.Rebuild(kBattleMenu);
}

// ------------------------------------------------------------------ personnel month

// The change between front line and reserve of w (the system menu's or the post's variant).
void FormationChange(CFlow& f, CWarrior& w, bool systemVariant) {
    CArmy& army = *f.m_Army;
    // The warrior must sit in a slot of the player's army; otherwise nothing happens and nothing
    // is said.
    int s = army.SlotOf(w.m_Id);
    if (s < 0) return;
    // No partner is needed when the other line has a free place, and none is asked for when the
    // move would empty the front line; FormationMove deals with both. The partner dialog is thus
    // left for a full other line, where the two warriors trade places.
    if (FrontWouldEmpty(army, s) || OtherLineHasRoom(army, s)) {
        FormationMove(f.m_Game, army, w, systemVariant);
        f.Show();
        return;
    }
    CChangePostDlg dlg(&f.m_Map, army.m_Id, w.m_Id, f.m_Map.MainWnd());
    if (dlg.DoModal() != 1) return;
    CWarrior* partner = f.m_Game.GetWarrior(dlg.m_Chosen);
    if (!partner) return;
    FormationSwap(f.m_Game, army, w, *partner, systemVariant);
    f.Show();
}

void AssignPostFlow(CFlow& f) {
    CGameMain& g = f.m_Game;
    f.Prompt("要變更誰的職務呢？"_b5);
    auto dlg = f.WarriorDlg(f.ArmyId(), 0);
    CWarrior* w = f.Choose(*dlg);
    if (!w) return f.Rebuild(kPersonnelMenu);
    g.m_Agent = w;
    CSelectPostDlg posts(&f.m_Map, f.ArmyId(), w->m_Id, f.m_Map.MainWnd());
    if (posts.DoModal() != 1) return f.Rebuild(kPersonnelMenu);
    int post = posts.SelectedPost();
    // The question comes before the kind of post is looked at, so for a change of line the partner
    // is chosen after the yes, and cancelling that dialog still leaves the line-up unchanged.
    if (!f.YesNo("確定嗎？"_b5)) return f.Rebuild(kPersonnelMenu);
    if (post == CSelectPostDlg::kChangeLine) {
        FormationChange(f, *w, false);
    } else {
        AssignPost(f.Campaign(), *f.m_Army, *w, post);
        f.Show();
    }
    f.Rebuild(kPersonnelMenu);
}

void ExploreFlow(CFlow& f) {
    CGameMain& g = f.m_Game;
    // Refusals and cancels up to the confirmation do not use up the month's search. From the
    // confirmation on it counts as made, whether or not somebody is found or taken in.
    if (g.m_ExploredThisMonth == 1) {
        f.Refuse("探索行動為每月一次。"_b5);
        return f.Rebuild(kPersonnelMenu);
    }
    if (f.MemberCount() >= 10) {
        f.Refuse("無法再增加伙伴。"_b5);
        return f.Rebuild(kPersonnelMenu);
    }
    f.Prompt("誰要外出探索呢？"_b5);
    auto dlg = f.WarriorDlg(f.ArmyId(), 1);
    CWarrior* agent = f.Choose(*dlg);
    if (!agent) return f.Rebuild(kPersonnelMenu);
    g.m_Agent = agent;
    if (!f.Confirm(agent, f.Line(agent, 1, 1))) return f.Rebuild(kPersonnelMenu);
    g.m_FoundWarrior = Explore(g, f.m_Army, agent);
    if (CWarrior* found = g.m_FoundWarrior) {
        QueueNews(g, found, Format("找到了%s"_b5, found->m_Name), 0, "Event023");
        f.Show();
        if (f.Confirm(agent, Format("要讓%s加入陣營嗎？"_b5, found->m_Name))) {
            RecruitFound(f.Campaign());
            int script = f.ScriptFor(agent, found);
            // The script plays only if the found warrior really holds a slot now, not merely
            // because the player said yes. This branch returns early, so it has to mark the
            // month's search itself before the screen changes.
            if (script >= 0 && f.m_Army->SlotOf(found->m_Id) >= 0) {
                g.m_ExploredThisMonth = 1;
                f.Show();
                if (!f.Left()) f.PlayScript(script);
                return;
            }
            f.Show();
        }
    } else {
        // Also called when nobody was found, with m_FoundWarrior null, so the outcome of an empty
        // search goes through the same function.
        RecruitFound(f.Campaign());
        f.Show();
    }
    g.m_ExploredThisMonth = 1;
    f.Rebuild(kPersonnelMenu);
}

// ------------------------------------------------------------------ the system menu

void ShowMenuAgain(CFlow& f) {
    // Puts back the menu already stored in the game instead of building a new one. SystemMenu
    // clears the rows from the panel before its dialog opens, which is why they must be shown
    // again.
    if (f.Left()) return;
    f.m_Map.HighlightArmy(f.m_Army, true);
    f.m_Map.ShowCommandMenu(f.m_Game.m_CommandMenu);
}

void Options(CFlow& f) {
    CGameMain& g = f.m_Game;
    // The dialog knows two speeds, the game a waiting value: 1 is passed in as fast and anything
    // else as slow. Accepting writes back 1 or 5, so a value of 3 would become 5.
    COptionDialog dlg(&f.m_Map, g.m_MusicOn, g.m_PlayMovies, g.m_NewsWait == 1 ? 1 : 0,
                      f.m_Map.MainWnd());
    if (dlg.DoModal() == 1) {
        g.m_MusicOn = dlg.m_Music;
        g.m_PlayMovies = dlg.m_Animation;
        g.m_NewsWait = dlg.m_SpeedFast ? 1 : 5;
        f.m_Map.ApplyMusicOption(g.m_MusicOn != 0);
    }
    ShowMenuAgain(f);
}

void LoadGame(CFlow& f) {
    CGameMain& g = f.m_Game;
    if (!f.YesNo("目前遊戲已終止，要讀取其它的嗎？"_b5)) return;
    // The dialog loads the slot itself: a slot that cannot be read is told there and leaves
    // the campaign as it was, so a failed load never strands the player in a reset game.
    CSaveLoadDlg dlg(&f.m_Map, CSaveLoadDlg::kLoad, f.m_Map.MainWnd());
    if (dlg.DoModal() != 1) return;
    // What belongs to the screen that is left, not to the saved campaign, goes with it.
    g.m_NewsQueue.Clear();
    g.m_CommandMenu.Clear();
    g.m_ReturnScene = nullptr;
    g.m_WarWon = 0;
    g.m_CastleTaken = 0;
    for (int& v : g.m_ScriptVars) v = -1;
    // Tells the new map screen how it was reached; the marks for a return from a war or a script
    // are dropped so that they do not apply to the loaded game.
    g.m_FromLoad = 1;
    g.m_FromWar = 0;
    g.m_FromScript = 0;
    CMainWnd* wnd = f.m_Map.MainWnd();
    f.m_Map.Leave(0);
    if (wnd) wnd->SetScene(std::make_unique<CMainMapScene>(wnd), 4, 0);
}

void SaveGame(CFlow& f) {
    if (!f.YesNo("要儲存遊戲進度嗎？"_b5)) return;
    CSaveLoadDlg dlg(&f.m_Map, CSaveLoadDlg::kSave, f.m_Map.MainWnd());
    if (dlg.DoModal() != 1) return;
    CNews news;
    news.m_Text = "儲存進度完成。"_b5;
    news.m_QueuedAt = TickCount();
    // The message is handed to the map directly instead of through the news queue, so it carries
    // its own time stamp.
    f.m_Map.ShowNewsNow(std::move(news));
}

void Quit(CFlow& f) {
    if (!f.YesNo("確定要結束遊戲嗎？"_b5)) return;
    CMainWnd* wnd = f.m_Map.MainWnd();
    // The fade runs before the quit message is posted, while the window is still there to draw on.
    FadeScreen(0, wnd);
    if (wnd) wnd->PostQuitMessage(0);
}

}  // namespace

// ------------------------------------------------------------------ the hooks

void BuildCommandMenu(CMainMapScene& map, int kind) {
    CGameMain* g = map.Game();
    if (!g) return;
    BuildMonthMenu(*g, g->m_CommandMenu, kind);
    // Filling the stored menu and entering phase 2 belong together: CommandClick later reads the
    // kind and the row ids from this same menu.
    g->m_MapPhase = 2;
}

void CommandClick(CMainMapScene& map, int x, int y) {
    CFlow f(map);
    // Without an army there is nothing to command, so the phase ends at once.
    if (!f.Valid()) return map.EndCommandPhase();
    CFrameMessage& menu = f.m_Game.m_CommandMenu;
    int kind = menu.kind;
    // A click beside the rows gives a negative id, which matches no command: a month's menu is
    // then built again, while the two sub-menus ignore it.
    int id = menu.IdAt(map.HitMenuItem(x, y));
    // The prompts of a command stand alone in the panel: its menu rows go while it runs.
    if (id >= 0 && id != kEndCommands) map.MessageFrame().ClearChoices();
    switch (kind) {
        case kTaxMenu:
            if (id == 201) return Trade(f);
            if (id == 202) return Conscript(f);
            break;
        case kDiplomacyMenu:
            if (id == 221) return Alliance(f);
            if (id == 222) return Persuade(f);
            if (id == 223) {
                if (f.Money() < 10) {
                    f.Refuse("物資不足。"_b5);
                    return f.Rebuild(kDiplomacyMenu);
                }
                return f.Rebuild(kConspiracyMenu);
            }
            break;
        case kStrategyMenu:
            if (id == 231 || id == 232) return Works(f, id == 231);
            break;
        case kBattleMenu:
            if (id == 211) return Attack(f);
            if (id == 212) return PlunderFlow(f);
            if (id == 213) return TrainFlow(f);
            break;
        case kPersonnelMenu:
            if (id == 241) return AssignPostFlow(f);
            if (id == 242) return ExploreFlow(f);
            break;
        case kTradeMenu:
            if (id == 302) return TradeLoop(f, true);
            if (id == 301) return TradeLoop(f, false);
            if (id == 303) return f.Rebuild(kTaxMenu);
            return;  // a miss in the sub-menu does nothing
        case kConspiracyMenu:
            if (id >= 305 && id <= 307) return Conspiracy(f, id);
            if (id == 308) return f.Rebuild(kDiplomacyMenu);
            return;
        default:
            return map.EndCommandPhase();
    }
    // Reached from the five month menus only, since the sub-menus return above. An id that none of
    // them knows simply reopens the same menu.
    if (id == kEndCommands) return EndCommands(f, kind);
    f.Rebuild(kind);
}

void SystemMenu(CMainMapScene& map) {
    CFlow f(map);
    if (!f.Valid()) return;
    map.MessageFrame().ClearChoices();
    CSelectCommandDlg dlg(&map, f.ArmyId(), map.MainWnd());
    if (dlg.DoModal() != 1 || dlg.Selection() < 0) return ShowMenuAgain(f);
    CGameMain& g = f.m_Game;
    switch (dlg.Selection()) {
        case 0: {
            f.Prompt("請選擇勢力情報。\n\n按右鍵取消。"_b5);
            if (CArmy* a = map.PickArmy()) CArmyInfoDlg(&map, a->m_Id, map.MainWnd()).DoModal();
            return ShowMenuAgain(f);
        }
        case 1: {
            auto warriors = f.WarriorDlg(f.ArmyId(), 0);
            while (!f.Left()) {
                CWarrior* w = f.Choose(*warriors);
                if (!w) break;
                // Closing the information with any result but 0 returns to the warrior list, so
                // several warriors can be read in turn. A result of 0 means the window closed and
                // ends the loop.
                if (CWarriorInfoDlg(&map, f.ArmyId(), w->m_Id, map.MainWnd()).DoModal() == 0) break;
            }
            return;
        }
        case 2: {
            f.Prompt("請選擇國家情報。\n\n按右鍵取消。"_b5);
            // The country's owner is passed along with its id, so the information follows whoever
            // holds the country now, not the player's faction.
            if (CCountry* c = map.PickCountry())
                CCountryInfoDlg(&map, c->m_Owner, c->m_Id, map.MainWnd()).DoModal();
            return ShowMenuAgain(f);
        }
        case 3: {
            f.Prompt("要替換哪一位？"_b5);
            auto warriors = f.WarriorDlg(f.ArmyId(), 0);
            if (CWarrior* w = f.Choose(*warriors)) {
                FormationChange(f, *w, true);
                ShowMenuAgain(f);
            }
            return;
        }
        case 4:
            return Options(f);
        case 5:
            return LoadGame(f);
        case 6:
            return SaveGame(f);
        case 7:
            return Quit(f);
        default:
            (void)g;
            return;
    }
}

void HandleCaptives(CMainMapScene& map, CArmy* defeated) {
    CFlow f(map);
    if (!f.Valid()) return;
    CGameMain& g = f.m_Game;
    CMainWnd* wnd = map.MainWnd();
    // Closing the window is blocked while captives are being decided. The earlier value is kept
    // and put back at the end, so a block that was already set stays set; a return added in
    // between would have to restore it too.
    std::uint8_t blocked = wnd ? wnd->m_CloseBlocked : 0;
    if (wnd) wnd->m_CloseBlocked = 1;
    CWarrior* ruler = g.GetWarrior(f.m_Army->m_Ruler);
    // Goes through the slots from last to first and skips those without a warrior. With no
    // defeated army the loop does not run, and only the closing message appears.
    for (int i = CArmy::kSlots - 1; defeated && i >= 0 && !f.Left(); --i) {
        CWarrior* w = g.GetWarrior(defeated->m_Members[i]);
        if (!w) continue;
        bool offered = false;
        bool joined = false;
        int charm = ruler ? ruler->m_Charm : 0;
        // The captive offers himself when his loyalty is low against the ruler's charm. With a
        // charm of 80 and a roll of 5 the limit is 245: loyalty 30 gives 240 and he offers, 31
        // gives 248 and he does not. The member count is taken afresh for each captive, as those
        // before him may have filled the army.
        if (f.MemberCount() < 10 && w->m_Loyalty * 8 < charm * 3 + Random(11)) {
            offered = true;
            CFrameMessage offer;
            offer.speaker = w;
            std::string help = g.SituationLine(w, 2, 15);
            offer.AddItem(std::string("伙伴"_b5), help, 1);
            offer.AddItem(std::string("取消"_b5), help, 2);
            offer.hover = 0;  // the offer's question shows with the menu, before any move
            if (map.RunMenu(offer) == 1 && JoinArmy(*f.m_Army, *w)) {
                joined = true;
                QueueNews(g, f.m_Advisor, Format("%s已成為伙伴。"_b5, w->m_Name), 3000);
                f.Show();
            }
        }
        // Also reached when an offer was declined or JoinArmy failed, so the player still decides
        // what becomes of him.
        if (!joined && !f.Left()) {
            CFrameMessage fate;
            fate.speaker = f.m_Advisor;
            std::string help = Format("要將%s如何處置？"_b5, w->m_Name);
            fate.AddItem(std::string("釋放"_b5), help, 311);
            fate.AddItem(std::string("處決"_b5), help, 312);
            // Persuasion is a choice only while the army has room and the captive made no offer of
            // his own; after a declined offer, release and execution remain.
            if (f.MemberCount() < 10 && !offered)
                fate.AddItem(std::string("勸誘"_b5), std::string(), 313);
            fate.hover = 0;
            switch (map.RunMenu(fate)) {
                case 311:
                    // Release sets the army to 40, just past the ids 0..39 that the relation
                    // tables accept. Execution uses 999 instead, the value that also marks an
                    // empty member slot.
                    w->m_Army = 40;
                    QueueNews(g, w, g.SituationLine(w, 2, 14), 3000);
                    break;
                case 312:
                    w->m_Army = 999;
                    QueueNews(g, w, g.SituationLine(w, 2, 13), 3000);
                    break;
                case 313:
                    // JoinArmy runs only after the persuasion succeeds. If either fails, the
                    // captive goes free as with a release, but loses his soldiers as well.
                    if (PersuadeCaptive(g, f.m_Army, w) && JoinArmy(*f.m_Army, *w)) {
                        QueueNews(g, f.m_Advisor, Format("%s已成為伙伴。"_b5, w->m_Name), 3000);
                    } else {
                        w->m_Soldiers = 0;
                        w->m_Army = 40;
                        QueueNews(g, w, g.SituationLine(w, 2, 14), 3000);
                    }
                    break;
                default:
                    break;
            }
            f.Show();
        }
        // The slot in the beaten army is emptied whatever was decided, including for a captive who
        // joined; otherwise he would be listed in two armies.
        defeated->m_Members[i] = 999;
    }
    if (!f.Left()) {
        QueueNews(g, Messenger(g, ruler), "戰後處理完畢。"_b5, 3000);
        f.Show();
    }
    if (wnd) wnd->m_CloseBlocked = blocked;
}

void InstallCommands() {
    // Has to run before the map uses these hooks, as they are how it reaches the menus, the system
    // dialog, the captives and the item screen.
    CMapHooks& hooks = MapHooks();
    hooks.buildMenu = BuildCommandMenu;
    hooks.commandClick = CommandClick;
    hooks.systemMenu = SystemMenu;
    hooks.handleCaptives = HandleCaptives;
    hooks.itemScene = MakeItemScene;
}

}  // namespace valdane

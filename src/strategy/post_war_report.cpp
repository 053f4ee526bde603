/*
 * Turns the outcome of a war into news for the player and carries out its political result. Who
 * owned the target country beforehand decides whether the war is told as a defence or as an
 * attack. Within each case the two war flags select the messages, a possible change of owner and
 * the ruin of a faction left without land. The returned flags tell the caller which follow-up is
 * due.
 */
#include "strategy/post_war_report.h"

#include "core/big5_literal.h"
#include "core/format.h"
#include "core/random.h"

namespace valdane {

CWarrior* Messenger(CGameMain& game, const CWarrior* ruler) {
    if (!ruler) return nullptr;
    return game.GetWarrior(250 + ruler->m_SoldierType);
}

namespace {

void Queue(CGameMain& game, CWarrior* speaker, std::string text, bool wait) {
    CNews news;
    news.m_Speaker = speaker;
    news.m_Text = std::move(text);
    news.m_QueuedAt = TickCount();
    // A waiting entry carries the duration 0, the others 3000.
    news.m_Duration = wait ? 0 : 3000;
    game.m_NewsQueue.Add(std::move(news));
}

// The faction is gone: no relations either way, its members free but still in its slots.
void Ruin(CGameMain& game, CArmy* f) {
    f->m_State = CArmy::kDestroyed;
    for (auto& r : f->m_Relation) r = 0;
    // The id is used as an index into the other factions' relations, so only 0 to 39 may pass; 40
    // is the number given to free warriors.
    if (f->m_Id >= 0 && f->m_Id < 40)
        for (CArmy& other : game.m_ArmyList.Records())
            if (!other.IsDestroyed()) other.m_Relation[f->m_Id] = 0;
    for (int id : f->m_Members)
        if (CWarrior* w = game.GetWarrior(id)) w->m_Army = 40;
}

}  // namespace

CPostWarReport BuildPostWarReport(CGameMain& game) {
    CPostWarReport report;
    CCountry* target = game.m_TargetCountry;
    CArmy* enemy = game.m_TargetArmy;
    CArmy* player = game.PlayerArmy();
    // Without a target country or a player faction nothing is queued or changed, and both flags
    // stay false.
    if (!target || !player) return report;
    CWarrior* ruler = game.GetWarrior(player->m_Ruler);
    CWarrior* messenger = Messenger(game, ruler);
    std::string rulerName = ruler ? ruler->m_Name : std::string();
    std::string enemyName = enemy ? enemy->m_Name : std::string();
    auto lament = [&] {
        Queue(game, ruler, Format("%s令人失望！"_b5, game.Phrase(ruler, 23)), true);
    };

    if (target->m_Owner == player->m_Id) {
        if (game.m_WarWon == 0 && game.m_CastleTaken == 1) {
            Queue(game, messenger, Format("%s、\n‧‧‧很可惜！我軍敗北‧‧‧"_b5, rulerName), true);
            lament();
            target->m_Barrier = 1;
            // With no enemy faction, or one numbered 40 or more, the country gets the owner 999
            // instead: enemy 7 takes it as 7, enemy 40 leaves it at 999.
            target->m_Owner = !enemy || enemy->m_Id >= 40 ? 999 : enemy->m_Id;
            // Counted after the handover, so 0 means that this was the player's last country.
            if (game.m_CountryList.CountOwned(player) == 0) {
                // The player's faction falls like any other: no ally keeps a bond with it.
                Ruin(game, player);
                report.playerRuined = true;
            }
        } else if (game.m_WarWon == 1) {
            Queue(game, messenger, Format("%s！\n我軍勝利。"_b5, rulerName), false);
            Queue(game, messenger, Format("%s已撤退。"_b5, enemyName), false);
        } else {
            Queue(game, messenger, Format("%s已撤退。"_b5, enemyName), false);
        }
        return report;
    }

    // Both flags are needed here: a won battle without the castle is still reported as a retreat,
    // and the owner stays.
    if (game.m_WarWon == 1 && game.m_CastleTaken == 1) {
        Queue(game, messenger, Format("%s！\n我軍勝利。"_b5, rulerName), false);
        Queue(game, messenger, Format("%s成為我們的統治國。"_b5, target->m_Name), false);
        CArmy* defeated = game.GetArmy(target->m_Owner);
        // Counted before the handover, so the target itself is still included and 1 means nothing
        // else is left. The old owner must be looked up before the owner changes below, or the
        // player would be found instead.
        if (defeated && game.m_CountryList.CountOwned(defeated) <= 1) {
            Queue(game, messenger, std::string("開始進行戰後處理。"_b5), true);
            Ruin(game, defeated);
            report.captives = true;
        }
        target->m_Owner = player->m_Id;
    } else {
        Queue(game, messenger, Format("%s‧‧我軍無法攻克城池\n不得已只好撤退了"_b5, rulerName),
              false);
        lament();
    }
    return report;
}

}  // namespace valdane

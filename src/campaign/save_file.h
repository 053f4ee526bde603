#pragma once
// Save files: the campaign in one of five numbered slots of the history folder, as the
// serialised form of CGameMain. A short header (CFileInfo) comes first so the slot dialog can
// show each slot's faction, date and strength without loading the whole campaign.
//
// The file is little-endian and has no class tags and no record counts: the countries,
// factions and warriors are written in table order and read back over the records the tables
// created. A save goes through a temporary file of its own (two programs saving to one slot
// never share one) that replaces the slot only once it is complete on disk, and a load changes the
// campaign only after the whole file was read and checked, so neither a failed save nor a damaged
// file ever costs the player a campaign.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/archive.h"

namespace valdane {

class CGameMain;

// The header of a save file: what the slot dialog shows.
class CFileInfo {
  public:
    static constexpr std::int32_t kVersion = 2;
    static constexpr std::int32_t kKind = 1;

    std::int32_t m_Version = kVersion;
    std::int32_t m_Kind = kKind;
    std::int32_t m_PlayerArmy = 999;
    std::int32_t m_Year = 0;
    std::int32_t m_Month = 0;
    std::string m_ArmyName;   // the player's faction
    std::string m_RulerName;  // its ruler
    std::int32_t m_Power = 0;
    std::int32_t m_Countries = 0;
    std::int32_t m_Members = 0;
    std::int32_t m_Soldiers = 0;

    // The header of the campaign as it stands: the player's faction, the date and the
    // faction's total power, countries, members and soldiers.
    void Fill(CGameMain& gameMain);
    void Serialize(CArchive& ar);
    // What this game writes: version 2, kind 1, a competing faction, a month 1..12 of a
    // year from 997 on, no negative counts.
    bool IsPlausible() const;

    bool operator==(const CFileInfo&) const = default;
};

class CSaveFile {
  public:
    static constexpr int kSlots = 5;
    // Larger files are not save files of this game (one is about 90 KB).
    static constexpr size_t kMaxFileSize = 16u << 20;

    // The slot's file in the history folder; empty for a slot outside 0..4.
    static std::string SlotPath(const CGameMain& game, int slot);

    // Writes the campaign into the slot. False when the file could not be written; the
    // slot's previous file is then untouched and *why (if given) tells the reason: "No space
    // left on device", "Read-only file system", "No such file or directory" (no history
    // folder) and the like.
    static bool Save(CGameMain& game, int slot, std::string* why = nullptr);
    // Reads the slot into the campaign (which holds the game's tables, freshly initialised or
    // not). On success m_FromLoad is 1 and m_TurnIndex is the stored value, so the saved
    // faction's turn runs again. A missing, short, damaged or foreign file gives false and
    // leaves the campaign exactly as it was.
    static bool Load(CGameMain& game, int slot);
    // Reads only the header of the slot's file; info is changed only on success.
    static bool ReadHeader(const CGameMain& game, int slot, CFileInfo& info);

    // The same on any file path (the headless simulator's --save and --load). Only a
    // regular file of at most kMaxFileSize bytes is read; a FIFO or a device is refused.
    static bool SaveToFile(CGameMain& game, const std::string& path, std::string* why = nullptr);
    static bool LoadFromFile(CGameMain& game, const std::string& path, std::string* why = nullptr);
    static bool ReadHeaderFromFile(const std::string& path, CFileInfo& info);

    // The same on bytes.
    static std::vector<std::uint8_t> Store(CGameMain& game);
    static bool Restore(CGameMain& game, std::span<const std::uint8_t> bytes);
    static bool ReadHeader(std::span<const std::uint8_t> bytes, CFileInfo& info);
};

}  // namespace valdane

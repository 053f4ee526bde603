#pragma once
// The pictures of a battle, loaded once when the battle begins through the data layer's
// picture interface and kept as 5-6-5 surfaces with their colour keys. A picture that
// cannot be loaded is absent and simply not drawn.
#include <array>
#include <memory>
#include <string>

#include "battle/battle_state.h"
#include "data/image.h"
#include "present/surface.h"

namespace valdane {

// Catalogue names of the battle's pictures.
std::string SoldierImageName(int side, int soldierType, int frame);  // empty: no picture set
std::string TerrainImageName(int terrain);
std::string FaceImageName(int face);
std::string DragonImageName(int kind, int frame);  // frame 0..9
int WallStyle(int castleWarriorId);                // 1..5
int CastleStyle(int castleWarriorId);              // 1..5

// Converts a picture into a surface; the key (if any) becomes its colour key.
std::unique_ptr<CSurface> SurfaceFromImage(const IImage& image, std::optional<Pixel16> key);

class CBattleImages {
  public:
    static constexpr int kCastlePictures =
        15;  // 0 wall, 1..3 stones, 4..5 and 6..9 impact, 10..14 smoke
    static constexpr int kExplosionFrames = 13;

    // Loads every picture the battle shows (side 0's figures only in a field battle).
    void Load(IImageLoader& loader, const BattleState& state);
    void Clear();

    const CKeyedSprite* Soldier(int side, int frame) const {
        return frame >= 0 && frame < kSoldierFrames
                   ? m_Soldiers[static_cast<size_t>(side)][static_cast<size_t>(frame)].get()
                   : nullptr;
    }
    const CSurface* Dot(int side, int mask) const {
        return mask >= 1 && mask <= 15
                   ? m_Dots[static_cast<size_t>(side)][static_cast<size_t>(mask)].get()
                   : nullptr;
    }
    const CSurface* Digit(int d) const {
        return d >= 0 && d <= 9 ? m_Digits[static_cast<size_t>(d)].get() : nullptr;
    }
    const CSurface* CastlePicture(int frame) const {
        return frame >= 0 && frame < kCastlePictures
                   ? m_CastlePictures[static_cast<size_t>(frame)].get()
                   : nullptr;
    }
    const CSurface* DragonFrame(int frame) const {
        return frame >= 0 && frame < kDragonFrames ? m_Dragon[static_cast<size_t>(frame)].get()
                                                   : nullptr;
    }
    const CSurface* BreathFrame(int n) const {  // 1..12
        return n >= 1 && n <= kBreathFrames ? m_Breath[static_cast<size_t>(n - 1)].get() : nullptr;
    }
    // The explosion sheet's frames lie side by side, all of the same width.
    CRect ExplosionFrame(int frame) const;

    std::unique_ptr<CKeyedSprite> m_Soldiers[2][kSoldierFrames];
    std::unique_ptr<CSurface> m_Background;
    std::unique_ptr<CSurface> m_TopPanel;
    std::unique_ptr<CSurface> m_BottomPanel;
    std::unique_ptr<CSurface> m_Faces[2];
    std::unique_ptr<CSurface> m_Dots[2][16];
    std::unique_ptr<CSurface> m_Digits[10];
    std::unique_ptr<CSurface> m_MovieBackdrop;
    std::unique_ptr<CSurface> m_Shadow;
    std::unique_ptr<CSurface> m_Castle;
    std::unique_ptr<CSurface> m_CastlePictures[kCastlePictures];
    std::unique_ptr<CSurface> m_Explosion;  // the "bomber" sheet
    std::unique_ptr<CSurface> m_Dragon[kDragonFrames];
    std::unique_ptr<CSurface> m_Breath[kBreathFrames];
};

}  // namespace valdane

/*
 * Names the battle's pictures and turns them into 5-6-5 surfaces. Load asks the loader for one
 * catalogue name after another through two small helpers, one with a colour key and one without,
 * and files the surfaces in arrays that the getters index by frame number. Which pictures are
 * loaded depends on the kind of battle. CBattleRules::Start must have filled the state first,
 * because the soldier types and the dragon's kind are set there.
 */
#include "battle/battle_images.h"

#include "data/resource_names.h"

namespace valdane {

namespace {

// Indexed by warrior id less one: warrior 5 reads entry 4, which gives wall style 2 here and
// castle style 1 in the next table.
constexpr int kWallStyles[40] = {2, 4, 5, 4, 2, 4, 4, 4, 4, 4, 4, 4, 5, 4, 4, 5, 4, 4, 4, 5,
                                 5, 4, 5, 5, 4, 4, 5, 1, 1, 4, 3, 4, 5, 4, 4, 5, 5, 4, 5, 3};
constexpr int kCastleStyles[40] = {1, 5, 3, 5, 1, 5, 5, 5, 5, 5, 5, 5, 3, 5, 5, 3, 5, 5, 5, 3,
                                   3, 5, 3, 3, 5, 5, 3, 4, 4, 5, 5, 5, 3, 5, 5, 3, 3, 5, 3, 2};

// Ids outside 1..40, such as 999, get style 1, so a caller can build a picture name from whatever
// id it has.
int StyleOf(const int (&table)[40], int warriorId) {
    if (warriorId < 1 || warriorId > 40) return 1;
    int v = table[warriorId - 1];
    return v >= 1 && v <= 5 ? v : 1;
}

}  // namespace

// The frame layout of the battle and the picture sheets it is drawn from agree.
static_assert(kMarchLast - kMarchFirst + 1 == res::kSoldierSheetPictures[0]);
static_assert(kFightLast - kFightFirst + 1 == res::kSoldierSheetPictures[1]);
// The empty frame has a catalogue entry of its own, so the falling pictures stop one short of it.
static_assert(kEmptyFrame - kFallFirst == res::kSoldierSheetPictures[2]);
static_assert(kBlownLast - kBlownFirst + 1 == res::kSoldierSheetPictures[3]);
static_assert(kDragonFrames == res::kDragonEntryFrames);
static_assert(kDragonFrameWidth == res::kDragonPictureWidth &&
              kDragonFrameHeight == res::kDragonPictureHeight);
static_assert(kBreathFrames == res::kDragonBreath.last);

std::string SoldierImageName(int side, int soldierType, int frame) {
    if (soldierType < 0 || soldierType >= res::kSoldierSpriteTypes || frame < 0 ||
        frame >= kSoldierFrames)
        return {};
    if (frame == kEmptyFrame) return std::string(res::kSoldierEmptyFrame);
    // The standing pose (frame 0) is the first walking picture.
    if (frame <= kMarchLast)
        return res::SoldierEntry(side, soldierType, res::ESoldierSheet::Walk, frame - kMarchFirst);
    if (frame <= kFightLast)
        return res::SoldierEntry(side, soldierType, res::ESoldierSheet::Fight, frame - kFightFirst);
    if (frame < kEmptyFrame)
        return res::SoldierEntry(side, soldierType, res::ESoldierSheet::Fall, frame - kFallFirst);
    return res::SoldierEntry(side, soldierType, res::ESoldierSheet::Blown, frame - kBlownFirst);
}

std::string TerrainImageName(int terrain) { return res::TerrainEntry(terrain); }

std::string FaceImageName(int face) { return res::EntryOf(res::kBattleFace, face); }

std::string DragonImageName(int kind, int frame) { return res::DragonEntry(kind, frame); }

int WallStyle(int castleWarriorId) { return StyleOf(kWallStyles, castleWarriorId); }
int CastleStyle(int castleWarriorId) { return StyleOf(kCastleStyles, castleWarriorId); }

std::unique_ptr<CSurface> SurfaceFromImage(const IImage& image, std::optional<Pixel16> key) {
    auto s = std::make_unique<CSurface>(image.Width(), image.Height());
    for (int y = 0; y < s->Height(); ++y) {
        Pixel16* row = s->Row(y);
        for (int x = 0; x < s->Width(); ++x) {
            std::uint32_t c = 0;
            // A pixel the picture gives no colour for becomes 0: transparent under a key of 0,
            // otherwise black.
            row[x] = image.PixelColor(x, y, c) ? ColorTo565(c) : 0;
        }
    }
    if (key) s->SetColorKey(*key);
    return s;
}

CRect CBattleImages::ExplosionFrame(int frame) const {
    if (!m_Explosion || frame < 0 || frame >= kExplosionFrames) return {};
    // Columns left over by the division are ignored: a sheet 1305 wide gives 13 frames of 100 and
    // drops 5.
    int w = m_Explosion->Width() / kExplosionFrames;
    return CRect::FromSize(frame * w, 0, w, m_Explosion->Height());
}

// Assigning a fresh object frees the surfaces, so pointers got earlier from Soldier, Dot and the
// other getters are dead afterwards. Load begins with this too.
void CBattleImages::Clear() { *this = CBattleImages{}; }

void CBattleImages::Load(IImageLoader& loader, const BattleState& state) {
    Clear();
    auto keyed = [&](const std::string& name,
                     Pixel16 key = kMagentaKey) -> std::unique_ptr<CSurface> {
        // SoldierImageName gives an empty name for an unknown soldier type; the frame then stays
        // null.
        if (name.empty()) return nullptr;
        auto image =
            loader.LoadImage(name, key == kMagentaKey ? EImageUse::Sprite : EImageUse::Plain);
        return image ? SurfaceFromImage(*image, key) : nullptr;
    };
    auto plain = [&](const std::string& name) -> std::unique_ptr<CSurface> {
        auto image = loader.LoadImage(name, EImageUse::Plain);
        return image ? SurfaceFromImage(*image, std::nullopt) : nullptr;
    };

    for (int side = 0; side < 2; ++side) {
        // Start leaves side 0 without figures in a castle or dragon battle, so their pictures
        // would go unused.
        if (side == 0 && !state.IsField()) continue;
        int type = state.m_Side[static_cast<size_t>(side)].m_SoldierType;
        for (int f = 0; f < kSoldierFrames; ++f)
            if (auto s = keyed(SoldierImageName(side, type, f)))
                m_Soldiers[side][f] = std::make_unique<CKeyedSprite>(std::move(*s));
    }
    m_Background = plain(TerrainImageName(state.m_Terrain));
    m_TopPanel = keyed(std::string(res::kBattleTopPanel));
    m_BottomPanel = plain(std::string(res::kBattleBottomPanel));
    for (int side = 0; side < 2; ++side) {
        int face = state.m_Side[static_cast<size_t>(side)].m_Face;
        // The dragon's portrait follows its kind, not the face number of its record.
        if (side == 0 && state.IsDragon()) face = res::DragonFace(state.m_DragonKind);
        // The rules set 999 when the warrior has no record; no portrait is loaded then.
        if (face != 999) m_Faces[side] = plain(FaceImageName(face));
    }
    for (int mask = 1; mask <= 15; ++mask) {
        m_Dots[0][mask] = keyed(res::EntryOf(res::kMiniMapMarkSide0, mask));
        m_Dots[1][mask] = keyed(res::EntryOf(res::kMiniMapMarkSide1, mask));
    }
    for (int d = 0; d < 10; ++d) m_Digits[d] = keyed(res::EntryOf(res::kTroopDigit, d));
    m_MovieBackdrop = plain(std::string(res::kBattleMovieBackdrop));

    // Key 0 makes black the transparent colour here instead of magenta, and keyed then asks for
    // the picture as Plain.
    if (state.IsCastle() || state.IsDragon())
        m_Explosion = keyed(std::string(res::kBattleExplosionSheet), 0);
    if (state.IsCastle()) {
        int castleWarrior = state.m_Side[0].m_WarriorId;
        m_CastlePictures[0] = keyed(res::EntryOf(res::kCastleWall, WallStyle(castleWarrior)));
        for (int i = 1; i <= 3; ++i)
            m_CastlePictures[i] = keyed(res::EntryOf(res::kCastleStone, i));
        // The offsets pack the series one behind the other: impact fire 2 lands in slot 5, impact
        // blast 1 in slot 6.
        for (int i = 1; i <= 2; ++i)
            m_CastlePictures[3 + i] = keyed(res::EntryOf(res::kCastleImpactFire, i));
        for (int i = 1; i <= 4; ++i)
            m_CastlePictures[5 + i] = keyed(res::EntryOf(res::kCastleImpactBlast, i));
        for (int i = 1; i <= 5; ++i)
            m_CastlePictures[9 + i] = keyed(res::EntryOf(res::kCastleSmoke, i));
        m_Shadow = keyed(std::string(res::kBattleCastleShadow));
        m_Castle = keyed(res::EntryOf(res::kCastleWhole, CastleStyle(castleWarrior)));
    }
    if (state.IsDragon()) {
        for (int f = 0; f < kDragonFrames; ++f)
            m_Dragon[f] = keyed(DragonImageName(state.m_DragonKind, f));
        for (int n = 1; n <= kBreathFrames; ++n)
            m_Breath[n - 1] = keyed(res::EntryOf(res::kDragonBreath, n));
    }
}

}  // namespace valdane

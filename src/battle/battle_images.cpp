#include "battle/battle_images.h"

#include "core/format.h"

namespace valdane {

namespace {

struct CSoldierArt {
    const char* folder;
    const char* prefix;
};

constexpr CSoldierArt kSoldierArt[] = {
    {"skeleton", "sk"},      {"goblin", "go"},
    {"villageperson", "vp"}, {"elf", "el"},
    {"magiccreature", "ma"}, {"wildbeast", "wb"},
    {"desertknight", "dn"},  {"kenpou", "ke"},
    {"cat", "ct"},           {"mpss", "ms"},
    {"asigaru", "as"},       {"frog", "fr"},
    {"wingknight", "wi"},    {"ninjya", "ni"},
    {"knight", "kn"},        {"pirate", "pi"},
    {"fighter", "fi"},       {"engel", "eg"},
    {"devil", "dv"},         {"dragonknight", "dk"},
    {"hiyokoworm", "hi"},    {"skelutonknighit", "sn"},
    {"youhei", "yo"},        {"desertguard", "dg"},
    {"sihandai", "si"},      {"mpss2", "m2"},
    {"mpss3", "m3"},         {"samurai", "sm"},
    {"masterNinja", "mn"},   {"whiteknight", "wk"},
    {"paradin", "pd"},
};
constexpr int kSoldierArtCount = static_cast<int>(std::size(kSoldierArt));

constexpr int kWallStyles[40] = {2, 4, 5, 4, 2, 4, 4, 4, 4, 4, 4, 4, 5, 4, 4, 5, 4, 4, 4, 5,
                                 5, 4, 5, 5, 4, 4, 5, 1, 1, 4, 3, 4, 5, 4, 4, 5, 5, 4, 5, 3};
constexpr int kCastleStyles[40] = {1, 5, 3, 5, 1, 5, 5, 5, 5, 5, 5, 5, 3, 5, 5, 3, 5, 5, 5, 3,
                                   3, 5, 3, 3, 5, 5, 3, 4, 4, 5, 5, 5, 3, 5, 5, 3, 3, 5, 3, 2};

constexpr const char* kTerrainNames[6] = {"iwa1", "suna", "kusa", "numa", "mori", "iwa2"};
constexpr const char* kDragonNames[6] = {"fure", "bara", "abis", "siru", "kure", "enpa"};

int StyleOf(const int (&table)[40], int warriorId) {
    if (warriorId < 1 || warriorId > 40) return 1;
    int v = table[warriorId - 1];
    return v >= 1 && v <= 5 ? v : 1;
}

}  // namespace

std::string SoldierImageName(int side, int soldierType, int frame) {
    if (soldierType < 0 || soldierType >= kSoldierArtCount || frame < 0 || frame >= kSoldierFrames)
        return {};
    const CSoldierArt& art = kSoldierArt[soldierType];
    const char* letter = side == 0 ? "A" : "B";
    if (frame == kEmptyFrame) return "battle\\fi_null";
    bool fourDigits = soldierType == 18;
    const char* number = fourDigits ? "%04d" : "%03d";
    std::string prefix = art.prefix;
    const char* sheet;
    int n;
    if (frame <= kMarchLast) {
        sheet = "walk";
        bool fromOne =
            soldierType == 12 || soldierType == 17 || soldierType == 20 || soldierType == 18;
        if (fromOne)
            n = frame + 1;
        else if (soldierType == 8)
            n = frame + 6;
        else
            n = frame + 11;
        // The standing pose (frame 0) is the first walking picture: 001, 006, 0001 or 011.
    } else if (frame <= kFightLast) {
        sheet = "figt";
        n = frame - kFightFirst + 1;
        if (soldierType == 22 && side == 0) prefix = "to";
    } else if (frame < kEmptyFrame) {
        sheet = "dwft";
        n = frame - kFallFirst + 1;
    } else {
        sheet = "dwbk";
        n = frame - kBlownFirst + 1;
        number = "%03d";  // the blown-away pictures always have three digits
    }
    return Format("battle\\%s\\%s_%s_%s", art.folder, prefix, sheet, letter) + Format(number, n);
}

std::string TerrainImageName(int terrain) {
    if (terrain < 0 || terrain > 5) terrain = 0;
    return Format("battle\\_back\\%s", kTerrainNames[terrain]);
}

std::string FaceImageName(int face) { return Format("Face\\%03d", face); }

std::string DragonImageName(int kind, int frame) {
    if (kind < 1 || kind > 6) kind = 1;
    return Format("battle\\dragon\\%s%03d", kDragonNames[kind - 1], frame + 1);
}

int WallStyle(int castleWarriorId) { return StyleOf(kWallStyles, castleWarriorId); }
int CastleStyle(int castleWarriorId) { return StyleOf(kCastleStyles, castleWarriorId); }

std::unique_ptr<CSurface> SurfaceFromImage(const IImage& image, std::optional<Pixel16> key) {
    auto s = std::make_unique<CSurface>(image.Width(), image.Height());
    for (int y = 0; y < s->Height(); ++y) {
        Pixel16* row = s->Row(y);
        for (int x = 0; x < s->Width(); ++x) {
            std::uint32_t c = 0;
            row[x] = image.PixelColor(x, y, c) ? ColorTo565(c) : 0;
        }
    }
    if (key) s->SetColorKey(*key);
    return s;
}

CRect CBattleImages::ExplosionFrame(int frame) const {
    if (!m_Explosion || frame < 0 || frame >= kExplosionFrames) return {};
    int w = m_Explosion->Width() / kExplosionFrames;
    return CRect::FromSize(frame * w, 0, w, m_Explosion->Height());
}

void CBattleImages::Clear() { *this = CBattleImages{}; }

void CBattleImages::Load(IImageLoader& loader, const BattleState& state) {
    Clear();
    auto keyed = [&](const std::string& name,
                     Pixel16 key = kMagentaKey) -> std::unique_ptr<CSurface> {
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
        if (side == 0 && !state.IsField()) continue;
        int type = state.m_Side[static_cast<size_t>(side)].m_SoldierType;
        for (int f = 0; f < kSoldierFrames; ++f)
            if (auto s = keyed(SoldierImageName(side, type, f)))
                m_Soldiers[side][f] = std::make_unique<CKeyedSprite>(std::move(*s));
    }
    m_Background = plain(TerrainImageName(state.m_Terrain));
    m_TopPanel = keyed("battle\\bt_01u");
    m_BottomPanel = plain("battle\\bt_01d");
    for (int side = 0; side < 2; ++side) {
        int face = state.m_Side[static_cast<size_t>(side)].m_Face;
        if (side == 0 && state.IsDragon()) face = state.m_DragonKind == 6 ? 295 : 160;
        if (face != 999) m_Faces[side] = plain(FaceImageName(face));
    }
    for (int mask = 1; mask <= 15; ++mask) {
        m_Dots[0][mask] = keyed(Format("battle\\dot\\dot%02da", mask));
        m_Dots[1][mask] = keyed(Format("battle\\dot\\dot%02db", mask));
    }
    for (int d = 0; d < 10; ++d) m_Digits[d] = keyed(Format("battle\\number\\%01d", d));
    m_MovieBackdrop = plain("battle\\move_bk");

    if (state.IsCastle() || state.IsDragon()) m_Explosion = keyed("battle\\_waza\\bomber", 0);
    if (state.IsCastle()) {
        int castleWarrior = state.m_Side[0].m_WarriorId;
        m_CastlePictures[0] = keyed(Format("battle\\_castle\\kabe%02d", WallStyle(castleWarrior)));
        for (int i = 1; i <= 3; ++i)
            m_CastlePictures[i] = keyed(Format("battle\\_castle\\ishi%02d", i));
        for (int i = 1; i <= 2; ++i)
            m_CastlePictures[3 + i] = keyed(Format("battle\\_castle\\Fi_a%02d", i));
        for (int i = 1; i <= 4; ++i)
            m_CastlePictures[5 + i] = keyed(Format("battle\\_castle\\Baku%02d", i));
        for (int i = 1; i <= 5; ++i)
            m_CastlePictures[9 + i] = keyed(Format("battle\\_castle\\kemu%02d", i));
        m_Shadow = keyed("battle\\_castle\\kage");
        m_Castle = keyed(Format("battle\\_castle\\shiro%02d", CastleStyle(castleWarrior)));
    }
    if (state.IsDragon()) {
        for (int f = 0; f < kDragonFrames; ++f)
            m_Dragon[f] = keyed(DragonImageName(state.m_DragonKind, f));
        for (int n = 1; n <= kBreathFrames; ++n)
            m_Breath[n - 1] = keyed(Format("battle\\Fire\\%02d", n));
    }
}

}  // namespace valdane

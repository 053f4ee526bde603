#pragma once
// A warrior's look, from which his portrait and his figure are drawn: species, sex, age,
// culture, armour, headgear and colours, derived from the warrior table (faction, soldier type,
// personality, profile) and the hand-set looks of content/art/faces.txt. The tables here are
// what the figures are made of: each soldier type's dress, stance and marks, the creatures'
// builds and the cultures of the realms.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "picture.h"

namespace content {

struct CCulture {
    std::string name;
    C skin, cloth, metal, back;
    std::vector<C> hair;
};

struct CLook {
    std::string species = "human", sex = "male", age = "adult", culture = "knight",
                armour = "leather", head = "none";
    int ideology = 3;  // 1 calm .. 5 fierce
    std::uint64_t seed = 1;
    CCulture cult;
    C skin, hair, eyes, cloth, cloth2, metal, back;
    int hairStyle = 0, beard = 0, jaw = 0, eyeShape = 0, nose = 0, scar = 0;
    bool ruler = false;
    std::string Text() const {
        std::ostringstream o;
        o << species << ' ' << sex << ' ' << age << ' ' << culture << ' ' << armour << ' ' << head
          << " i" << ideology << " s" << seed << (ruler ? " ruler" : "");
        return o.str();
    }
};

// How a figure stands and what it holds.
enum class ERole {
    Guard,
    Archer,
    Mage,
    Spear,
    Monk,
    Ninja,
    Samurai,
    Barbarian,
    Cavalry,
    Duelist,
    Greatsword,
    Brute,
    Demon,
    Goblin,
    Angel
};

// What the riders ride.
enum class EMount { Horse, DesertHorse, Pegasus, Dragon };

// What a soldier type gives the warriors who lead it: the culture of one who belongs to no
// realm, the armour, the stance, the creature every warrior of the type is (none: a person,
// unless the profile says otherwise), and the marks of a few types.
struct CSoldierDress {
    const char* culture = "knight";
    const char* armour = "leather";
    ERole role = ERole::Guard;
    const char* species = "";
    EMount mount = EMount::Horse;  // for the riders
    bool tabard = false;           // a surcoat over the plate
    bool holy = false;             // a cross on shield and surcoat, a crest, a holy mace
    bool whiteCape = false;
    int spearHead = 0;  // 0 a leaf blade, 1 a pitchfork, 2 a trident
    bool tassel = false;
    bool violetGlow = false;  // the staff's light
    bool steppeFur = false;   // the mantle's fur
};

// The dress of a soldier type (an unknown type dresses as plain leather-clad guards).
const CSoldierDress& DressOf(int type);

// The stance of each role: the feet's distances left and right of the centre line, how
// low the hips sit (a share of the leg's length), the body's lean and the hips' tilt, and
// where the centre line stands in the 160-pixel frame.
struct CStance {
    double s0, s1, crouch, lean, tilt, cx;
};
const CStance& StanceOf(ERole role);

// The creatures' builds and skins: a figure's height and bulk factors and its head's size
// (0: the person's own; bulkChange adjusts the person's bulk instead), and the skin colour
// (null: the culture's).
struct CCreature {
    const char* species;
    double height, bulk, bulkChange, head;
    const char* skin;
};
// The build of a creature, or null for a person.
const CCreature* CreatureOf(const std::string& species);

// A warrior's look; the same warrior always gets the same look.
CLook LookOf(const CArt& art, const CWarriorInfo& w);
// The stance and weapons of a warrior of the look leading the soldier type.
ERole RoleOf(const CLook& k, int type);

}  // namespace content

#pragma once
// The battle's own pictures: the battlefield's ground, the head-up display, the castle of an
// assault and the dragons with their breath, painted from content/art/battle.txt.
#include <string>

#include "picture.h"
#include "vocabulary.h"

namespace content {

const CVocabulary& BattleGroundWords();  // what lies on a battlefield's ground
const CVocabulary& BattleWallWords();    // a castle wall's masonry and what stands on it
const CVocabulary& BattleCastleWords();  // a castle keep's roofs
const CVocabulary& BattleDragonWords();  // a dragon's marks

// How many colours each section of battle.txt gives before its words.
int BattleSectionColours(const std::string& section);

void AddBattlePictures(const CArt& art, CPictures& out);

// Where the breath leaves a dragon's jaws, inside its breath picture (the picture's top-left
// corner lies at the dragon kind's breath offset).
inline constexpr double kBreathMouthX = 6, kBreathMouthY = 6;

}  // namespace content

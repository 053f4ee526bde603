#pragma once
// The words the recipes under content/art may use, each list kept beside the painter that reads
// it. CheckRecipes refuses every other word with its file and line before anything is drawn,
// so a misspelt word stops the build instead of silently drawing the default.
#include <string>
#include <string_view>
#include <vector>

#include "picture.h"

namespace content {

struct CVocabulary {
    CVocabulary() = default;
    explicit CVocabulary(std::string_view list);  // the words separated by spaces
    std::vector<std::string> words;
    bool Has(std::string_view w) const;
};

const CVocabulary& SceneWords();         // event, castle, siege, soldier and reinforcement scenes
const CVocabulary& IllustrationWords();  // the script pictures
const CVocabulary& LookWords();          // a warrior's look (the culture names come on top)
const CVocabulary& FlagDivisions();
const CVocabulary& FlagCharges();
const CVocabulary& DialogAreas();  // the areas a dialog picture draws, besides its size
const CVocabulary& SpriteWords();  // the battle figures' blows and gaits

// Checks every recipe file against what its painter reads: known sections, keys, words,
// colours and counts of numbers. Each problem is "file:line: what".
std::vector<std::string> CheckRecipes(const CArt& art);

}  // namespace content

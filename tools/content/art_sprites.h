#pragma once
// The battle figures of the soldier types: a warrior's figure posed frame by frame (the march's
// steps, the strike, the fall and the tumble of one blown away) by the painter of the figures.
#include <string>

#include "look.h"
#include "picture.h"

namespace content {

// A battle pose laid over a soldier type's stance, in the figure's own pixels (a figure stands
// 240 tall), +x toward the enemy.
struct CSpritePose {
    double foot[2][2] = {};  // the ankles' offsets (x, y)
    double hand[2][2] = {};  // the hands' offsets
    double bob = 0;          // the body's drop (negative: raised)
    double lean = 0;         // the shoulders' shift toward the enemy
    double bladeTurn = 0;    // degrees added to the weapon's angle
    bool back = false;       // seen from behind: the back of the head instead of the face
};

// The look of a soldier type's rank and file: its figure warrior's, without a ruler's dress,
// drawn as `species` when one is given.
CLook SoldierLook(const CArt& art, int type, const std::string& species);
// The posed figure with its feet at (x, y), facing +x; no ground shadow.
void PaintPosedFigure(CCanvas& c, const CLook& k, int type, double x, double y, double scale,
                      const CSpritePose& pose);
// A soft ground shadow that survives the magenta key.
void PaintGroundShadow(CCanvas& c, double cx, double cy, double rx, double ry);

void AddSpritePictures(const CArt& art, CPictures& out);

}  // namespace content

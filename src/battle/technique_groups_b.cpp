// The animations of technique groups 24..47.
#include "battle/technique_groups.h"

namespace valdane {

void AddTechniqueGroupsB(CTechniqueGroupTable& /*table*/) {}

}  // namespace valdane

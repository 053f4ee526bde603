// The animations of technique groups 0..23.
#include "battle/technique_groups.h"

namespace valdane {

void AddTechniqueGroupsA(CTechniqueGroupTable& /*table*/) {}

}  // namespace valdane

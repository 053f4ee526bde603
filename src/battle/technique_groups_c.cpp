// The animations of technique groups 48..70.
#include "battle/technique_groups.h"

namespace valdane {

void AddTechniqueGroupsC(CTechniqueGroupTable& /*table*/) {}

}  // namespace valdane

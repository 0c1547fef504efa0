// PlaneInvertedUVs.h -- a one-shot component that turns its object's mesh texture coordinates upside down
// (v := 1 − v) on its first frame and removes itself, so a tile's row 0 shows at the quad's top edge.
#pragma once

#include "platform/scene/Component.h"

namespace qb {

class PlaneInvertedUVs : public platform::Component {
 public:
  void Start() override;
};

}  // namespace qb

#pragma once

#include "engine/core/component.h"
#include "engine/core/field_list.h"
#include "engine/math/types.h"

namespace eng {

// The sky, fog and ambient light every camera shares. The ambient term blends from the ground's
// bounce below to the sky's above, so faces the sun misses still read. Fog fades to the sky's
// horizon colour, so far geometry melts into the sky.
struct SceneLook {
    Color skyZenith{0.24f, 0.46f, 0.82f, 1.0f};
    Color skyHorizon{0.74f, 0.85f, 0.96f, 1.0f};
    Color skyGround{0.52f, 0.55f, 0.58f, 1.0f};  // below the horizon, where no geometry covers it
    Color ambientSky{0.42f, 0.46f, 0.54f, 1.0f};
    Color ambientGround{0.24f, 0.22f, 0.20f, 1.0f};
    float fogStart = 40.0f;  // m from the camera
    float fogEnd = 250.0f;   // m, beyond fogStart

    void Fields(FieldList& f);
};

// A place's own sky and fog (a level, an arena): the first one on an active object is the look
// of the frame; with none the defaults above hold.
class Atmosphere : public Component {
  public:
    SceneLook look;

    void Awake() override { ReportProblems(); }
    void Fields(FieldList& f) override { look.Fields(f); }
    void Validate(std::vector<std::string>& problems) const override;
};

}  // namespace eng

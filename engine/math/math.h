#pragma once

// Everything the game's maths offers, in one include.
#include "engine/math/numbers.h"
#include "engine/math/rotation.h"
#include "engine/math/rounding.h"
#include "engine/math/types.h"

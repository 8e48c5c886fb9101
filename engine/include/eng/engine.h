// Everything the game uses from the engine layer.
#pragma once

#include "eng/actions.h"
#include "eng/canvas.h"
#include "eng/geometry.h"
#include "eng/input.h"
#include "eng/java_bridge.h"
#include "eng/node.h"
#include "eng/particles.h"
#include "eng/runtime.h"
#include "eng/scene.h"
#include "eng/scheduler.h"
#include "eng/services.h"
#include "eng/sprite.h"
#include "eng/widgets.h"

#pragma once

#include "engine/input/TouchPhase.h"

// A touch phase as the touch tests write it into their traces.
inline const char* TouchPhaseName(Engine::TouchPhase phase) {
    using Engine::TouchPhase;
    switch (phase) {
    case TouchPhase::Began:
        return "Began";
    case TouchPhase::Moved:
        return "Moved";
    case TouchPhase::Stationary:
        return "Stationary";
    case TouchPhase::Ended:
        return "Ended";
    case TouchPhase::Canceled:
        return "Canceled";
    }
    return "?";
}

#pragma once

// Registers the staircases' and climbers' components by name, and how to put the finish line's
// stair count back.
void RegisterStairsTypes();

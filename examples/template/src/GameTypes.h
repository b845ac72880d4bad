#pragma once

// Makes the engine's and this game's component types known by name to scene files. Call it once
// at start-up, in the program and in each test, before loading a scene: a type left out makes
// the scene loader refuse the file with "unknown type".
void RegisterGameTypes();

#pragma once

// Registers every component and data-asset type of the game by name, so scene files can use
// them, and registers how to put the game's class-wide values back (for the test harness). Calls the
// library's registrations first; the engine's types are the program's to register (the test
// harness registers them itself), since they come from its platform layer. Safe to call more than
// once.
void RegisterGameTypes();

#pragma once

// Registers every component and data-asset type of the game by name, so scene files can use
// them, and registers how to put the game's class-wide values back (for the test harness). Calls the
// library's and the engine's registrations first. Safe to call more than once.
void RegisterGameTypes();

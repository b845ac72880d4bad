#pragma once

// Registers the race screens' components by name, and how to put the race's class-wide values
// back.
void RegisterRaceTypes();

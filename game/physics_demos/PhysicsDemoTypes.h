#pragma once

// Registers the physics, the library subsystems that move rigid bodies and the physics demos'
// own components. Only native builds have this module (the browser build has no physics).
void RegisterPhysicsDemoTypes();

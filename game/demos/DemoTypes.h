#pragma once

// Registers the library subsystems the demo scenes use and the demos' own components.
void RegisterDemoTypes();

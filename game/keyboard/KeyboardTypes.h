#pragma once

// Registers the wheel's components by name.
void RegisterKeyboardTypes();

#pragma once

// The types of the parts only native builds have (physics and its demos); nothing in a build
// without them. CMake picks the source that fits the build.
void RegisterNativeTypes();

#pragma once

// Registers the word rules' components by name.
void RegisterWordsTypes();

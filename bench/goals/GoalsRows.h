// The groups of rows of the goals suite, one source file each; each adds its rows to the table.
#pragma once

#include <string>

namespace Goals {

void RaceRows(int repetitions);
void EaseRows(int repetitions);
void DictionaryRows(int repetitions);
void ParseRows(int repetitions);
void FrameRows(int repetitions);
void TweenRows(int repetitions);
void ScaleRows(int repetitions);
// Reads the browser build's files; a row says "not built" when they are absent.
void BuildSizeRows();
// Starts the built game program.
void StartupRows(int repetitions);

// `goals_suite --parse-child MODE PATH`: one cold parse in a fresh process, for ParseRows.
int ParseChild(int argc, char** argv);

} // namespace Goals

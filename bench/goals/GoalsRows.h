// The groups of rows of the goals suite, one source file each; each adds its rows to the table.
#pragma once

namespace Goals {

void RaceRows(int repetitions);
void EaseRows(int repetitions);
void DictionaryRows(int repetitions);
void FrameRows(int repetitions);

} // namespace Goals

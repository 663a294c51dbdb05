// The program's random generator, for the few places that draw by chance (the reflection and
// verse panels): the process's one generator, seeded once per run from the system, so two draws
// in the same millisecond still differ. Tests replace it to fix the sequence.
#pragma once

#include <functional>

namespace base {

// A whole number drawn uniformly from 0 to bound - 1. Precondition: bound > 0.
int randomBelow(int bound);

// While set, randomBelow returns what `draw` returns for the same bound, for the whole process;
// an empty function restores the program's generator. For tests only: the program never calls
// it, and a test that sets it clears it when it ends.
void setRandomForTests(std::function<int(int bound)> draw);

} // namespace base

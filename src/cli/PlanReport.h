#pragma once
#include <string>
#include <vector>

#include "batch/BatchRunner.h"

namespace quorvane::cli {

// Prints a batch's plan without writing anything: each source with each of its outputs and
// what happens there (a new file, an existing file replaced, a name taken so the next free
// one is used, a stream left out), then the count. Human lines go to `lines`; with `json`,
// one plan object per source goes to standard output.
void PrintPlan(const BatchJob& job, const std::vector<PlannedSource>& plans, std::FILE* lines, bool json);

}  // namespace quorvane::cli

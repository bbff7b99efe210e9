// Where start-up spends its time. Each step stamps the performance counter
// when it ends, into a small static table: a few calls, no allocation. The
// table leaves the process only when the environment asks for it (the
// start-up benchmark sets QM_STARTUP_STEPS to a file name).
#pragma once

namespace startup {

// In the order start-up runs them; each names the work that ends at its
// stamp, from the one before (entered: from process creation).
enum class Step { entered, libraries, mainWindow, controls, settings, images, list, shown };
constexpr int kStepCount = 8;

// Keeps the counter's value for `step`; a later stamp of the same step
// replaces it.
void stamp(Step step);

// Writes one line per stamped step, "<counter> <step name>", in step order,
// to the file QM_STARTUP_STEPS names. Nothing when it is not set.
void writeStampsIfAsked();

}  // namespace startup

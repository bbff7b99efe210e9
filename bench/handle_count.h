// How many kernel handles this process holds.
#pragma once

namespace bench {

// GetProcessHandleCount where the system implements it; where it does not
// (Wine answers 0 or fails), the entries of the system's handle table that
// belong to this process. -1 when neither is available.
long processHandleCount();

}  // namespace bench

/*
 * Sharing, lock and mapped-file errors count as InUse, and every other error as Refused.
 */
#include "record/outcomes.h"

namespace record {

Leftover::Kind leftoverKindOf(DWORD error)
{
    const bool inUse = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_USER_MAPPED_FILE;
    return inUse ? Leftover::Kind::InUse : Leftover::Kind::Refused;
}

}  // namespace record

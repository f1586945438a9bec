#pragma once

#include "storage/result.h"

#include <QFileDevice>

// What the operating system does for files that Qt leaves out; one source file per system.
namespace kestrova {

// Waits until what was written to the open file `handle` is on the disk; the system's reason when
// it cannot be.
Result<void> SyncToDisk(int handle);
// The permissions a file created now gets (the user's file-creation mask applied).
QFileDevice::Permissions NewFilePermissions();

} // namespace kestrova

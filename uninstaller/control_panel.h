#pragma once

namespace qbuninst {

// Opens the desktop's software or settings application, the place where
// programs are removed, when one is installed. False when none was found
// or it could not be started.
bool openControlPanel();

}  // namespace qbuninst

/*
 * Both steps report success and leave the run untouched.
 */
#include "installer/Engine.h"

#include "installer/InstallerRun.h"

namespace installer {

bool InitEngine(InstallerRun&) {
    return true;
}

bool DoneEngine(InstallerRun&) {
    return true;
}

} // namespace installer

/*
 * Holds the one module state of the process, built on first use.
 */
#include "scrivan/state.h"

namespace scrivan {

ModuleState& State() {
    static ModuleState state;
    return state;
}

}  // namespace scrivan

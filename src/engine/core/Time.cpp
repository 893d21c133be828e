/*
 * Holds the shared frame timing, created with its defaults on first use.
 */
#include "engine/core/Time.h"

namespace engine {

Time::State& Time::state() {
    static State current;
    return current;
}

} // namespace engine

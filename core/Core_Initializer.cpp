#include "core/Core_Initializer.h"

namespace Core {

namespace {

int liveInitializers = 0;

// The memory lock's owner provides its creation and destruction; until it does,
// allocations run without a lock.
void StartMemoryLock() {}
void StopMemoryLock() {}

} // namespace

Initializer::Initializer()
{
    if (liveInitializers++ == 0) {
        StartMemoryLock();
    }
}

Initializer::~Initializer()
{
    if (--liveInitializers == 0) {
        StopMemoryLock();
    }
}

int Initializer::GetLiveCount()
{
    return liveInitializers;
}

} // namespace Core

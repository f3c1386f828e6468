/*
 * Keeps the live count in a plain int, changed only on the main thread, and creates or destroys
 * the memory lock when the count moves between 0 and 1.
 */
#include "core/Core_Initializer.h"

#include "core/Core_MemoryLock.h"

namespace Core {

namespace {
int liveInitializers = 0;
} // namespace

Initializer::Initializer()
{
    if (liveInitializers++ == 0) {
        CreateMemoryLock();
    }
}

Initializer::~Initializer()
{
    if (--liveInitializers == 0) {
        DestroyMemoryLock();
    }
}

int Initializer::GetLiveCount()
{
    return liveInitializers;
}

} // namespace Core

/*
 * Gives the broadcast thread's data its out-of-line default destructor.
 */
#include "network/Network_BroadcastData.h"

namespace Network {

Qel_Broadcast_Data::~Qel_Broadcast_Data() = default;

} // namespace Network

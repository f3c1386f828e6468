// Seeds: a pendulum chain under gravity stepped a few times, and the same world saved,
// read back and stepped on.

#include "fuzz/support/OperationSeeds.h"

namespace PhysicsOperationsSeeds {

using FuzzSeeds::OperationBytes;

// These values are the Session's operation bytes before the modulo 20.
enum Operation : std::uint8_t { AddBody = 0, RemoveBody = 1, AddForce = 8, AddJoint = 11, Step = 16, Reload = 18 };

OperationBytes Chain()
{
    OperationBytes ops;
    for (std::int8_t x : {1, 2, 3}) {
        // Each body gets mass 1, inertia 1, a centre at (0, 0), the int32 x - 1 and a position at
        // (x, 0), in the order AddBody reads them.
        ops.Byte(AddBody).Wholes({1, 1, 0, 0}).Int32(x - 1).Wholes({x, 0});
    }
    // Joint kind bytes 0, 1 and 3 select a nail, a hinge and a spring.
    ops.Byte(AddJoint).Index(1).Index(0).Byte(0).Wholes({0, 0}).Fraction(13);
    ops.Byte(AddJoint).Index(1).Index(2).Byte(1).Wholes({1, 0, 30}).Fraction(13);
    ops.Byte(AddJoint).Index(2).Index(3).Byte(3).Wholes({2, 0, 0, 1, 10}).Fraction(32).Fraction(13);
    for (std::uint8_t id : {1, 2, 3}) {
        // Force kind 0 is gravity with vector (0, -1) and 10.
        ops.Byte(AddForce).Index(id).Byte(0).Wholes({0, -1, 10});
    }
    for (int step = 0; step < 3; ++step) {
        ops.Byte(Step).Fraction(1);
    }
    return ops;
}

std::vector<FuzzSeeds::Seed> MakeSeeds()
{
    OperationBytes reloaded = Chain();
    // The reloaded seed goes on to remove body 2 and step the loaded world once.
    reloaded.Byte(Reload).Byte(RemoveBody).Index(2).Byte(Step).Fraction(1);
    return {{"chain", Chain().Get()}, {"chain-reloaded", reloaded.Get()}};
}

} // namespace PhysicsOperationsSeeds

QUIVALA_FUZZ_SEEDS(physics_operations, PhysicsOperationsSeeds::MakeSeeds)

// The collision world through the engine's public operations, in the order the bytes
// choose: ids that name nothing or a removed object, layers that do not exist, NaN,
// infinite and huge positions, sizes and counts, huge grids and interpolation values.
// The engine must answer as its header says and never crash or hang. Objects and
// passes per input are capped so that a long input stays quick.

#include "collision/Collision_Engine.h"
#include "fuzz/support/FuzzInput.h"
#include "tests/collision/TestActors.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using namespace Collision2D;
using FuzzSupport::FuzzInput;

// Each of the four add operations counts against this cap, whether or not the engine hands back a
// usable id: with 64, adds 1 to 64 go ahead, and the 65th returns false, which ends the session.
constexpr int kMaxObjects = 64;
// Each Pass counts, so an input runs at most 12 updates; the 13th Pass request ends the session.
constexpr int kMaxPasses = 12;
// A grid of the largest size makes 65536 cells: a few per input are enough.
constexpr int kMaxGrids = 3;
// ~Session puts this back, because SetMaximumInterpolationValue is static: a value one input sets
// would otherwise carry into every later input.
constexpr int kDefaultInterpolation = 20;

// x is read into a local first because C++ leaves the order of argument evaluation unspecified;
// this keeps the byte order fixed at x, then y, which the seeds rely on.
Math::Vector2D Vector(FuzzInput& input)
{
    const float x = input.Float();
    return Math::Vector2D(x, input.Float());
}

// Three values go through locals so the four are read in a fixed order; only the last one is read
// inside the argument list.
QelRect Rectangle(FuzzInput& input)
{
    const float top = input.Float();
    const float left = input.Float();
    const float right = input.Float();
    return QelRect(top, left, right, input.Float());
}

// An actor of two animations whose frames the input shapes: circles, segments, hot
// spots and bounding rectangles of any size and place.
void BuildActor(FuzzInput& input, CollisionTests::TestActor& actor)
{
    // One to four frames, each added with 0 or 1 from the next byte; `frameCount-- > 0` runs the
    // body exactly frameCount times, e.g. byte 6 gives 1 + 2 = 3 frames.
    for (int frameCount = 1 + input.Byte() % 4; frameCount-- > 0;) {
        CollisionFrame& frame = actor.AddFrame(input.Byte() % 2);
        frame.SetBoundingRectangle(Rectangle(input), input.Bool());
        // Zero to three shapes per frame; the next byte modulo 3 picks the kind: 0 a circle, 1 a
        // segment, 2 a hot spot.
        for (int shapes = input.Byte() % 4; shapes-- > 0;) {
            switch (input.Byte() % 3) {
            case 0: {
                const Math::Vector2D centre = Vector(input);
                frame.AddCollisionCircle(Math::Point2D(centre.x, centre.y), input.Float(), input.Int32(),
                                         input.Bool());
                break;
            }
            case 1: {
                const Math::Vector2D start = Vector(input);
                const Math::Vector2D end = Vector(input);
                frame.AddCollisionLineSegment(Math::Point2D(start.x, start.y), Math::Point2D(end.x, end.y),
                                              input.Int32(), input.Bool());
                break;
            }
            default: {
                const Math::Vector2D point = Vector(input);
                frame.AddCollisionHotSpot(Math::Point2D(point.x, point.y), input.Bool());
            }
            }
        }
    }
}

// Holds one engine, one actor and the ids the engine returned, for one input; each RunOperation
// consumes one operation byte and its operands, and returns false only when a cap is reached.
class Session {
public:
    // The engine starts cleared with one layer, and the actor is shaped before any operation is
    // read, so an input's leading bytes always describe the actor.
    explicit Session(FuzzInput& input) : input_(input)
    {
        engine_.Clear();
        engine_.AddLayer();
        BuildActor(input_, actor_);
    }

    ~Session() { CollisionEngine::SetMaximumInterpolationValue(kDefaultInterpolation); }

    bool RunOperation()
    {
        // Twenty operations; operation bytes 19, 39, 59 and so on fall to the default, which
        // clears the world and forgets the ids but keeps the cap counters, so the caps hold across
        // clears.
        switch (input_.Byte() % 20) {
        case 0:
            engine_.AddLayer();
            return true;
        case 1:
            return SetGrid();
        case 2:
            return AddDynamicObject();
        case 3:
            return AddStaticCircle();
        case 4:
            return AddStaticSegment();
        case 5:
            // The id stays in ids_, so later operations can pick an object that has been removed.
            engine_.RemoveObject(Id());
            return true;
        case 6: {
            const CollisionId id = Id();
            engine_.SetObjectPosition(id, Vector(input_));
            return true;
        }
        case 7: {
            const CollisionId id = Id();
            engine_.SetObjectOldPosition(id, Vector(input_));
            engine_.SetObjectOrientation(id, input_.Float());
            engine_.SetObjectOldOrientation(id, input_.Float());
            return true;
        }
        case 8: {
            const CollisionId id = Id();
            engine_.SetObjectCenter(id, Vector(input_));
            return true;
        }
        case 9: {
            const CollisionId id = Id();
            engine_.SetObjectZCollision(id, input_.Byte());
            engine_.SetDynamicObjectCanCollid(id, input_.Byte(), input_.Bool());
            return true;
        }
        case 10: {
            const CollisionId id = Id();
            engine_.SetObjectBoundingRectangle(id, Rectangle(input_));
            return true;
        }
        case 11: {
            const CollisionId id = Id();
            engine_.SetDynamicObjectCollisionType(id, input_.Byte());
            engine_.SetDynamicObjectUpdateOnIdle(id, input_.Bool());
            engine_.SetDynamicObjectCollisionThickness(id, input_.Float());
            engine_.SetDynamicObjectBoundingRectangleCheckingTileMap(id, input_.Bool());
            return true;
        }
        case 12:
            SelectFrame();
            return true;
        case 13:
            CollisionEngine::SetMaximumInterpolationValue(input_.Int32());
            return true;
        case 14:
            return Pass();
        case 15:
            return AddCopy();
        case 16:
            // The argument is any int32 from the input, with no check against the layers that
            // exist.
            engine_.RemoveStaticObjects(input_.Index());
            return true;
        case 17:
            engine_.ResetObjectResults(Id());
            return true;
        case 18:
            Inspect();
            return true;
        default:
            engine_.Clear();
            engine_.AddLayer();
            ids_.clear();
            return true;
        }
    }

private:
    // Mostly an id the engine handed out, sometimes any int32.
    CollisionId Id()
    {
        // An index in [0, 256) with ids on hand picks a stored id modulo their count, e.g. index 5
        // with 3 ids gives ids_[2]; a negative or larger index, or an empty list, goes to the
        // engine as a raw id.
        const std::int32_t index = input_.Index();
        if (index >= 0 && index < 256 && !ids_.empty()) {
            return ids_[static_cast<std::size_t>(index) % ids_.size()];
        }
        return index;
    }

    // Yields 0 to 2, while only layer 0 exists until operation 0 adds more.
    std::uint8_t Layer() { return input_.Byte() % 3; }

    // Always true, so an add never ends the session; the returned id is kept whatever it names.
    bool Store(CollisionId id)
    {
        ids_.push_back(id);
        return true;
    }

    bool SetGrid()
    {
        if (grids_++ >= kMaxGrids) {
            return false;
        }
        // Any int32 as the layer, existing or not; the origin, width, height and last value are
        // unbounded too.
        const std::int32_t layer = input_.Index();
        const Math::Vector2D origin = Vector(input_);
        const std::int32_t width = input_.Int32();
        const std::int32_t height = input_.Int32();
        engine_.SetGrid(layer, origin, width, height, input_.Int32());
        return true;
    }

    bool AddDynamicObject()
    {
        if (objects_++ >= kMaxObjects) {
            return false;
        }
        auto object = std::make_unique<DynamicObject>();
        object->AddCollisionData(&actor_.actor, input_.Byte() % 3, input_.Byte() % 3);
        object->SetZCollision(input_.Byte());
        object->SetCanCollid(input_.Byte(), true);
        // The layer is read into a local before the call so it is consumed ahead of the position.
        const std::uint8_t layer = Layer();
        return Store(engine_.AddObject(std::move(object), layer, Vector(input_)));
    }

    bool AddStaticCircle()
    {
        if (objects_++ >= kMaxObjects) {
            return false;
        }
        auto circle = std::make_unique<StaticCollisionCircle>();
        const Math::Vector2D centre = Vector(input_);
        circle->SetCircle(new Math::Circle2D(Math::Point2D(centre.x, centre.y), input_.Float()));
        circle->SetZCollision(input_.Byte());
        const std::uint8_t layer = Layer();
        return Store(engine_.AddObject(std::move(circle), layer, Math::Vector2D()));
    }

    bool AddStaticSegment()
    {
        if (objects_++ >= kMaxObjects) {
            return false;
        }
        auto segment = std::make_unique<StaticCollisionLineSegment>();
        const Math::Vector2D start = Vector(input_);
        const Math::Vector2D end = Vector(input_);
        segment->SetLineSegment(
            new Math::LineSegment2D(Math::Point2D(start.x, start.y), Math::Point2D(end.x, end.y)));
        segment->SetZCollision(input_.Byte());
        const std::uint8_t layer = Layer();
        return Store(engine_.AddObject(std::move(segment), layer, Math::Vector2D()));
    }

    bool AddCopy()
    {
        if (objects_++ >= kMaxObjects) {
            return false;
        }
        // Copies whatever the id names, a removed or unknown id included, and stores the result.
        const CollisionId id = Id();
        return Store(engine_.AddObjectCopy(id, Vector(input_), nullptr));
    }

    void SelectFrame()
    {
        DynamicObject* object = engine_.FindDynamicObject(Id());
        const std::int32_t animation = input_.Index();
        const std::int32_t frame = input_.Index();
        const bool horizontal = input_.Bool();
        if (object != nullptr) {
            // The fourth value is read only when the id names a dynamic object, so the meaning of
            // the following bytes depends on this lookup.
            object->SetCurrentCollisionFrame(animation, frame, horizontal, input_.Bool());
        }
    }

    bool Pass()
    {
        if (passes_++ >= kMaxPasses) {
            return false;
        }
        // The time step is any float: NaN, infinite, negative or zero.
        engine_.Update(input_.Float());
        return true;
    }

    void Inspect()
    {
        // Every result is discarded; each getter is exercised with the same id, which may name
        // nothing, and the two counts take any byte as their argument.
        const CollisionId id = Id();
        engine_.GetObject(id);
        engine_.GetObjectBoundingRectangle(id);
        engine_.GetCurrentObjectBoundingRectangle(id);
        engine_.ObjectInCollision(id);
        engine_.GetCurrentDynamicObjectCircles(id);
        engine_.GetStartDynamicObjectLineSegments(id);
        engine_.GetCurrentDynamicObjectHotSpots(id);
        engine_.GetStaticCirclesNumber(input_.Byte());
        engine_.GetStaticLineSegmentsNumber(input_.Byte());
    }

    FuzzInput& input_;
    CollisionTests::TestActor actor_;
    // Declared after actor_, so it is destroyed first and its objects go before the actor they
    // were given.
    CollisionEngine engine_;
    // Ids are added but only dropped by the clear operation.
    std::vector<CollisionId> ids_;
    // These three counters are only ever incremented, so each cap covers the whole input.
    int objects_ = 0;
    int passes_ = 0;
    int grids_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    Session session(input);
    // A fresh Session per input; operations run until the input is used up or a cap returns false.
    while (!input.AtEnd() && session.RunOperation()) {
    }
    return 0;
}

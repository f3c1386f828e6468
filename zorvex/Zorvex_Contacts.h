#pragma once

namespace Physics2D {
class PhysicsEngine;
}

namespace Zorvex {

class GameObject;

// Contacts from collision results: the collision and physics worlds are apart, and the
// game joins them once a frame, inside the physics engine's post-collision update,
// turning what each body's owner touched in the collision pass into contact
// constraints.
//
// For every rigid body, in id order, the owning game object's results give:
// - per geometric hit with another dynamic object B, per segment contact and then per
//   circle contact, per contact point: a two-body contact at that point and normal,
//   anchored at the object's own contact position and at B's contact position with the
//   object (B's own position when B saw no such hit), with the contact's penetration;
//   bound to B's body, or to the static body while the one-way flag is set;
// - per static-circle hit and then per static-segment hit, per contact point: a
//   one-body contact against the static body, anchored at the object's contact
//   position and at (0, 0).
// Every candidate goes through the filter first, with restitution 0.3 and friction 0.5
// filled in and the one-way flag cleared; the filter may change the values and set the
// flag, and refuses the candidate by answering false. The hits' other objects are looked
// up once, before the first candidate: the filter must not change the collision or
// physics world.
//
// A body without an owning game object, and a hit whose other object is gone, give no
// contact. A pair of objects that both own bodies gives contacts from each side.

// The filter: object a (its results are being read), the other object b (null for a
// static shape), restitution and friction in and out.
using ContactFilter = bool (*)(void* data, GameObject* a, GameObject* b, float& restitution, float& friction);

// Makes the contacts of every body of the physics world and adds them to it.
void MakeContacts(Physics2D::PhysicsEngine& physics, ContactFilter filter, void* data);

// The physics engine's contact-list callback, with the game as its data: the game's
// GetContactProperties is the filter. Nothing without an engine or a game.
void GenerateContacts(Physics2D::PhysicsEngine* physics, void* game);

// The process-wide one-way flag: while set, the contacts of a dynamic pair act on the
// body whose results made them only. The game's filter and scripts set it; saved games
// keep it.
void SetOneWayCollision(bool oneWay);
bool GetOneWayCollision();

} // namespace Zorvex

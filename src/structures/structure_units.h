#pragma once
// The units a structure makes or steers at creation (its robot, peep or
// craft, the droid requests it posts, its owner's reserve), reached
// through the managers of the people, flies and the running game. Each
// call writes the words of the unit that the creation set-up names.
#include <cstdint>

struct StructureRecord;

namespace units {

// A robot or peep of the kind at the pixel point and height, owned by the
// structure's owner, kept as the structure's unit; the unit's home is the
// structure and the tile. The unit's slot, or 0 when it was not created.
int32_t createRobotUnit(StructureRecord& home, int32_t kind, int32_t px, int32_t py, int32_t z, int32_t homeX,
                        int32_t homeY);
int32_t createPeepUnit(StructureRecord& home, int32_t kind, int32_t px, int32_t py, int32_t z, int32_t homeX,
                       int32_t homeY);
// A mining robot idle at home: activity and social state 100, told to stay
// and, for titanium, its ore selector set.
void setMiningRobotAtHome(int32_t robot, bool titanium);
// The robot of the reference, while it still has the serial, takes the
// structure as its home.
void rehomeRobot(int32_t robot, uint32_t serial, const StructureRecord& home);
// The scavenger waits inside its bunker, off the map.
void setScavengerInside(int32_t peep);
// A trooper starts on guard and goes home when idle.
void setTrooperOnGuard(int32_t peep);
void setCleanerAtPost(int32_t peep);

// A fly of the type at the point (start and destination alike) for the
// owner; 0 when the pool was full.
int32_t createFly(int32_t owner, int32_t type, int32_t px, int32_t py, int32_t z);
// The same, kept as the structure's craft; the fly's home is the structure.
int32_t createCraft(StructureRecord& home, int32_t type, int32_t px, int32_t py, int32_t z);
uint32_t flySerial(int32_t fly);
void setFlySprite(int32_t fly, int32_t property, int32_t value);
void setFlySubState(int32_t fly, int32_t subState);
void setBikeAtPost(int32_t fly);
// The fly names the structure as its home (a sentinel its nest).
void setFlyHomeStructure(int32_t fly, const StructureRecord& home);
// Hover mine n (0-2) of an attractor.
void setHoverMine(int32_t fly, const StructureRecord& home, int32_t n);
// The fly's next link in a craft queue (0 the end), for a fly slot of the
// pool; -1 for a slot outside it.
int32_t craftQueueNext(int32_t fly);
void setCraftQueueNext(int32_t fly, int32_t next);
// The number of fly slots.
int32_t flySlotCount();

// A request for goods at the structure, then the owner's requests sorted
// without ageing; and the same through the posting call.
void addSortedDroidRequest(const StructureRecord& at, int32_t goods, int32_t priority, int32_t step);
void postDroidRequest(const StructureRecord& at, int32_t goods, int32_t priority, int32_t step, int32_t flag);
void addAirReserve(int32_t player, int32_t amount);

// Peeps, robots and flies referred to by slot and serial: the slot inside
// its array and the record carrying the serial; live also rules out free
// records and records about to go.
bool isPeepReference(int32_t slot, uint32_t serial, bool live);
bool isRobotReference(int32_t slot, uint32_t serial, bool live);
bool isFlyReference(int32_t slot, uint32_t serial, bool live);
// A peep's activity code, for a valid reference; -1 otherwise.
int32_t peepActivity(int32_t slot, uint32_t serial);

}  // namespace units

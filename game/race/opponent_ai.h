#pragma once
// The two parts of an opponent car's AI that the race start holds and releases: its driving controller and its
// waypoint driver. A car without one of them is left alone.
namespace cr {
class GameObject;
}

void SetDrivingController(cr::GameObject& car, bool on);
void SetWaypointDriver(cr::GameObject& car, bool on);

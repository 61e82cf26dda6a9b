// The points a push (or an ultra fart) earns by how long it lasted.
#pragma once

// Points for `elapsed` seconds; every bound is inclusive on its upper side (3.0 s earns 30,
// 3.01 s earns 40). 0 when `elapsed` is not a number: such a push earns nothing at all.
int PointsForPush(float elapsed);

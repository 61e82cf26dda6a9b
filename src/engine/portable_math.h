// Trigonometry that gives the same bits on every build. The C libraries of the targets differ
// (glibc on the desktop and the leaderboard service, musl in the browser): their sin, cos,
// atan2 and acos may round the last bit differently, and a play's rotations are built from
// them, so a play replayed on the service would drift from the play in the page. These are
// fdlibm's algorithms written out in plain IEEE double operations, one rounding each, which
// every conforming compiler and processor carries out alike (the builds use no fused
// multiply-add: the desktop's x86-64 baseline has none, WebAssembly has none). Within a couple
// of units in the last place of the C library's results; sqrt and fmod are exact everywhere and
// stay the standard ones.
#pragma once

namespace engine::portable {

double Sin(double x);
double Cos(double x);
double Atan(double x);
double Atan2(double y, double x);
double Acos(double x);
double Hypot(double x, double y);

} // namespace engine::portable

#pragma once
// Sine, cosine, tangent and arc tangents of our own. Flight paths and
// bearings decide what a fly strikes, so two machines must compute them to
// the last bit; the C library's versions differ between library releases.
// These use only +, -, *, / and nothing else, which IEEE arithmetic rounds
// the same way everywhere (the build keeps fused multiply-adds and
// fast-math out). Results are within about half a unit in the last place
// for arguments up to 1.6 million radians; beyond that the argument
// reduction loses accuracy but stays the same on every machine.
//
// The float forms compute in double and round once to float.
namespace trig {

double sin(double x);
double cos(double x);
double tan(double x);
double atan(double x);
// The angle of the point (x, y), in -pi..pi, with the quadrants, zeros and
// infinities treated as the C library treats them.
double atan2(double y, double x);

float sinf(float x);
float cosf(float x);
float tanf(float x);
float atanf(float x);
float atan2f(float y, float x);

}  // namespace trig

#pragma once

// freeglut's solid shapes in the GL context current now (a compatibility context: they draw with
// client arrays and fixed-function normals). With an X display the library is started once, as its own
// programs do; without one it is never started, because its start would end the process there, and the
// shapes draw all the same. Each shape winds counter-clockwise seen from outside.

// Centred on the origin.
void QTE_SolidSphere(double radius, int slices, int stacks);
// Along +z from its base disk at z = 0 to its tip at z = height.
void QTE_SolidCone(double baseRadius, double height, int slices, int stacks);
// Along +z from z = 0 to z = height, with both caps.
void QTE_SolidCylinder(double radius, double height, int slices, int stacks);

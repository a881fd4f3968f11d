#include "engine/GLEntryPoints.h"

#include "engine/GlutShapes.h"

#include <GL/freeglut.h>
#include <cstdarg>
#include <mutex>
#include <xcb/xcb.h>

namespace
{
// Without a start every shape reports that it was called before glutInit; those reports say nothing
// here, and the library's own handler would end the process.
void IgnoreGlutMessage(const char*, va_list) {}

void PrepareGlut()
{
    static std::once_flag prepared;
    std::call_once(prepared,
                   []
                   {
                       if (glutGet(GLUT_INIT_STATE))
                           return;
                       // The probe stays connected until the library has its own connection: an X
                       // server left without clients resets and refuses connections meanwhile.
                       xcb_connection_t* probe = xcb_connect(nullptr, nullptr);
                       const bool reachable = xcb_connection_has_error(probe) == 0;
                       if (reachable)
                       {
                           char name[] = "qte";
                           char* argv[] = {name, nullptr};
                           int argc = 1;
                           glutInit(&argc, argv);
                       }
                       xcb_disconnect(probe);
                       if (reachable)
                           return;
                       glutInitErrorFunc(IgnoreGlutMessage);
                       glutInitWarningFunc(IgnoreGlutMessage);
                   });
}
} // namespace

void QTE_SolidSphere(double radius, int slices, int stacks)
{
    PrepareGlut();
    glutSolidSphere(radius, slices, stacks);
}

void QTE_SolidCone(double baseRadius, double height, int slices, int stacks)
{
    PrepareGlut();
    glutSolidCone(baseRadius, height, slices, stacks);
}

void QTE_SolidCylinder(double radius, double height, int slices, int stacks)
{
    PrepareGlut();
    glutSolidCylinder(radius, height, slices, stacks);
}

/*
 * Hands the arguments to UpdaterMain; its result becomes the process exit code.
 */
#include "updater/UpdaterMain.h"

int main(int argc, char** argv)
{
    return UpdaterMain(argc, argv);
}

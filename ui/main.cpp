/*
 * Passes the arguments to the editor's entry function; its result is the exit code.
 */
#include "ui/EditorEntry.h"

int main(int argc, char** argv)
{
    return QTE_EditorMain(argc, argv);
}

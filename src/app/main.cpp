/*
 * Creates the QApplication, which the program object needs, then runs the program and turns its
 * outcome into the exit code.
 */
#include "app/tavrel.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    TdmTavrel tavrel;
    return Guarded([&] { tavrel.Run(); }) ? EXIT_SUCCESS : EXIT_FAILURE;
}

/*
 * Hands the command line to RunKavisto and exits with its result.
 */
#include "Startup.h"

int main(int argc, char *argv[])
{
    return RunKavisto(argc, argv);
}

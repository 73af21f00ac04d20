// Compiled with the include setup of one library: whether the header named
// by KAVISTO_PROBE_INCLUDE is visible to that library.
#include KAVISTO_PROBE_INCLUDE

int KavistoLayeringProbe()
{
    return 0;
}

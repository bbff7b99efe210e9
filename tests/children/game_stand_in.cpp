// Stands in for the game in the running-game tests: copied into a game
// folder and started from there, it only waits. The test ends it by its
// process id; should the test die first, it ends by itself after a while.
#include <windows.h>

int main()
{
    Sleep(120000);
    return 0;
}

// Stands in for the game in the running-game tests: copied into a game
// folder and started from there, it says it runs (by setting the event
// named on its command line) and then only waits. The test ends it by its
// process id; should the test die first, it ends by itself after a while.
#include <windows.h>

int main(int argc, char** argv)
{
    if (argc > 1) {
        if (HANDLE started = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[1])) {
            SetEvent(started);
            CloseHandle(started);
        }
    }
    Sleep(120000);
    return 0;
}

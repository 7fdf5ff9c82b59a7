/* A stand-in app for the watchdog's tests that keeps running until it is ended (or two
   minutes have passed, so that a test that fails leaves nothing behind for long). */
#include <unistd.h>

int main(void)
{
    for (int i = 0; i < 1200; ++i)
        usleep(100000);
    return 0;
}

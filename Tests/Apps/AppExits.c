/* A stand-in app for the watchdog's tests that ends as soon as it starts. */
int main(void)
{
    return 0;
}

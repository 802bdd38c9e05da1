// A module without the entry point that makes view controls.

extern "C" int ViewKitProbeBare()
{
    return 0;
}

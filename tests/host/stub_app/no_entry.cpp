// A loadable library without the application's entry.

namespace trovel {

extern "C" __attribute__((visibility("default"))) int trovelNotAnEntry()
{
    return 0;
}

}  // namespace trovel

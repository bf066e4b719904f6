// Stand-in item-dictionary library for tests: only loaded, never called.
extern "C" int QvTestDictlibPresent() {
    return 1;
}

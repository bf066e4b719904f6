// A small library for the loader's tests, loaded by its Windows name.
extern "C" int QvxModuleTestAdd(int a, int b) {
    return a + b;
}
extern "C" const char* QvxModuleTestName() {
    return "module-test";
}

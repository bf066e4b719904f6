// Stand-ins for the product libraries that the bindings load by name: the item
// dictionary, the form definition reader and the form print library. Each
// entry answers a value made from its arguments so that tests see them pass.
#include <cstdint>
#include <cstring>

#define QVX_EXPORT extern "C" __attribute__((visibility("default")))

#ifdef QVX_TEST_DICTLIB
QVX_EXPORT int InitializeORL(void** library) {
    *library = reinterpret_cast<void*>(0x1234);
    return 0;
}
QVX_EXPORT int QuitORL(void* library) {
    return library ? 1 : 2;
}
QVX_EXPORT int CreateEmptyDictionary(void*, const char* path, void*) {
    return static_cast<int>(std::strlen(path));
}
QVX_EXPORT int DeleteDictionary(void*, const char*) {
    return 4;
}
QVX_EXPORT int GetDictionaryInfo(void*, const char*, void*) {
    return 5;
}
QVX_EXPORT int ExportDictionary(void*, const char*, const char*) {
    return 6;
}
QVX_EXPORT int LoadDictionary(void*, const char*, void** dictionary) {
    *dictionary = reinterpret_cast<void*>(0x5678);
    return 0;
}
QVX_EXPORT int UnloadDictionary(void*, void*) {
    return 8;
}
QVX_EXPORT int FindStart(void*, void*, int mode, void**) {
    return mode;
}
QVX_EXPORT int FindEnd(void*, void*) {
    return 10;
}
// Copies the name into the result so that the test sees every argument.
QVX_EXPORT int FindInfo(void*, void*, void*, const char* name, char* result, int size) {
    std::strncpy(result, name, static_cast<size_t>(size) - 1);
    result[size - 1] = '\0';
    return 0;
}
QVX_EXPORT int GetORLInstFolder(char* buffer, int size) {
    std::strncpy(buffer, "/opt/orl", static_cast<size_t>(size));
    return 12;
}
#endif

#ifdef QVX_TEST_SCREENREAD
QVX_EXPORT int fcrmain(void*, void*, void*, uint8_t mode) {
    return 100 + mode;
}
QVX_EXPORT int fcmfree(void*, void*, uint8_t mode) {
    return 200 + mode;
}
#endif

#ifdef QVX_TEST_FORMPRINT
QVX_EXPORT uint32_t PsOpen(char*, int flag) {
    return flag ? 2u : 1u;
}
QVX_EXPORT int PsSetFormatsize(uint32_t handle, char*, int value) {
    return static_cast<int>(handle) + value;
}
QVX_EXPORT int PsWrite(uint32_t, char* text, void*, uint16_t* code) {
    *code = static_cast<uint16_t>('0' | ('0' << 8));
    return std::strcmp(text, "PAGE") == 0 ? 1 : 0;
}
QVX_EXPORT int PsWrite_Part(uint32_t, void*, void*, uint16_t* code) {
    *code = 7;
    return 1;
}
#ifndef QVX_TEST_NO_PSCLOSE
static int g_closed = 0;
QVX_EXPORT int PsClose(uint32_t handle) {
    g_closed = static_cast<int>(handle);
    return 0;
}
// The handle of the last PsClose, for the test to read.
QVX_EXPORT int QvxTestLastClosed() {
    return g_closed;
}
#endif
#endif

#ifdef QVX_TEST_FALLBACK
QVX_EXPORT int QvxApiloadFallbackProbe() {
    return 42;
}
#endif

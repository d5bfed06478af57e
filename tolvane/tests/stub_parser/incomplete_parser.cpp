// A parser library that lacks JpnParse: the engine must refuse it as it refuses a missing one.
extern "C" {
int InitJpnParse(const char16_t*) { return 0; }
void TerminateJpnParse() {}
}

// exports.cpp -- the library's four C entry points (placeholder until the protocol core lands).
extern "C" {
__attribute__((visibility("default"))) const char* dispatcher1_entrypoint1(int, int) { return ""; }
__attribute__((visibility("default"))) const char* dispatcher1_entrypoint2(int, const char*) { return ""; }
__attribute__((visibility("default"))) unsigned char* dispatcher1_getkpworkbuf() { return nullptr; }
__attribute__((visibility("default"))) void dispatcher1_rendercolor(unsigned int*, int, int) {}
}

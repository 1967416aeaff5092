// Linked into the programs that draw text under the leak checker (tests and fuzz targets):
// fontconfig keeps a few allocations of its configuration until the process ends, which the
// checker would otherwise report as leaks of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

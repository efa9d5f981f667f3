// For the compressor's tests: a library under zlib's file name that has gzopen and gzwrite but
// no gzclose, as a damaged or foreign file in the module's folder would be.
extern "C" void* gzopen(const char*, const char*)
{
    return nullptr;
}
extern "C" int gzwrite(void*, const void*, unsigned)
{
    return 0;
}

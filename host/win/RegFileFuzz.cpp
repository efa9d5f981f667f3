// libFuzzer target for the registry file reader: any bytes must read without harm, repair to a
// file without faults, and take a value that then reads back. Built only with Clang
// (-DLUMORA_FUZZ=ON); run as `reg_file_fuzz -max_len=4096 corpus/`.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/win/RegFileDocument.h"
#include "host/win/Registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const RegFileDocument document(std::string(reinterpret_cast<const char*>(data), size));
    (void)document.key(L"Software\\App");
    const RegFileDocument repaired(document.repaired());
    if (repaired.isDamaged())
        std::abort();
    const RegFileValue value{REG_BINARY, {1, 2, 3}};
    const RegFileDocument saved(repaired.withValues(L"Software\\App", {{L"Fuzz", value}}));
    const auto key = saved.key(L"Software\\App");
    if (saved.isDamaged() || !key || key->at(L"FUZZ").value != value)
        std::abort();
    return 0;
}

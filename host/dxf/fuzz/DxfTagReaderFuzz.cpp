// libFuzzer target: any bytes through the tag reader, the structure reader, every value parser
// and the text decoder. Nothing may crash, hang or read outside the input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/dxf/DxfStructureReader.h"
#include "host/dxf/DxfTextDecoder.h"

namespace
{
// Code pages of different kinds: single-byte, double-byte, UTF-8.
const DxfTextDecoder& decoder(unsigned char selector)
{
    static const DxfTextDecoder ansi("AC1015", "ANSI_1252");
    static const DxfTextDecoder japanese("AC1015", "ANSI_932");
    static const DxfTextDecoder unicode("AC1032", "");
    switch (selector % 3)
    {
    case 0:
        return ansi;
    case 1:
        return japanese;
    default:
        return unicode;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const DxfTextDecoder& text = decoder(size > 0 ? data[size - 1] : 0);
    DxfTagReader tags(bytes, "fuzz");
    DxfStructureReader structure(tags);
    DxfSection section;
    DxfRecord record;
    while (structure.nextSection(section))
        while (structure.nextRecord(record))
            for (const DxfTag& tag : record.tags)
            {
                tag.toDouble();
                tag.toInteger();
                tag.toHandle();
                tag.toBytes();
                text.decode(tag.value);
            }
    tags.issues().report("fuzz");
    return 0;
}

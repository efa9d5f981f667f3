#include "host/dxf/DxfCharset.h"

#include <cerrno>
#include <iconv.h>

#include "host/win/WideText.h"

namespace
{
constexpr wchar_t kReplacement = 0xFFFD;
const iconv_t kNoHandle = reinterpret_cast<iconv_t>(-1);
} // namespace

DxfCharset::DxfCharset(const std::string& iconvName) : m_name(iconvName)
{
    // UTF-8 is decoded without iconv: it is the encoding of every recent file, and the host's own
    // decoder already replaces malformed sequences.
    if (iconvName == "UTF-8")
    {
        m_utf8 = true;
        return;
    }
    const iconv_t handle = iconv_open("WCHAR_T", iconvName.c_str());
    if (handle != kNoHandle)
        m_handle = handle;
}

DxfCharset::~DxfCharset()
{
    if (m_handle != nullptr)
        iconv_close(static_cast<iconv_t>(m_handle));
}

void DxfCharset::decode(std::string_view bytes, std::wstring& out) const
{
    if (m_utf8)
    {
        out += utf8ToWide(bytes);
        return;
    }
    if (m_handle == nullptr)
    {
        for (char c : bytes)
            out += static_cast<wchar_t>(static_cast<unsigned char>(c));
        return;
    }
    const auto handle = static_cast<iconv_t>(m_handle);
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    wchar_t buffer[256];
    while (inLeft > 0)
    {
        char* outPtr = reinterpret_cast<char*>(buffer);
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(handle, &in, &inLeft, &outPtr, &outLeft);
        const int error = result == static_cast<std::size_t>(-1) ? errno : 0;
        out.append(buffer, (sizeof buffer - outLeft) / sizeof(wchar_t));
        if (error == EILSEQ || error == EINVAL)
        {
            // A byte that starts no character, or a multi-byte character cut off at the end:
            // one replacement character for the byte, and on with the next.
            out += kReplacement;
            ++in;
            --inLeft;
            iconv(handle, nullptr, nullptr, nullptr, nullptr);
        }
        else if (error != 0 && error != E2BIG)
            break;
    }
}

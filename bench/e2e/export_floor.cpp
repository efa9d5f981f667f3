// The floor an export is measured against: what any converter of a DXF file to a text file of
// the same size does at least. It reads the drawing whole, splits it into group codes and values,
// parses every group code and every floating-point value (codes 10 to 59, 110 to 149, 210 to 239,
// 1010 to 1059), and then writes BYTES bytes of text to OUTPUT through a plain 64 KiB buffer.
//
//     export_floor DRAWING.dxf OUTPUT BYTES     both parts
//     export_floor DRAWING.dxf                  only the scan
//     export_floor - OUTPUT BYTES               only the writing
//
// It prints what it counted, so that the work cannot be optimised away. Nothing of the project
// is used: the floor is a minimal tokenizer and a buffered loop, not our reader and writer.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
bool isDoubleCode(int code)
{
    return (code >= 10 && code <= 59) || (code >= 110 && code <= 149) ||
           (code >= 210 && code <= 239) || (code >= 1010 && code <= 1059);
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool readWhole(const char* path, std::vector<char>& bytes)
{
    const int fd = ::open(path, O_RDONLY);
    if (fd < 0)
        return false;
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0)
    {
        ::close(fd);
        return false;
    }
    bytes.resize(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    bytes.resize(done);
    return true;
}

// Scans the tags; returns the number of tags and adds the parsed numbers to `sum`.
std::size_t scan(std::string_view text, double& sum)
{
    std::size_t tags = 0;
    std::size_t at = 0;
    while (at < text.size())
    {
        const std::size_t codeEnd = text.find('\n', at);
        if (codeEnd == std::string_view::npos)
            break;
        const std::size_t valueEnd = text.find('\n', codeEnd + 1);
        const std::size_t end = valueEnd == std::string_view::npos ? text.size() : valueEnd;
        const std::string_view codeText = trimmed(text.substr(at, codeEnd - at));
        const std::string_view value = trimmed(text.substr(codeEnd + 1, end - codeEnd - 1));
        int code = 0;
        std::from_chars(codeText.data(), codeText.data() + codeText.size(), code);
        if (isDoubleCode(code))
        {
            double number = 0;
            std::from_chars(value.data(), value.data() + value.size(), number);
            sum += number;
        }
        ++tags;
        at = end + 1;
    }
    return tags;
}

bool writeBytes(const char* path, unsigned long long bytes)
{
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr)
        return false;
    // Lines of the length and kind the scene files hold.
    const std::string line = "          12.3456 -7.8900 100.0000\n";
    std::vector<char> buffer(64 * 1024);
    std::size_t used = 0;
    unsigned long long written = 0;
    while (written < bytes)
    {
        const std::size_t piece =
            static_cast<std::size_t>(std::min<unsigned long long>(line.size(), bytes - written));
        if (used + piece > buffer.size())
        {
            std::fwrite(buffer.data(), 1, used, out);
            used = 0;
        }
        std::memcpy(buffer.data() + used, line.data(), piece);
        used += piece;
        written += piece;
    }
    std::fwrite(buffer.data(), 1, used, out);
    return std::fclose(out) == 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 4)
    {
        std::fprintf(stderr, "usage: export_floor DRAWING.dxf|- [OUTPUT BYTES]\n");
        return 2;
    }
    if (std::strcmp(argv[1], "-") != 0)
    {
        std::vector<char> bytes;
        if (!readWhole(argv[1], bytes))
        {
            std::perror(argv[1]);
            return 1;
        }
        double sum = 0;
        const std::size_t tags = scan(std::string_view(bytes.data(), bytes.size()), sum);
        std::printf("%zu tags, sum %.6g\n", tags, sum);
    }
    if (argc == 4)
    {
        const unsigned long long bytes = std::strtoull(argv[3], nullptr, 10);
        if (!writeBytes(argv[2], bytes))
        {
            std::perror(argv[2]);
            return 1;
        }
        std::printf("%llu bytes written\n", bytes);
    }
    return 0;
}

/*
 * Builds glTF text and the .glb container as lists of pieces, so that a large document need not be
 * copied into one string. add() and addSerialized() append comma-joined text to an array's chunks;
 * textPieces() then lists views of those chunks with the names, brackets and commas between them,
 * which it keeps in m_joints. glbPieces() frames such a list with chunk headers and padding. The
 * strings behind the views live in deques, because growing a deque at its end does not move the
 * earlier strings.
 */
#include "formats/GltfDocument.h"

namespace
{
// In the order of the Array values; the repeated name lets two parts fill one glTF array.
constexpr const char* kArrayNames[GltfDocument::kArrayCount] = {
    "nodes", "meshes", "accessors", "accessors", "materials", "cameras"};
} // namespace

std::string gltfJsonText(const nlohmann::json& value)
{
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::size_t GltfDocument::add(Array array, const Json& element)
{
    Elements& elements = m_arrays[array];
    // An empty last chunk marks a fresh start, so no comma goes before its first element.
    if (elements.chunks.empty())
        elements.chunks.emplace_back();
    else if (!elements.chunks.back().empty())
        elements.chunks.back() += ',';
    elements.chunks.back() += gltfJsonText(element);
    return elements.count++;
}

void GltfDocument::addSerialized(Array array, std::string text, std::size_t count)
{
    if (count == 0)
        return;
    Elements& elements = m_arrays[array];
    elements.chunks.push_back(std::move(text));
    // The next add() starts a chunk of its own.
    elements.chunks.emplace_back();
    elements.count += count;
}

std::vector<std::string_view> GltfDocument::textPieces(const Json& members)
{
    // Ends the validity of the pieces an earlier call returned.
    m_joints.clear();
    std::vector<std::string_view> pieces;
    // The members' object without its closing brace, then each array as one more member.
    std::string opening = gltfJsonText(members);
    // `members` must be an object: {"scene":0} loses its brace here, and the nodes then add
    // ,"nodes":[ to it.
    opening.pop_back();
    bool first = members.empty();
    for (int array = 0; array < kArrayCount; ++array)
    {
        const Elements& elements = m_arrays[array];
        if (elements.count == 0)
            continue;
        // m_joints.back() is the closing bracket pushed in the previous round, which holds only
        // while kIndexAccessors directly follows kVertexAccessors. The piece already listed views
        // that same character, so it changes with it.
        if (array == kIndexAccessors && m_arrays[kVertexAccessors].count > 0)
        {
            // The second part of "accessors", which the first opened: its "]" becomes a comma.
            m_joints.back().back() = ',';
        }
        else
        {
            if (!first)
                opening += ',';
            opening += gltfJsonText(kArrayNames[array]);
            opening += ":[";
            pieces.push_back(m_joints.emplace_back(std::move(opening)));
            opening.clear();
        }
        first = false;
        bool firstChunk = true;
        for (const std::string& chunk : elements.chunks)
        {
            // addSerialized() leaves an empty chunk behind, which would otherwise produce a stray
            // comma.
            if (chunk.empty())
                continue;
            if (!firstChunk)
                pieces.push_back(m_joints.emplace_back(","));
            firstChunk = false;
            pieces.push_back(chunk);
        }
        pieces.push_back(m_joints.emplace_back("]"));
    }
    opening += '}';
    pieces.push_back(m_joints.emplace_back(std::move(opening)));
    return pieces;
}

std::string GltfDocument::text(const Json& members)
{
    std::string document;
    for (const std::string_view piece : textPieces(members))
        document += piece;
    return document;
}

std::vector<std::string_view> glbPieces(const std::vector<std::string_view>& json,
                                        const std::vector<std::string_view>& binary,
                                        std::deque<std::string>& storage)
{
    auto total = [](const std::vector<std::string_view>& pieces)
    {
        std::size_t size = 0;
        for (const std::string_view piece : pieces)
            size += piece.size();
        return size;
    };
    auto padded = [](std::size_t size) { return (size + 3) / 4 * 4; };
    auto word = [](std::string& to, std::size_t value)
    {
        // Low byte first, as the .glb format requires, whatever the platform's own order.
        for (int i = 0; i < 4; ++i)
            to += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    const std::size_t jsonSize = total(json);
    const std::size_t binarySize = total(binary);
    const std::size_t jsonLength = padded(jsonSize);
    const std::size_t binaryLength = padded(binarySize);
    // The file header takes 12 bytes and each chunk 8 for its length and type: 7 bytes of JSON and
    // 5 of binary give 12 + 8 + 8 + 8 + 8 = 44.
    const std::size_t fileLength = 12 + 8 + jsonLength + (binarySize == 0 ? 0 : 8 + binaryLength);

    std::string& header = storage.emplace_back();
    word(header, 0x46546C67); // "glTF"
    word(header, 2);
    word(header, fileLength);
    word(header, jsonLength);
    word(header, 0x4E4F534A); // "JSON"
    std::vector<std::string_view> pieces{header};
    pieces.insert(pieces.end(), json.begin(), json.end());
    pieces.push_back(storage.emplace_back(jsonLength - jsonSize, ' '));
    if (binarySize > 0)
    {
        std::string& binaryHeader = storage.emplace_back();
        word(binaryHeader, binaryLength);
        word(binaryHeader, 0x004E4942); // "BIN"
        pieces.push_back(binaryHeader);
        pieces.insert(pieces.end(), binary.begin(), binary.end());
        pieces.push_back(storage.emplace_back(binaryLength - binarySize, '\0'));
    }
    return pieces;
}

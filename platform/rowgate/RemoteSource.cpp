#include "platform/rowgate/RemoteSource.h"

#include "platform/rowgate/ConnectionText.h"
#include "platform/rowgate/SqlDriver.h"
#include "platform/rowgate/SqlTokenizer.h"

#include <array>
#include <vector>

namespace rowgate {

namespace {

bool IsNameToken(const SqlToken& token)
{
    return (token.kind == TokenKind::Word && !token.Has(kReserved)) || token.kind == TokenKind::QuotedName;
}

// The server of a data-source text "Data Source=...;UID=...": the other
// keys are the remote server's business, the embedded one needs none.
std::string ServerOf(std::string_view dataSource)
{
    while (!dataSource.empty()) {
        const size_t end = dataSource.find(';');
        std::string_view part = dataSource.substr(0, end);
        dataSource = end == std::string_view::npos ? std::string_view() : dataSource.substr(end + 1);
        const size_t equals = part.find('=');
        if (equals == std::string_view::npos)
            continue;
        std::string_view key = part.substr(0, equals);
        while (!key.empty() && key.front() == ' ')
            key.remove_prefix(1);
        while (!key.empty() && key.back() == ' ')
            key.remove_suffix(1);
        if (EqualsNoCase(key, "Data Source")) {
            std::string_view value = part.substr(equals + 1);
            while (!value.empty() && value.front() == ' ')
                value.remove_prefix(1);
            while (!value.empty() && value.back() == ' ')
                value.remove_suffix(1);
            return std::string(value);
        }
    }
    throw SqlError("OPENDATASOURCE names no Data Source");
}

// The tokens of one reference from its OPENDATASOURCE at i:
// ( 'provider' , 'data source' ) . database . [owner] . table
struct Reference {
    std::string server, database, table;
    size_t end = 0;  // byte offset after the table name
};

Reference ReadReference(const std::vector<SqlToken>& t, size_t i)
{
    auto symbol = [&](size_t k, std::string_view sign) { return k < t.size() && t[k].Is(sign); };
    auto kind = [&](size_t k, TokenKind expected) { return k < t.size() && t[k].kind == expected; };
    const bool call = symbol(i + 1, "(") && kind(i + 2, TokenKind::String) && symbol(i + 3, ",") &&
                      kind(i + 4, TokenKind::String) && symbol(i + 5, ")") && symbol(i + 6, ".");
    if (!call || !(i + 7 < t.size() && IsNameToken(t[i + 7])) || !symbol(i + 8, "."))
        throw SqlError("OPENDATASOURCE must name a table as OPENDATASOURCE('provider', 'Data Source=...')"
                       ".database.owner.table");
    Reference reference;
    reference.server = ServerOf(StringValue(t[i + 4].text));
    reference.database = UnquotedName(t[i + 7]);
    size_t k = i + 9;
    if (symbol(k, "."))
        k += 1;  // no owner: database..table
    else if (k < t.size() && IsNameToken(t[k]) && symbol(k + 1, "."))
        k += 2;  // the owner, which the embedded server does without
    if (!(k < t.size() && IsNameToken(t[k])))
        throw SqlError("OPENDATASOURCE reference names no table");
    reference.table = UnquotedName(t[k]);
    reference.end = t[k].end;
    return reference;
}

}  // namespace

namespace {

constexpr std::string_view kRemoteWord = "opendatasource";

// How far the search may move on when the byte under the word's last letter
// is c: to put the nearest same letter before it there, or past the byte.
constexpr std::array<uint8_t, 256> kRemoteWordSkips = [] {
    std::array<uint8_t, 256> skips{};
    skips.fill(uint8_t(kRemoteWord.size()));
    for (size_t i = 0; i + 1 < kRemoteWord.size(); ++i) {
        const auto distance = uint8_t(kRemoteWord.size() - 1 - i);
        skips[uint8_t(kRemoteWord[i])] = distance;
        skips[uint8_t(kRemoteWord[i] - 'a' + 'A')] = distance;
    }
    return skips;
}();

}  // namespace

// Every batch passes here: the search looks at one byte per step and moves on
// by up to the word's length.
bool MayNameRemoteTable(std::string_view batch)
{
    const size_t last = kRemoteWord.size() - 1;
    for (size_t at = last; at < batch.size(); at += kRemoteWordSkips[uint8_t(batch[at])])
        if ((batch[at] | 0x20) == kRemoteWord.back() &&
            EqualsNoCase(batch.substr(at - last, kRemoteWord.size()), kRemoteWord))
            return true;
    return false;
}

std::string ResolveRemoteTables(std::string_view batch, const AttachDatabase& attach)
{
    const std::vector<SqlToken> tokens = ScanTokens(batch);
    std::string resolved;
    size_t copied = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (!tokens[i].Has(kRemoteSource))
            continue;
        const Reference reference = ReadReference(tokens, i);
        if (!IsEmbeddedServer(reference.server))
            throw SqlError("the server an OPENDATASOURCE names is not available: only (local) is served");
        const std::string file = FindAccountSetFile(reference.database);
        if (file.empty())
            throw SqlError("database \"" + reference.database + "\" does not exist in the data folder");
        resolved.append(batch.substr(copied, tokens[i].offset - copied));
        resolved += QuoteIdentifier(attach(file)) + "." + QuoteIdentifier(reference.table);
        copied = reference.end;
        while (i + 1 < tokens.size() && tokens[i + 1].offset < copied)
            ++i;
    }
    resolved.append(batch.substr(copied));
    return resolved;
}

}  // namespace rowgate

#include "platform/rowgate/RemoteSource.h"

#include "platform/rowgate/ConnectionText.h"
#include "platform/rowgate/SqlDriver.h"
#include "platform/rowgate/SqlTokenizer.h"

#include <vector>

namespace rowgate {

namespace {

bool IsName(const SqlToken& token)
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
    if (!call || !(i + 7 < t.size() && IsName(t[i + 7])) || !symbol(i + 8, "."))
        throw SqlError("OPENDATASOURCE must name a table as OPENDATASOURCE('provider', 'Data Source=...')"
                       ".database.owner.table");
    Reference reference;
    reference.server = ServerOf(StringValue(t[i + 4].text));
    reference.database = UnquotedName(t[i + 7]);
    size_t k = i + 9;
    if (symbol(k, "."))
        k += 1;  // no owner: database..table
    else if (k < t.size() && IsName(t[k]) && symbol(k + 1, "."))
        k += 2;  // the owner, which the embedded server does without
    if (!(k < t.size() && IsName(t[k])))
        throw SqlError("OPENDATASOURCE reference names no table");
    reference.table = UnquotedName(t[k]);
    reference.end = t[k].end;
    return reference;
}

}  // namespace

bool MayNameRemoteTable(std::string_view batch)
{
    constexpr std::string_view word = "opendatasource";
    for (size_t at = 0; at + word.size() <= batch.size(); ++at)
        if ((batch[at] | 0x20) == 'o' && EqualsNoCase(batch.substr(at, word.size()), word))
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

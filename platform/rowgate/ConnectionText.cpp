/*
 * Reads connection texts of key=value parts and finds the database file they lead to.
 * ParseConnectionText walks the text from the front, and takeValue cuts off each value, undoing
 * the quoting that ConnectionValue writes. DatabaseFileOf joins the steps: parse, accept only the
 * embedded server, then look for the catalog's name among the files of the data folder. Failures
 * are thrown as SqlError, with messages that quote nothing from the connection text.
 */
#include "platform/rowgate/ConnectionText.h"

#include "platform/afx/InstallPaths.h"
#include "platform/rowgate/SqlDriver.h"

#include <QString>

#include <filesystem>

namespace rowgate {

namespace {

constexpr const char* kDataFolder = install::kDataFolder;
constexpr const char* kDatabaseSuffix = ".db";

// The result is a view into the caller's text and lasts no longer than it.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Decoded from UTF-8 first, so that letters beyond ASCII also match without regard to case.
bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) == 0;
}

// Takes the value at the front of text up to its ";" (or the end): plain, or
// in double or single quotes, inside which ";" stands for itself and the
// quote is written twice.
std::string takeValue(std::string_view& text)
{
    std::string_view rest = trimmed(text);
    std::string value;
    if (!rest.empty() && (rest.front() == '"' || rest.front() == '\'')) {
        const char quote = rest.front();
        size_t at = 1;
        for (;; ++at) {
            // A quote ends the value only when no second one follows: in "a""b" the pair adds one
            // quote and the scan goes on, giving a"b. The other kind of quote is an ordinary
            // character here.
            if (at >= rest.size())
                throw SqlError("connection text: a quoted value is not closed");
            if (rest[at] == quote && (at + 1 >= rest.size() || rest[at + 1] != quote))
                break;
            value += rest[at];
            if (rest[at] == quote)
                ++at;
        }
        rest.remove_prefix(at + 1);
        // Searched for only after the closing quote, so a ";" inside the quotes does not end the
        // part.
        const size_t end = rest.find(';');
        if (!trimmed(rest.substr(0, end)).empty())
            throw SqlError("connection text: a quoted value is followed by more text");
        text = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        return value;
    }
    const size_t end = text.find(';');
    value = trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    return value;
}

}  // namespace

// Besides the separator and quotes, blanks at either end force quoting, because takeValue trims a
// plain value. Thus a;b becomes "a;b", and a"b becomes "a""b"; an empty value stays empty.
std::string ConnectionValue(std::string_view value)
{
    if (value.find_first_of(";\"'") == std::string_view::npos && trimmed(value) == value)
        return std::string(value);
    std::string quoted = "\"";
    for (const char c : value)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

ConnectionText ParseConnectionText(std::string_view text)
{
    ConnectionText result;
    bool hasCatalog = false;
    bool hasServer = false;
    while (!text.empty()) {
        const size_t equals = text.find('=');
        const size_t end = text.find(';');
        // True when the part at the front has no "=" of its own, as in "x;Mode=Read", where the
        // first "=" belongs to the next part. Blank parts, such as one between two semicolons, are
        // skipped.
        if (equals == std::string_view::npos || end < equals) {
            // Nothing of the text is named: a stray part is most often the end
            // of a value that holds ";" without quotes, a password among them.
            if (!trimmed(text.substr(0, end)).empty())
                throw SqlError("connection text: a part is not key=value (a value holding \";\" is written in quotes)");
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            continue;
        }
        std::string_view key = trimmed(text.substr(0, equals));
        // Only the first "=" separates, so "Password=a=b" gives the value a=b. takeValue then
        // moves text past the part's ";", which brings the loop to its end.
        text.remove_prefix(equals + 1);
        std::string value = takeValue(text);
        // A key given twice keeps its last value. Unknown keys are ignored, but their values have
        // been read by now, so an unclosed quote in one still throws.
        if (sameIgnoringCase(key, "Initial Catalog")) {
            result.catalog = value;
            hasCatalog = true;
        } else if (sameIgnoringCase(key, "Data Source")) {
            result.server = value;
            hasServer = true;
        } else if (sameIgnoringCase(key, "Mode")) {
            result.readOnly = sameIgnoringCase(value, "Read");
        } else if (sameIgnoringCase(key, "User ID")) {
            result.user = value;
        } else if (sameIgnoringCase(key, "Password")) {
            result.password = value;
        } else if (sameIgnoringCase(key, "Integrated Security")) {
            result.integratedSecurity = sameIgnoringCase(value, "SSPI") || sameIgnoringCase(value, "true");
        }
    }
    if (!hasCatalog || result.catalog.empty())
        throw SqlError("connection text names no Initial Catalog");
    // Only a missing key fails here; an empty Data Source passes and is turned down later by
    // IsEmbeddedServer.
    if (!hasServer)
        throw SqlError("connection text names no Data Source");
    return result;
}

bool IsEmbeddedServer(std::string_view server)
{
    constexpr std::string_view local = "(local)";
    if (server.size() < local.size() || !sameIgnoringCase(server.substr(0, local.size()), local))
        return false;
    // What follows must be nothing or a backslash: "(local)\DATA" is accepted, "(local)2" is not.
    return server.size() == local.size() || server[local.size()] == '\\';
}

// Splits at the last comma: "db1, 1433" gives "db1" and "1433". Without a comma the second text is
// empty; it is not checked to be a number.
ServerAddress ParseServerAddress(std::string_view server)
{
    server = trimmed(server);
    const size_t comma = server.rfind(',');
    if (comma == std::string_view::npos)
        return {std::string(server), ""};
    return {std::string(trimmed(server.substr(0, comma))), std::string(trimmed(server.substr(comma + 1)))};
}

// A file spelled exactly like the name wins at once; otherwise the first match without regard to
// case is kept, in whatever order the folder is listed. For "demo", "demo.db" is chosen even when
// "Demo.db" came first. The name is only compared with files directly in the folder, so one
// holding a path separator finds nothing.
std::string FindAccountSetFile(std::string_view name)
{
    namespace fs = std::filesystem;
    std::error_code error;
    std::string found;
    // With the error code given, a folder that cannot be opened yields no entries instead of
    // throwing, and the result is "".
    for (const auto& entry : fs::directory_iterator(kDataFolder, error)) {
        std::string fileName = entry.path().filename().string();
        // The length test leaves out a file named just ".db", so the stem below has at least one
        // character.
        if (!entry.is_regular_file(error) || fileName.size() <= std::char_traits<char>::length(kDatabaseSuffix))
            continue;
        std::string_view stem(fileName);
        stem.remove_suffix(std::char_traits<char>::length(kDatabaseSuffix));
        if (!sameIgnoringCase(std::string_view(fileName).substr(stem.size()), kDatabaseSuffix) ||
            !sameIgnoringCase(stem, name))
            continue;
        if (stem == name)
            return entry.path().string();
        if (found.empty())
            found = entry.path().string();
    }
    return found;
}

std::string DatabaseFileOf(std::string_view connectionText)
{
    ConnectionText parsed = ParseConnectionText(connectionText);
    if (!IsEmbeddedServer(parsed.server))
        throw SqlError("the server the connection text names is not available: only (local) is served");
    std::error_code error;
    // Checked separately because FindAccountSetFile returns "" both for a missing folder and for a
    // missing file.
    if (!std::filesystem::is_directory(kDataFolder, error))
        throw SqlError("the data folder " + (std::filesystem::current_path(error) / kDataFolder).string() +
                       " does not exist");
    std::string file = FindAccountSetFile(parsed.catalog);
    if (file.empty())
        throw SqlError("the account set the connection text names does not exist in the data folder");
    return file;
}

}  // namespace rowgate

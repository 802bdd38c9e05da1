/*
 * Reads a command line into name and value pairs, and builds such a line from separate arguments.
 * Parsing works on one shrinking copy of the line: the quoted options are cut out first, since
 * their values may hold blanks, and the rest is then split at blanks. The first malformed piece or
 * refused pair ends the parse, and pairs stored before it stay in the store.
 */
#include "porter/CommandLine.h"

namespace {

// Takes the first quoted option off the line into the store; false when it
// is malformed.
bool TakeQuotedOption(CString& line, int quote, CValue& store)
{
    const int closing = line.Find('"', quote + 1);
    if (quote < 3 || closing < 0)
        return false;
    const CString value = line.Mid(quote + 1, closing - quote - 1);
    // The two characters before the equals sign: "-t" for -t="x", which then loses its dash, and
    // "st" for -st="x".
    CString name = line.Mid(quote - 3, 2);
    if (name.Find('-') >= 0)
        name = name.Right(1);
    // Only the option itself leaves the line, never the same text elsewhere.
    const CString option = "-" + name + "=\"" + value + "\"";
    const int start = quote - 2 - name.GetLength();
    if (start < 0 || line.Mid(start, option.GetLength()) != option)
        return false;
    line.Delete(start, option.GetLength());
    return store.Push(name, value);
}

bool TakeToken(CString& line, CValue& store)
{
    const int blank = line.Find(' ');
    CString token = blank < 0 ? line : line.Left(blank);
    line = line.Mid(token.GetLength());
    line.Trim();
    token = token.Mid(1);
    const int equals = token.Find('=');
    if (equals < 0)
        return store.Push(token, CString());
    return store.Push(token.Left(equals), token.Mid(equals + 1));
}

}  // namespace

bool ParseCommandLine(const CString& commandLine, CValue& store)
{
    CString line = commandLine;
    // Each round removes a pair of quotes or fails, so the loop ends.
    for (int quote = line.Find('"'); quote >= 0; quote = line.Find('"')) {
        if (!TakeQuotedOption(line, quote, store))
            return false;
    }
    line.Trim();
    while (!line.IsEmpty()) {
        if (!TakeToken(line, store))
            return false;
    }
    return true;
}

CString CommandLineFromArguments(const std::vector<CString>& arguments)
{
    CString line;
    for (const CString& argument : arguments) {
        CString typed = argument;
        const int equals = argument.Find('=');
        // An argument that already holds a quote stays as it is.
        if (argument.Left(1) == "-" && equals > 0 && argument.Find(' ') > equals && argument.Find('"') < 0)
            typed = argument.Left(equals + 1) + "\"" + argument.Mid(equals + 1) + "\"";
        if (!line.IsEmpty())
            line += ' ';
        line += typed;
    }
    return line;
}

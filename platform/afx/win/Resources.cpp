/*
 * Finds resource scripts in a folder, parses them and hands out dialog, menu and toolbar templates
 * and strings by id. Lexer cuts a script into tokens, ScriptReader looks at them one at a time,
 * and the Parse functions build the result. Errors do not stop the reading at once: ScriptReader
 * keeps the first one, the loops end when they see it, and Outcome then drops the half-built
 * value. The AfxLoad functions parse each path once and keep what came of it for the life of the
 * process, so pointers they return stay valid and an edited file is not read again.
 */
#include "platform/afx/win/Resources.h"

#include "platform/afx/InstallPaths.h"
#include "platform/afx/Module.h"
#include "platform/afx/win/WinMessages.h"
#include "platform/afx/win/WinStyles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringConverter>
#include <QTextStream>

#include <dlfcn.h>

#include <map>
#include <memory>

namespace {

CString& ResourceFolder()
{
    // Empty until a folder is set or first asked for, when AfxGetResourceFolder fills in the
    // default.
    static CString folder;
    return folder;
}

QString DefaultResourceFolder()
{
    Dl_info info{};
    // The address of this very function names the library or program it was linked into, so the
    // folder is looked for beside that file and not in the current directory.
    if (dladdr(reinterpret_cast<void*>(&DefaultResourceFolder), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + "/" + install::kResourceLibraryFolder;
    return QDir::currentPath() + "/" + install::kResourceLibraryFolder;
}

QString ReadTextFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty text: a template parse then fails at its first
    // token, while the string table just stays empty.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The formatter misreads the stringizing macro and would unpack the table.
// clang-format off
#define AFX_NAME(constant) {#constant, static_cast<long long>(constant)}
const QHash<QString, long long>& Constants()
{
    // A constant must be listed here before a script can use it. Keys have to be upper case,
    // because ResourceConstant looks names up that way.
    static const QHash<QString, long long> constants = {
        AFX_NAME(WS_OVERLAPPED), AFX_NAME(WS_TABSTOP), AFX_NAME(WS_GROUP), AFX_NAME(WS_THICKFRAME),
        AFX_NAME(WS_SYSMENU), AFX_NAME(WS_HSCROLL), AFX_NAME(WS_VSCROLL), AFX_NAME(WS_DLGFRAME),
        AFX_NAME(WS_BORDER), AFX_NAME(WS_CAPTION), AFX_NAME(WS_MAXIMIZE), AFX_NAME(WS_CLIPCHILDREN),
        AFX_NAME(WS_CLIPSIBLINGS), AFX_NAME(WS_DISABLED), AFX_NAME(WS_VISIBLE), AFX_NAME(WS_MINIMIZE),
        AFX_NAME(WS_CHILD), AFX_NAME(WS_POPUP), AFX_NAME(WS_MINIMIZEBOX), AFX_NAME(WS_MAXIMIZEBOX),
        AFX_NAME(WS_OVERLAPPEDWINDOW), AFX_NAME(WS_EX_CLIENTEDGE), AFX_NAME(WS_EX_STATICEDGE),
        AFX_NAME(WS_EX_TOOLWINDOW), AFX_NAME(WS_EX_TOPMOST), AFX_NAME(DS_SETFONT), AFX_NAME(DS_MODALFRAME),
        AFX_NAME(DS_CENTER), AFX_NAME(DS_CONTROL), AFX_NAME(ES_LEFT), AFX_NAME(ES_CENTER), AFX_NAME(ES_RIGHT),
        AFX_NAME(ES_MULTILINE), AFX_NAME(ES_UPPERCASE), AFX_NAME(ES_PASSWORD), AFX_NAME(ES_AUTOVSCROLL),
        AFX_NAME(ES_AUTOHSCROLL), AFX_NAME(ES_READONLY), AFX_NAME(ES_WANTRETURN), AFX_NAME(ES_NUMBER),
        AFX_NAME(BS_PUSHBUTTON), AFX_NAME(BS_DEFPUSHBUTTON), AFX_NAME(BS_CHECKBOX), AFX_NAME(BS_AUTOCHECKBOX),
        AFX_NAME(BS_RADIOBUTTON), AFX_NAME(BS_3STATE), AFX_NAME(BS_AUTO3STATE), AFX_NAME(BS_GROUPBOX),
        AFX_NAME(BS_AUTORADIOBUTTON), AFX_NAME(BS_OWNERDRAW), AFX_NAME(BS_LEFTTEXT), AFX_NAME(BS_FLAT),
        AFX_NAME(SS_LEFT), AFX_NAME(SS_CENTER), AFX_NAME(SS_RIGHT), AFX_NAME(SS_ICON), AFX_NAME(SS_BLACKFRAME),
        AFX_NAME(SS_BITMAP), AFX_NAME(SS_ETCHEDHORZ), AFX_NAME(SS_NOTIFY), AFX_NAME(SS_CENTERIMAGE),
        AFX_NAME(SS_SUNKEN), AFX_NAME(CBS_SIMPLE), AFX_NAME(CBS_DROPDOWN), AFX_NAME(CBS_DROPDOWNLIST),
        AFX_NAME(CBS_AUTOHSCROLL), AFX_NAME(CBS_SORT), AFX_NAME(CBS_HASSTRINGS), AFX_NAME(LBS_NOTIFY),
        AFX_NAME(LBS_SORT), AFX_NAME(LBS_MULTIPLESEL), AFX_NAME(LBS_HASSTRINGS), AFX_NAME(LBS_NOINTEGRALHEIGHT),
        AFX_NAME(LBS_EXTENDEDSEL), AFX_NAME(LVS_ICON), AFX_NAME(LVS_REPORT), AFX_NAME(LVS_SMALLICON),
        AFX_NAME(LVS_LIST), AFX_NAME(LVS_SINGLESEL), AFX_NAME(LVS_SHOWSELALWAYS), AFX_NAME(LVS_SORTASCENDING),
        AFX_NAME(LVS_EDITLABELS), AFX_NAME(LVS_OWNERDRAWFIXED), AFX_NAME(LVS_NOCOLUMNHEADER),
        AFX_NAME(LVS_NOSORTHEADER), AFX_NAME(TVS_HASBUTTONS), AFX_NAME(TVS_HASLINES), AFX_NAME(TVS_LINESATROOT),
        AFX_NAME(TVS_EDITLABELS), AFX_NAME(TVS_SHOWSELALWAYS), AFX_NAME(TVS_CHECKBOXES), AFX_NAME(TVS_TRACKSELECT),
        AFX_NAME(TVS_FULLROWSELECT), AFX_NAME(DTS_SHORTDATEFORMAT), AFX_NAME(DTS_UPDOWN), AFX_NAME(DTS_SHOWNONE),
        AFX_NAME(DTS_LONGDATEFORMAT), AFX_NAME(DTS_TIMEFORMAT), AFX_NAME(UDS_WRAP), AFX_NAME(UDS_SETBUDDYINT),
        AFX_NAME(UDS_ALIGNRIGHT), AFX_NAME(UDS_AUTOBUDDY), AFX_NAME(UDS_ARROWKEYS), AFX_NAME(UDS_HORZ),
        AFX_NAME(PBS_SMOOTH), AFX_NAME(PBS_VERTICAL), AFX_NAME(TCS_BOTTOM), AFX_NAME(TCS_MULTILINE),
        AFX_NAME(IDOK), AFX_NAME(IDCANCEL), AFX_NAME(IDABORT), AFX_NAME(IDRETRY), AFX_NAME(IDIGNORE),
        AFX_NAME(IDYES), AFX_NAME(IDNO), AFX_NAME(IDC_STATIC),
    };
    return constants;
}
#undef AFX_NAME
// clang-format on

// Tokens of a resource script: quoted texts, numbers, names and the signs , | and -.
struct Token {
    // End is the default, so a token that no branch fills in reads as the end of the script.
    enum Kind { Text, Number, Name, Sign, End } kind = End;
    QString text;
    long long number = 0;
    int line = 0;
};

// Walks the source once, from front to back. It judges no grammar: an odd character or a bad
// number still becomes a token, and the parser rejects it where it does not fit.
class Lexer {
public:
    explicit Lexer(const QString& source) : m_source(source) {}

    Token Next()
    {
        SkipBlanks();
        Token token;
        // Taken after the blanks, so an error points at the line where the token starts.
        token.line = m_line;
        // Calls past the end keep giving End, so the reader may advance further without a check.
        if (m_pos >= m_source.size())
            return token;
        const QChar c = m_source[m_pos];
        if (c == '"')
            return QuotedText(token);
        if (c.isDigit())
            return NumberToken(token);
        if (c.isLetter() || c == '_') {
            const qsizetype start = m_pos;
            while (m_pos < m_source.size() && (m_source[m_pos].isLetterOrNumber() || m_source[m_pos] == '_'))
                ++m_pos;
            token.kind = Token::Name;
            token.text = m_source.mid(start, m_pos - start);
            return token;
        }
        token.kind = Token::Sign;
        token.text = c;
        ++m_pos;
        return token;
    }

private:
    void SkipBlanks()
    {
        while (m_pos < m_source.size()) {
            const QChar c = m_source[m_pos];
            if (c == '\n') {
                ++m_line;
                ++m_pos;
            } else if (c.isSpace()) {
                ++m_pos;
            } else if (c == '/' && m_pos + 1 < m_source.size() && m_source[m_pos + 1] == '/') {
                // Stops in front of the line break, so that the loop counts the line.
                while (m_pos < m_source.size() && m_source[m_pos] != '\n')
                    ++m_pos;
            } else {
                return;
            }
        }
    }

    // "..." with "" standing for one quote and \t, \n, \\ as in C.
    Token QuotedText(Token token)
    {
        token.kind = Token::Text;
        ++m_pos;
        while (m_pos < m_source.size()) {
            const QChar c = m_source[m_pos++];
            if (c == '"') {
                // A doubled quote continues the text: "a""b" in a script reads as a"b.
                if (m_pos < m_source.size() && m_source[m_pos] == '"') {
                    token.text += '"';
                    ++m_pos;
                    continue;
                }
                return token;
            }
            if (c == '\\' && m_pos < m_source.size()) {
                const QChar escaped = m_source[m_pos++];
                // Characters other than t and n stand for themselves, so \" gives a quote without
                // ending the text.
                token.text += escaped == 't' ? QChar('\t') : escaped == 'n' ? QChar('\n') : escaped;
                continue;
            }
            token.text += c;
        }
        // The text ran out before its closing quote; End makes the parser see a script cut short.
        token.kind = Token::End;
        return token;
    }

    Token NumberToken(Token token)
    {
        const qsizetype start = m_pos;
        // Letters are taken too, for the 0x prefix, the hex digits and a trailing L: 0x10L becomes
        // 0x10 and then 16.
        while (m_pos < m_source.size() && (m_source[m_pos].isLetterOrNumber()))
            ++m_pos;
        QString digits = m_source.mid(start, m_pos - start);
        if (digits.endsWith('L', Qt::CaseInsensitive))
            digits.chop(1);
        bool ok = false;
        token.number =
            digits.startsWith("0x", Qt::CaseInsensitive) ? digits.mid(2).toLongLong(&ok, 16) : digits.toLongLong(&ok);
        // Something like 12ab, or a number too large for long long, becomes a name, which Value
        // then reports as unknown.
        token.kind = ok ? Token::Number : Token::Name;
        token.text = digits;
        return token;
    }

    QString m_source;
    qsizetype m_pos = 0;
    int m_line = 1;
};

// Holds the one token in view and the first error. A reading method that fails returns 0 or an
// empty text and the caller goes on, so a loop over statements must test Failed or it could spin
// on a token nobody consumes.
class ScriptReader {
public:
    explicit ScriptReader(const QString& text) : m_lexer(text) { Advance(); }

    const Token& Peek() const { return m_token; }
    bool AtName(const char* name) const
    {
        return m_token.kind == Token::Name && m_token.text.compare(name, Qt::CaseInsensitive) == 0;
    }
    bool AtSign(char sign) const { return m_token.kind == Token::Sign && m_token.text == QChar(sign); }
    bool Failed() const { return !m_error.isEmpty(); }
    const QString& Error() const { return m_error; }
    Token Advance()
    {
        Token previous = m_token;
        m_token = m_lexer.Next();
        return previous;
    }
    void Fail(const QString& what)
    {
        // Later errors tend to follow from the first, so they are ignored. The line is that of the
        // token in view, so Fail has to be called before advancing past the culprit.
        if (m_error.isEmpty())
            m_error = QString("line %1: %2").arg(m_token.line).arg(what);
    }
    void SkipComma()
    {
        // Commas are optional wherever this is called; a missing one is no error.
        if (AtSign(','))
            Advance();
    }
    QString Text()
    {
        if (m_token.kind != Token::Text) {
            Fail("a quoted text is expected");
            return {};
        }
        return Advance().text;
    }
    // A number, a known name, or either with a leading minus.
    long long Value()
    {
        bool negative = false;
        // The lexer gives -1 as a sign and the number 1, so the minus is applied here.
        if (AtSign('-')) {
            negative = true;
            Advance();
        }
        long long value = 0;
        if (m_token.kind == Token::Number) {
            value = Advance().number;
        } else if (m_token.kind == Token::Name) {
            const auto known = ResourceConstant(m_token.text);
            if (!known)
                Fail("unknown name " + m_token.text);
            value = known.value_or(0);
            Advance();
        } else {
            Fail("a number is expected");
        }
        return negative ? -value : value;
    }
    // Four values separated by commas: a position and a size.
    void Rect(int& x, int& y, int& cx, int& cy)
    {
        int* const values[] = {&x, &y, &cx, &cy};
        for (int k = 0; k < 4; ++k) {
            if (k > 0)
                SkipComma();
            *values[k] = static_cast<int>(Value());
        }
    }
    // Flags joined by "|"; "NOT X" clears X from the defaults.
    DWORD Flags(DWORD defaults)
    {
        // Terms apply from left to right: defaults of WS_CHILD | WS_VISIBLE with NOT WS_VISIBLE |
        // WS_TABSTOP leave WS_CHILD | WS_TABSTOP.
        DWORD flags = defaults;
        while (true) {
            if (AtName("NOT")) {
                Advance();
                flags &= ~static_cast<DWORD>(Value());
            } else {
                flags |= static_cast<DWORD>(Value());
            }
            if (!AtSign('|'))
                return flags;
            Advance();
        }
    }
    bool AtValue() const
    {
        return m_token.kind == Token::Number || AtSign('-') || (m_token.kind == Token::Name && !AtName("END"));
    }

private:
    Lexer m_lexer;
    Token m_token;
    QString m_error;
};

// Describes one short control statement: which class it makes, its default style and how its line
// is laid out.
struct ControlKind {
    const char* statement;
    const char* className;
    DWORD style;
    // Whether a quoted text comes before the id; EDITTEXT, COMBOBOX and LISTBOX start with the id.
    bool hasText;
    DWORD typeMask;  // the style bits that say which kind of button, static or combo box it is
};

// The combo kinds are values that share bits: simple (1) and drop-down (2) combined would read as
// drop-down list (3).
constexpr DWORD kComboKindMask = CBS_SIMPLE | CBS_DROPDOWN | CBS_DROPDOWNLIST;

// A typeMask of 0 means the line's styles are simply added to the defaults.
const ControlKind kControlKinds[] = {
    {"LTEXT", "Static", SS_LEFT | WS_GROUP, true, SS_TYPEMASK},
    {"RTEXT", "Static", SS_RIGHT | WS_GROUP, true, SS_TYPEMASK},
    {"CTEXT", "Static", SS_CENTER | WS_GROUP, true, SS_TYPEMASK},
    {"PUSHBUTTON", "Button", BS_PUSHBUTTON | WS_TABSTOP, true, BS_TYPEMASK},
    {"DEFPUSHBUTTON", "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, true, BS_TYPEMASK},
    {"CHECKBOX", "Button", BS_CHECKBOX | WS_TABSTOP, true, BS_TYPEMASK},
    {"AUTOCHECKBOX", "Button", BS_AUTOCHECKBOX | WS_TABSTOP, true, BS_TYPEMASK},
    {"RADIOBUTTON", "Button", BS_RADIOBUTTON, true, BS_TYPEMASK},
    {"AUTORADIOBUTTON", "Button", BS_AUTORADIOBUTTON, true, BS_TYPEMASK},
    {"STATE3", "Button", BS_3STATE | WS_TABSTOP, true, BS_TYPEMASK},
    {"AUTO3STATE", "Button", BS_AUTO3STATE | WS_TABSTOP, true, BS_TYPEMASK},
    {"GROUPBOX", "Button", BS_GROUPBOX, true, BS_TYPEMASK},
    {"EDITTEXT", "Edit", ES_LEFT | WS_BORDER | WS_TABSTOP, false, 0},
    {"COMBOBOX", "ComboBox", CBS_SIMPLE | WS_TABSTOP, false, kComboKindMask},
    {"LISTBOX", "ListBox", LBS_NOTIFY | WS_BORDER, false, 0},
};

// Canonical spellings of the control classes a CONTROL line may name.
QString ClassName(const QString& name)
{
    static const char* known[] = {
        "Button",         "Edit",          "Static",          "ComboBox",          "ListBox",
        "SysListView32",  "SysTreeView32", "SysTabControl32", "SysDateTimePick32", "msctls_progress32",
        "msctls_updown32"};
    for (const char* k : known) {
        if (name.compare(k, Qt::CaseInsensitive) == 0)
            return k;
    }
    return name;
}

// A kind given in the line's styles (CBS_DROPDOWN, BS_OWNERDRAW, ...) replaces the statement's
// default kind instead of being combined with it.
DWORD ExplicitStyle(ScriptReader& reader, DWORD defaults, DWORD typeMask)
{
    // The default kind is taken out before the flags are read. COMBOBOX defaults to CBS_SIMPLE
    // (1); with CBS_DROPDOWN (2) on the line the result is 2, where plain combining would give 3,
    // CBS_DROPDOWNLIST.
    const DWORD style = reader.Flags(defaults & ~typeMask);
    // With no kind on the line, say only WS_VSCROLL, the default kind is put back. A kind whose
    // value is 0 counts as none.
    return (style & typeMask) != 0 ? style : style | (defaults & typeMask);
}

// Reads one control line in either of two layouts. CONTROL has text, id, class, style, rectangle
// and an optional extended style; the short statements have a text if their kind takes one, id and
// rectangle, then optional style and extended style. An unknown statement fails without consuming
// its token.
void ReadControl(ScriptReader& reader, DialogTemplate& dialog)
{
    DialogItemTemplate item;
    const DWORD base = WS_CHILD | WS_VISIBLE;
    if (reader.AtName("CONTROL")) {
        reader.Advance();
        item.text = reader.Text();
        reader.SkipComma();
        item.id = static_cast<int>(reader.Value());
        reader.SkipComma();
        item.className = ClassName(reader.Text());
        reader.SkipComma();
        item.style = reader.Flags(base);
        reader.SkipComma();
        reader.Rect(item.x, item.y, item.cx, item.cy);
        if (reader.AtSign(',')) {
            reader.Advance();
            item.exStyle = reader.Flags(0);
        }
        dialog.items.push_back(item);
        return;
    }
    for (const ControlKind& kind : kControlKinds) {
        if (!reader.AtName(kind.statement))
            continue;
        reader.Advance();
        item.className = kind.className;
        if (kind.hasText) {
            item.text = reader.Text();
            reader.SkipComma();
        }
        item.id = static_cast<int>(reader.Value());
        reader.SkipComma();
        reader.Rect(item.x, item.y, item.cx, item.cy);
        item.style = base | kind.style;
        if (reader.AtSign(',')) {
            reader.Advance();
            item.style = ExplicitStyle(reader, item.style, kind.typeMask);
            if (reader.AtSign(',')) {
                reader.Advance();
                item.exStyle = reader.Flags(0);
            }
        }
        dialog.items.push_back(item);
        return;
    }
    reader.Fail("unknown control statement " + reader.Peek().text);
}

// Reads one block of items and calls itself for each popup, so the nesting of the script becomes
// the nesting of item.items. BEGIN and END may be written as braces.
void ReadMenuItems(ScriptReader& reader, std::vector<MenuItemTemplate>& items)
{
    if (!reader.AtName("BEGIN") && !reader.AtSign('{')) {
        reader.Fail("BEGIN is expected");
        return;
    }
    reader.Advance();
    while (!reader.Failed() && !reader.AtName("END") && !reader.AtSign('}')) {
        MenuItemTemplate item;
        if (reader.AtName("MENUITEM")) {
            reader.Advance();
            if (reader.AtName("SEPARATOR")) {
                reader.Advance();
                item.separator = true;
            } else {
                item.text = reader.Text();
                reader.SkipComma();
                item.id = static_cast<UINT>(reader.Value());
            }
        } else if (reader.AtName("POPUP")) {
            reader.Advance();
            item.popup = true;
            item.text = reader.Text();
        } else {
            // The end of the script lands here as well, so a missing END is an error and not an
            // endless loop.
            reader.Fail("MENUITEM or POPUP is expected");
            return;
        }
        // Options come in any order, with or without commas; a comma matches neither name and
        // changes nothing. INACTIVE is read past without a mark on the item.
        while (reader.AtSign(',') || reader.AtName("GRAYED") || reader.AtName("CHECKED") || reader.AtName("INACTIVE")) {
            const Token option = reader.Advance();
            item.grayed = item.grayed || option.text.compare("GRAYED", Qt::CaseInsensitive) == 0;
            item.checked = item.checked || option.text.compare("CHECKED", Qt::CaseInsensitive) == 0;
        }
        if (item.popup)
            ReadMenuItems(reader, item.items);
        items.push_back(item);
    }
    // Passes the closing END or brace, so a popup's caller continues with the next item.
    reader.Advance();
}

// Each resource file is read and parsed once; the key is its path, since the folder may change.
template <class T>
const T* LoadOnce(std::map<QString, std::unique_ptr<T>>& cache, const char* folder, UINT id, const char* kind,
                  std::optional<T> (*parse)(const QString&, QString*))
{
    const QString path = AfxResourcePath(folder, id, "rc").toQString();
    auto it = cache.find(path);
    if (it == cache.end()) {
        QString error;
        auto parsed = parse(ReadTextFile(path), &error);
        if (!parsed)
            qWarning("%s %s: %s", kind, qPrintable(path), qPrintable(error));
        // A failed parse is stored as a null pointer: later calls return nullptr without reading
        // or warning again. Templates sit behind unique_ptr, so their addresses do not change as
        // the cache grows.
        it = cache.emplace(path, parsed ? std::make_unique<T>(std::move(*parsed)) : nullptr).first;
    }
    return it->second.get();
}

// What a parse gives: the value, or nothing and the reader's error.
template <class T>
std::optional<T> Outcome(const ScriptReader& reader, T value, QString* error)
{
    if (!reader.Failed())
        return value;
    if (error)
        *error = reader.Error();
    return std::nullopt;
}

}  // namespace

std::optional<long long> ResourceConstant(const QString& name)
{
    const auto& constants = Constants();
    auto it = constants.find(name.toUpper());
    if (it == constants.end())
        return std::nullopt;
    return it.value();
}

CString AfxGetResourceFolder()
{
    if (ResourceFolder().IsEmpty())
        ResourceFolder() = DefaultResourceFolder();
    return ResourceFolder();
}

void AfxSetResourceFolder(const CString& folder)
{
    // Reaches the next load. Caches are keyed by path, so templates from the former folder stay
    // valid and are used again if it returns.
    ResourceFolder() = folder;
}

BOOL AfxSetResourceHandle(void* module)
{
    using FolderFunction = const char* (*)();
    // The module is expected to export a function that returns its folder as UTF-8; without it, or
    // with an empty answer, the present folder stays.
    auto folder = reinterpret_cast<FolderFunction>(GetProcAddress(module, "EstateCoreResFolder"));
    if (!folder || !folder()[0])
        return FALSE;
    AfxSetResourceFolder(CString(QString::fromUtf8(folder())));
    return TRUE;
}

CString AfxResourcePath(const char* kind, UINT id, const char* extension)
{
    // Makes, for example, dialogs/102.rc under the folder. The places are filled in one pass, so a
    // percent sign in the folder name is not taken for a placeholder.
    return QString("%1/%2/%3.%4").arg(AfxGetResourceFolder().toQString(), kind, QString::number(id), extension);
}

CString AfxLoadString(UINT id)
{
    static std::map<QString, QHash<UINT, QString>> tables;
    const QString path = AfxGetResourceFolder().toQString() + "/strings.rc";
    auto it = tables.find(path);
    if (it == tables.end()) {
        QHash<UINT, QString> table;
        ScriptReader reader(ReadTextFile(path));
        // The script is a run of id and text pairs. Block keywords are just passed over, so
        // several string tables merge into one and a repeated id keeps its last text.
        while (!reader.Failed() && reader.Peek().kind != Token::End) {
            if (reader.AtName("STRINGTABLE") || reader.AtName("BEGIN") || reader.AtName("END")) {
                reader.Advance();
                continue;
            }
            const UINT key = static_cast<UINT>(reader.Value());
            reader.SkipComma();
            table.insert(key, reader.Text());
        }
        it = tables.emplace(path, table).first;
    }
    return it->second.value(id);
}

// Expects the id, DIALOGEX or DIALOG, the rectangle, then statements in any order up to BEGIN, and
// the controls up to END. Checks before the loops go on after failing, as only the first error
// counts and the loops do not start once there is one.
std::optional<DialogTemplate> ParseDialogTemplate(const QString& text, QString* error)
{
    ScriptReader reader(text);
    DialogTemplate dialog;
    dialog.id = static_cast<UINT>(reader.Value());
    if (!reader.AtName("DIALOGEX") && !reader.AtName("DIALOG"))
        reader.Fail("DIALOGEX is expected");
    reader.Advance();
    reader.Rect(dialog.x, dialog.y, dialog.cx, dialog.cy);
    while (!reader.Failed() && !reader.AtName("BEGIN") && reader.Peek().kind != Token::End) {
        if (reader.AtName("STYLE")) {
            reader.Advance();
            dialog.style = reader.Flags(0);
        } else if (reader.AtName("EXSTYLE")) {
            reader.Advance();
            dialog.exStyle = reader.Flags(0);
        } else if (reader.AtName("CAPTION")) {
            reader.Advance();
            dialog.caption = reader.Text();
        } else if (reader.AtName("FONT")) {
            reader.Advance();
            dialog.fontPointSize = static_cast<int>(reader.Value());
            reader.SkipComma();
            dialog.fontName = reader.Text();
            // Further font values, such as weight and italic, are read to get past them and
            // dropped.
            while (reader.AtSign(',')) {
                reader.Advance();
                reader.Value();
            }
        } else {
            reader.Fail("unknown dialog statement " + reader.Peek().text);
        }
    }
    if (!reader.AtName("BEGIN"))
        reader.Fail("BEGIN is expected");
    reader.Advance();
    while (!reader.Failed() && !reader.AtName("END")) {
        // Tested here so that the message names the missing END and not an unknown control.
        if (reader.Peek().kind == Token::End)
            reader.Fail("END is missing");
        else
            ReadControl(reader, dialog);
    }
    return Outcome(reader, std::move(dialog), error);
}

const DialogTemplate* AfxLoadDialogTemplate(UINT id)
{
    static std::map<QString, std::unique_ptr<DialogTemplate>> cache;
    return LoadOnce(cache, "dialogs", id, "dialog template", &ParseDialogTemplate);
}

std::optional<std::vector<MenuItemTemplate>> ParseMenuTemplate(const QString& text, QString* error)
{
    ScriptReader reader(text);
    // The id is read only to get past it, since the file was already found by its id.
    reader.Value();
    if (!reader.AtName("MENU") && !reader.AtName("MENUEX"))
        reader.Fail("MENU is expected");
    reader.Advance();
    std::vector<MenuItemTemplate> items;
    ReadMenuItems(reader, items);
    return Outcome(reader, std::move(items), error);
}

const std::vector<MenuItemTemplate>* AfxLoadMenuTemplate(UINT id)
{
    static std::map<QString, std::unique_ptr<std::vector<MenuItemTemplate>>> cache;
    return LoadOnce(cache, "menus", id, "menu", &ParseMenuTemplate);
}

std::optional<ToolBarTemplate> ParseToolBarTemplate(const QString& text, QString* error)
{
    ScriptReader reader(text);
    reader.Value();
    if (!reader.AtName("TOOLBAR"))
        reader.Fail("TOOLBAR is expected");
    reader.Advance();
    ToolBarTemplate toolbar;
    toolbar.imageSize.cx = static_cast<LONG>(reader.Value());
    reader.SkipComma();
    toolbar.imageSize.cy = static_cast<LONG>(reader.Value());
    if (!reader.AtName("BEGIN"))
        reader.Fail("BEGIN is expected");
    reader.Advance();
    while (!reader.Failed() && !reader.AtName("END")) {
        if (reader.AtName("SEPARATOR")) {
            reader.Advance();
            // An id of 0 stands for a separator, so ids keeps the buttons and gaps in script
            // order.
            toolbar.ids.push_back(0);
        } else if (reader.AtName("BUTTON")) {
            reader.Advance();
            toolbar.ids.push_back(static_cast<UINT>(reader.Value()));
        } else {
            reader.Fail(reader.Peek().kind == Token::End ? QString("END is missing")
                                                         : "unknown toolbar statement " + reader.Peek().text);
        }
    }
    return Outcome(reader, std::move(toolbar), error);
}

const ToolBarTemplate* AfxLoadToolBarTemplate(UINT id)
{
    static std::map<QString, std::unique_ptr<ToolBarTemplate>> cache;
    return LoadOnce(cache, "toolbars", id, "toolbar", &ParseToolBarTemplate);
}

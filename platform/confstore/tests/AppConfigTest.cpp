/*
 * Drives CAppConfig against real files and compares what a save leaves on disk byte for byte, so
 * line order, spacing, line ends and GBK encoding are all pinned down. A typical case writes raw
 * bytes, opens them, changes keys in memory, saves, then reads the file back past the class under
 * test. Later cases cut a save short by limiting file size, either as a failed write or as a
 * killed child process, and check that the old file survives. Others let several objects or forked
 * processes save one file and check that their changes are merged.
 */
#include "platform/confstore/AppConfig.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace app_config_test {

// GBK bytes of the Chinese words the cases use.
const QByteArray gbkEstate = QByteArray::fromHex("ceefd2b5b9dcc0ed");          // 物业管理
const QByteArray gbkAccountSet = QByteArray::fromHex("d5caccd7");              // 帐套
const QByteArray gbkConnection = QByteArray::fromHex("cafdbeddbfe2c1acbdd3");  // 数据库连接
const QByteArray gbkTest = QByteArray::fromHex("b2e2cad4");                    // 测试

// Google Test builds a new fixture for each test, so every case starts with its own temporary
// folder and a CAppConfig that has opened nothing.
class AppConfigFile : public ::testing::Test {
protected:
    QString path() const { return m_folder.filePath(QStringLiteral("config.txt")); }

    // Replaces the whole file, since WriteOnly truncates. The bytes are on disk when this returns,
    // because the QFile closes as it goes out of scope. A failed ASSERT here returns from this
    // helper, not from the calling test.
    void write(const QByteArray& bytes) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A file that cannot be opened reads as no bytes, so a missing file and an empty one look
    // alike to the caller.
    QByteArray read() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Hidden files are not listed, as QDir::Hidden is not asked for. The names come sorted, which
    // lets a case compare the whole list.
    QStringList filesInFolder() const { return QDir(m_folder.path()).entryList(QDir::Files); }

    // Deletes the folder in its destructor. A forked child holds a copy of this object, so it must
    // leave through _exit, or it would remove the folder while the parent still uses it.
    QTemporaryDir m_folder;
    CAppConfig m_config;
};

// Lets no file grow past a few bytes while it lives, as a full disk would.
class FileSizeLimit {
public:
    // Must be a named object in a block: the limit holds for the whole process, test output files
    // included, until the destructor runs.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // The default action of SIGXFSZ kills the process. With the signal ignored, a write past
        // the limit fails with an error instead, which is what the code under test has to handle.
        m_savedSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // The soft limit alone is lowered. The hard limit stays, as an unprivileged process could
        // not raise it again in the destructor.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the signal does, so the killing default is never in force
        // while the low limit still is.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedSignal);
    }

private:
    rlimit m_saved{};
    void (*m_savedSignal)(int) = nullptr;
};

TEST_F(AppConfigFile, SaveKeepsEveryLineInPlaceAndAppendsNewKeys)
{
    const QByteArray connection = "Provider=SQLOLEDB.1;Initial Catalog=" + gbkEstate + ";Data Source=(local)";
    // The layout holds what a rewrite could lose: a trailing comma, blank lines, a key with
    // Chinese text, a value that itself contains "=", and one line ending in a bare LF among CR LF
    // lines.
    write("DataBases = " + gbkEstate +
          ",\r\n"
          "\r\n"
          "DatabaseConnection" +
          gbkEstate + " = " + connection +
          "\r\n"
          "\r\n"
          "DatabaseConnection = DatabaseConnection" +
          gbkEstate +
          "\r\n"
          "Skin = LE4-DEFAULT\n"
          "ApplicationName = Estavo\r\n"
          "XmlName = MyView\r\n"
          "\r\n");
    ASSERT_TRUE(m_config.Open(path()));

    // The lookup takes two steps, as the value of DatabaseConnection is itself the key of the line
    // that holds the connection text.
    EXPECT_EQ(m_config.GetValue(m_config.GetValue("DatabaseConnection")),
              CString("Provider=SQLOLEDB.1;Initial Catalog=物业管理;Data Source=(local)"));
    // Keys match without regard to letter case, and the trailing comma belongs to the value.
    EXPECT_EQ(m_config.GetValue("databases"), CString("物业管理,"));

    // The lower-case "skin" must change the existing "Skin" line, not add a second one.
    EXPECT_TRUE(m_config.SetValue("skin", "蓝色"));
    EXPECT_TRUE(m_config.SetValue("link", "http://example.org/a?b=c"));
    EXPECT_TRUE(m_config.DeleteItem("ApplicationName"));
    ASSERT_TRUE(m_config.Save(""));

    // The changed line keeps its place and its own spelling of the key, the deleted line goes
    // without leaving a gap, and the new key lands after the final blank line. The line that ended
    // in LF now ends in CR LF.
    EXPECT_EQ(read(), "DataBases = " + gbkEstate +
                          ",\r\n"
                          "\r\n"
                          "DatabaseConnection" +
                          gbkEstate + " = " + connection +
                          "\r\n"
                          "\r\n"
                          "DatabaseConnection = DatabaseConnection" +
                          gbkEstate +
                          "\r\n"
                          "Skin = " +
                          QByteArray::fromHex("c0b6c9ab") +
                          "\r\n"
                          "XmlName = MyView\r\n"
                          "\r\n"
                          "link = http://example.org/a?b=c\r\n");
    // Whatever the save used on its way to the new content must be gone again.
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("config.txt")});
}

TEST_F(AppConfigFile, ChineseKeysAndValuesRoundTripAsGbk)
{
    // Open reports the missing file but still takes its path: the save below creates the file
    // there.
    EXPECT_FALSE(m_config.Open(path())) << "no file yet";
    ASSERT_TRUE(m_config.SetValue("帐套", "数据库连接 测试"));
    ASSERT_TRUE(m_config.Save(""));
    EXPECT_EQ(read(), gbkAccountSet + " = " + gbkConnection + " " + gbkTest + "\r\n");

    // A second object has nothing in memory, so the value it returns must have come from the file.
    CAppConfig reopened;
    ASSERT_TRUE(reopened.Open(path()));
    EXPECT_EQ(reopened.GetValue("帐套"), CString("数据库连接 测试"));
}

// An administrator's editor may save the file as UTF-8 (with or without the
// byte-order mark) and with plain line ends: it reads the same, and a save
// writes the whole file back as GBK with CR LF.
TEST_F(AppConfigFile, AFileSavedAsUtf8OrWithPlainLineEndsReadsAndIsWrittenBackAsGbk)
{
    const QByteArray text = "DataBases = 物业管理,帐套\n\nDatabaseConnection物业管理 = Initial Catalog=物业管理\n";
    // The same content as the UTF-8 text above, in the one form a save may produce. Each case
    // below has to end up as these bytes.
    const QByteArray gbk = "DataBases = " + gbkEstate + "," + gbkAccountSet + "\r\n\r\nDatabaseConnection" + gbkEstate +
                           " = Initial Catalog=" + gbkEstate + "\r\n";
    // The replacements work on copies, because QByteArray::replace changes the array it is called
    // on.
    const struct {
        const char* saved;
        QByteArray bytes;
    } cases[] = {
        {"GBK, LF", QByteArray(gbk).replace("\r\n", "\n")},
        {"UTF-8, LF", text},
        {"UTF-8, CR LF", QByteArray(text).replace("\n", "\r\n")},
        {"UTF-8 with its mark", "\xef\xbb\xbf" + text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        write(c.bytes);
        CAppConfig config;
        ASSERT_TRUE(config.Open(path()));
        EXPECT_EQ(config.GetValue("DataBases"), CString("物业管理,帐套"));
        EXPECT_EQ(config.GetValue("DatabaseConnection物业管理"), CString("Initial Catalog=物业管理"));
        ASSERT_TRUE(config.SetValue("Skin", "蓝色"));
        ASSERT_TRUE(config.Save(""));
        // Setting one key rewrites the untouched lines too. Were they copied as read, the UTF-8
        // cases would end up with two encodings in one file. The expected bytes also start without
        // the byte-order mark.
        EXPECT_EQ(read(), gbk + "Skin = " + QByteArray::fromHex("c0b6c9ab") + "\r\n");
    }
}

TEST_F(AppConfigFile, ReadsLooselyWrittenLines)
{
    write("Plain=value\r\n"
          "   Spaced   =   two words  \r\n"
          "Equals = a = b\r\n"
          "Dup = first\r\n"
          "Dup = second\r\n"
          "Empty =\r\n"
          "no equals sign\r\n"
          "= orphan value\r\n"
          "Last line without end = yes");
    ASSERT_TRUE(m_config.Open(path()));

    // A line is split at its first "=", so "Equals = a = b" gives the key "Equals" and the value
    // "a = b". Blanks around key and value are dropped, the last of several equal keys wins, and a
    // line without "=" defines no key.
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"Plain", "value"},
        {"SPACED", "two words"},
        {"Equals", "a = b"},
        {"Dup", "second"},
        {"Empty", ""},
        {"Missing", ""},
        {"no equals sign", ""},
        {"", ""},
        {"Last line without end", "yes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_config.GetValue(c.key), CString(c.value)) << c.key;

    // The change goes to the second "Dup" line, the one GetValue reads. Changing the first would
    // leave the old value in effect.
    EXPECT_TRUE(m_config.SetValue("dup", "third"));
    ASSERT_TRUE(m_config.Save(""));
    // Lines that were not changed keep their odd spacing, and even those that define no key stay.
    // The unfinished last line gains its CR LF, so that a key appended later starts on a line of
    // its own.
    EXPECT_EQ(read(), "Plain=value\r\n"
                      "   Spaced   =   two words  \r\n"
                      "Equals = a = b\r\n"
                      "Dup = first\r\n"
                      "Dup = third\r\n"
                      "Empty =\r\n"
                      "no equals sign\r\n"
                      "= orphan value\r\n"
                      "Last line without end = yes\r\n");

    // One call removes both "Dup" lines. If it removed just the last, "first" would come back as
    // the value and the second call would succeed.
    EXPECT_TRUE(m_config.DeleteItem("DUP"));
    EXPECT_FALSE(m_config.DeleteItem("Dup"));
    EXPECT_EQ(m_config.GetValue("Dup"), CString(""));
}

TEST_F(AppConfigFile, RefusesTextThatWouldBreakTheFile)
{
    const QByteArray original = "Skin = LE4-DEFAULT\r\n";
    write(original);
    ASSERT_TRUE(m_config.Open(path()));

    // Each pair would read back as something else: a blank key cannot be found again, "a=b" would
    // split at its "=", and a line break in the value would turn "XmlName = injected" into a
    // setting of its own. The emoji has no GBK form.
    const struct {
        const char* key;
        const char* value;
    } refused[] = {
        {"", "value"},       {"   ", "value"},    {"a=b", "value"}, {"Skin", "first\r\nXmlName = injected"},
        {"Ski\nn", "value"}, {"Skin", "smile 😀"},
    };
    for (const auto& c : refused)
        EXPECT_FALSE(m_config.SetValue(c.key, c.value)) << c.key << " / " << c.value;

    // A refused change must not be held in memory either, so this save gives back the original
    // bytes.
    ASSERT_TRUE(m_config.Save(""));
    EXPECT_EQ(read(), original);
    EXPECT_EQ(m_config.GetValue("Skin"), CString("LE4-DEFAULT"));
}

TEST_F(AppConfigFile, FailedSaveLeavesTheOldFileWhole)
{
    const QByteArray original = "DataBases = " + gbkEstate + "\r\nSkin = LE4-DEFAULT\r\n";
    write(original);
    ASSERT_TRUE(m_config.Open(path()));
    // Makes the new content about 4000 bytes, far past the 16-byte limit below. Even the first
    // line, with 12 ASCII and 8 GBK bytes, does not fit.
    ASSERT_TRUE(m_config.SetValue("Skin", QString(4000, u'x')));

    {
        // The block ends the limit before the checks, and before the second save, which has to
        // succeed.
        const FileSizeLimit diskFull(16);
        EXPECT_FALSE(m_config.Save(""));
    }
    EXPECT_EQ(read(), original);
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("config.txt")}) << "no half-written file left beside it";

    ASSERT_TRUE(m_config.Save("")) << "the change is still held and saves once the disk has room";
    EXPECT_EQ(read(), "DataBases = " + gbkEstate + "\r\nSkin = " + QByteArray(4000, 'x') + "\r\n");
}

TEST_F(AppConfigFile, ProcessKilledInTheMiddleOfASaveLeavesTheOldFileWhole)
{
    const QByteArray original = "DataBases = " + gbkEstate + "\r\nSkin = LE4-DEFAULT\r\n";
    write(original);
    ASSERT_TRUE(m_config.Open(path()));
    ASSERT_TRUE(m_config.SetValue("Skin", QString(4000, u'x')));

    // The child inherits the opened configuration with its unsaved change, so it can save at once.
    // The parent's copy is not affected by what the child does.
    const pid_t saver = fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
        // Writing past the limit kills the process at once, part-way through the write.
        rlimit limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        // Set explicitly because a child inherits an ignored signal, and then the write would
        // merely fail instead of killing the process.
        std::signal(SIGXFSZ, SIG_DFL);
        m_config.Save("");
        // Reached when the save was not killed. The normal exit status then fails the parent's
        // check, and _exit skips the destructors that would delete the shared temporary folder.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(saver, &status, 0), saver);
    // Without this check the test would also pass when the save never reached the limit, and would
    // prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the save did not die mid-write";

    EXPECT_EQ(read(), original);
    // The parent's m_config still holds the 4000-character change, so a fresh object has to read
    // the file.
    CAppConfig reopened;
    ASSERT_TRUE(reopened.Open(path()));
    EXPECT_EQ(reopened.GetValue("Skin"), CString("LE4-DEFAULT"));
}

TEST_F(AppConfigFile, SaveToAnotherPathLeavesTheOpenedFile)
{
    write("XmlName = MyView\r\n");
    ASSERT_TRUE(m_config.Open(path()));
    ASSERT_TRUE(m_config.SetValue("XmlName", "Other"));
    const QString copy = m_folder.filePath(QStringLiteral("copy.txt"));
    // The path is passed with backslashes, yet the file is looked for under its "/" form, so Save
    // has to accept Windows separators.
    ASSERT_TRUE(m_config.Save(QString(copy).replace(u'/', u'\\')));

    QFile written(copy);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "XmlName = Other\r\n");
    EXPECT_EQ(read(), "XmlName = MyView\r\n");
}

TEST_F(AppConfigFile, SaveAppliesItsChangesToTheFileAsItIsNow)
{
    write("DataBases = a,\r\nSkin = LE4-DEFAULT\r\nApplicationName = Estavo\r\nXmlName = MyView\r\n");
    CAppConfig other;
    ASSERT_TRUE(m_config.Open(path()));
    // Both objects now hold the same starting content. From here on, m_config knows nothing of
    // what the other one saves.
    ASSERT_TRUE(other.Open(path()));

    ASSERT_TRUE(other.SetValue("Skin", "Blue"));
    ASSERT_TRUE(other.DeleteItem("ApplicationName"));
    ASSERT_TRUE(other.SetValue("DataBases", "a,b,"));
    ASSERT_TRUE(other.Save(""));
    ASSERT_TRUE(m_config.SetValue("XmlName", "Other"));
    ASSERT_TRUE(m_config.SetValue("DataBases", "a,c,"));  // the later save wins its own keys
    ASSERT_TRUE(m_config.Save(""));

    // Writing out m_config's own copy would bring back the old Skin and the deleted
    // ApplicationName. Instead its two changes are applied to the current file, and "a,c,"
    // replaces "a,b," because both objects set that key.
    EXPECT_EQ(read(), "DataBases = a,c,\r\nSkin = Blue\r\nXmlName = Other\r\n");
    EXPECT_EQ(m_config.GetValue("Skin"), CString("Blue")) << "the saver holds what the file holds";
    EXPECT_EQ(m_config.GetValue("ApplicationName"), CString());
}

// Programs saving the one file at once, each its own keys, over and over.
TEST_F(AppConfigFile, ProgramsSavingAtOnceLoseNoUpdate)
{
    // Four processes with 25 saves each give 100 different keys: program 2 in its save 3 writes
    // Key53. A lost update therefore shows up as a missing key.
    constexpr int kPrograms = 4;
    constexpr int kSaves = 25;
    write("Skin = LE4-DEFAULT\r\n");
    pid_t programs[kPrograms];
    for (int program = 0; program < kPrograms; ++program) {
        programs[program] = fork();
        ASSERT_GE(programs[program], 0);
        if (programs[program] == 0) {
            // A failed assertion in a child would not reach the parent's test result, so failures
            // are counted and passed on through the exit code.
            int failures = 0;
            for (int save = 0; save < kSaves; ++save) {
                // A new object each round repeats the full cycle of open, change and save, as a
                // separate program would.
                CAppConfig config;
                const CString key = "Key" + CString(std::to_string(program * kSaves + save));
                if (!config.Open(path()) || !config.SetValue(key, "v") || !config.Save(""))
                    ++failures;
            }
            // Ends the child inside the loop. If it went on, it would fork children of its own and
            // later delete the shared folder.
            _exit(failures == 0 ? 0 : 1);
        }
    }
    for (pid_t program : programs) {
        int status = 0;
        // Waiting for each child by its own id ensures that all saves are over before the file is
        // counted, and leaves no child running in the folder when it is removed.
        ASSERT_EQ(waitpid(program, &status, 0), program);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ASSERT_TRUE(m_config.Open(path()));
    int missing = 0;
    for (int key = 0; key < kPrograms * kSaves; ++key)
        missing += m_config.GetValue("Key" + CString(std::to_string(key))).IsEmpty() ? 1 : 0;
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(m_config.GetValue("Skin"), CString("LE4-DEFAULT"));
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("config.txt")});
}

TEST_F(AppConfigFile, NextSaveRemovesWhatKilledSavesLeftBehind)
{
    write("Skin = LE4-DEFAULT\r\n");
    ASSERT_TRUE(m_config.Open(path()));
    // Stays unsaved in the parent, so each child inherits it and has too much to write for the
    // limit.
    ASSERT_TRUE(m_config.SetValue("Skin", QString(4000, u'x')));
    for (int kill = 0; kill < 3; ++kill) {
        const pid_t saver = fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            rlimit limit{16, 16};
            setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, SIG_DFL);
            m_config.Save("");
            _exit(0);
        }
        ASSERT_EQ(waitpid(saver, nullptr, 0), saver);
    }
    // Each saver removed what the one before left; the last one's file stays.
    ASSERT_EQ(filesInFolder().filter(QStringLiteral(".tmp")).size(), 1) << filesInFolder().join(' ').toStdString();
    // A file of the same look that belongs to a live program stays.
    const QString live = path() + ".tmp" + QString::number(getpid()) + ".999";
    // Opening for writing creates the file, and the temporary QFile closes it at once. The process
    // id in its name is that of this test, which is running.
    QFile(live).open(QIODevice::WriteOnly);

    ASSERT_TRUE(m_config.Save(""));
    // The last killed saver's file is gone, while the one named after a live process remains.
    EXPECT_EQ(filesInFolder(), (QStringList{QStringLiteral("config.txt"), QFileInfo(live).fileName()}));
    EXPECT_EQ(read(), "Skin = " + QByteArray(4000, 'x') + "\r\n");
}

}  // namespace app_config_test

/*
 * Checks CFile and CStdioFile against real files in a temporary folder that each test gets anew.
 * Contents are prepared and read back through QFile, so an error in the classes under test cannot
 * hide itself by being made in both directions. Paths are passed with "\" before the file name,
 * which also exercises the conversion to the native form. Tests that read a file back end or close
 * the writing object first, so that everything written has reached the file.
 */
#include "platform/afx/CFile.h"
#include "platform/afx/CStdioFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace c_file_test {

class CFileTest : public ::testing::Test {
protected:
    // A path in the scratch folder, written with "\" separators.
    CString path(const char* name) const { return CString(m_dir.path()) + "\\" + name; }
    QString native(const char* name) const { return m_dir.filePath(name); }

    // A failed assertion leaves only this helper, not the test that called it.
    void put(const char* name, const QByteArray& bytes) const
    {
        QFile file(native(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A file that cannot be opened gives a marker text, so that it differs from an empty file.
    QByteArray get(const char* name) const
    {
        QFile file(native(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir m_dir;
};

std::vector<CString> lines(CStdioFile& file)
{
    std::vector<CString> out;
    CString line;
    while (file.ReadString(line))
        out.push_back(line);
    return out;
}

using Strings = std::vector<CString>;

TEST_F(CFileTest, ReadStringSplitsLinesAndDecodesGbk)
{
    // A line of 5000 characters must come back whole from a single ReadString.
    const std::string longLine(5000, 'x');
    const struct {
        QByteArray bytes;
        Strings expected;
    } cases[] = {
        {"", {}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\n\n\r\nb", {"a", "", "", "b"}},
        {"a\rb\n", {"a\rb"}},
        {QByteArray::fromStdString(ToGbk("物业\r\n管理").toStdString()), {"物业", "管理"}},
        {QByteArray::fromStdString(longLine + "\nend"), {CString(longLine), "end"}},
    };
    // Each case rewrites the same file and then reads once more past its end, which must answer
    // FALSE. A carriage return is dropped only in front of a line feed, so "a\rb\n" stays one
    // line.
    for (const auto& c : cases) {
        put("lines.txt", c.bytes);
        CStdioFile file(path("lines.txt"), CFile::modeRead);
        EXPECT_EQ(lines(file), c.expected) << c.bytes.left(40).toStdString();
        CString untouched = "kept";
        EXPECT_FALSE(file.ReadString(untouched));
    }
}

TEST_F(CFileTest, WriteStringWritesExactlyWhatItIsGiven)
{
    {
        // The inner block ends the file object before the bytes are compared.
        CStdioFile file(path("out.txt"), CFile::modeCreate | CFile::modeWrite);
        file.WriteString("物业\n");
        file.WriteString("a\r\nb");
    }
    EXPECT_EQ(get("out.txt"), QByteArray::fromStdString(ToGbk("物业\na\r\nb").toStdString()));
    // Two GBK characters of two bytes each and a line feed make 5, "a\r\nb" adds 4; a line feed
    // expanded to two characters would show here.
    EXPECT_EQ(get("out.txt").size(), 9);

    CStdioFile utf8(path("utf8.txt"), CFile::modeCreate | CFile::modeReadWrite);
    utf8.SetEncoding(CStdioFile::Encoding::Utf8);
    utf8.WriteString("物\n");
    utf8.SeekToBegin();
    CString line;
    EXPECT_TRUE(utf8.ReadString(line));
    EXPECT_EQ(line, CString("物"));
    // The character takes three bytes in UTF-8, and the line feed is the fourth.
    EXPECT_EQ(utf8.GetLength(), 4);
}

TEST_F(CFileTest, ReadingAheadKeepsPositionsTrue)
{
    put("mixed.txt", "one\ntwo\nthree\n");
    CStdioFile file(path("mixed.txt"), CFile::modeReadWrite);
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    // The position is that of the text handed out, "one\n", however far the file was read ahead.
    EXPECT_EQ(file.GetPosition(), 4);
    char bytes[3] = {};
    EXPECT_EQ(file.Read(bytes, 3), 3u);
    EXPECT_EQ(std::string(bytes, 3), "two");
    // The read of "two" moved the position from 4 to 7, so the "!" overwrites the line feed there
    // and nothing shifts.
    file.Write("!", 1);
    file.Close();
    EXPECT_EQ(get("mixed.txt"), QByteArray("one\ntwo!three\n"));
}

TEST_F(CFileTest, OpenModes)
{
    put("f.bin", "old content");
    const struct {
        UINT mode;
        bool opens;
        const char* after;
    } cases[] = {
        {CFile::modeRead, true, "old content"},
        {CFile::modeCreate | CFile::modeWrite, true, ""},
        {CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite, true, "old content"},
        {CFile::modeWrite | CFile::shareDenyWrite | CFile::typeBinary, true, "old content"},
    };
    for (const auto& c : cases) {
        // Restored for each case, since a mode that truncates would otherwise spoil the next one.
        put("f.bin", "old content");
        CFile file;
        EXPECT_EQ(file.Open(path("f.bin"), c.mode), c.opens ? TRUE : FALSE) << c.mode;
        file.Close();
        EXPECT_EQ(get("f.bin"), QByteArray(c.after)) << c.mode;
    }
    // Pins the combined number, so that modes written as plain numbers keep their meaning.
    EXPECT_EQ(CFile::modeCreate | CFile::modeWrite, 4097u);

    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(path("missing.bin"), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.Open(CString(m_dir.path()), CFile::modeRead)) << "a folder is not a file";
    // The constructor throws where Open answers FALSE.
    EXPECT_THROW(CFile(path("missing.bin"), CFile::modeRead), CFileException);
}

TEST_F(CFileTest, ReadWriteSeekAndLength)
{
    QDir(m_dir.path()).mkdir("sub");
    CFile file(path("sub\\data.bin"), CFile::modeCreate | CFile::modeReadWrite);
    file.Write("0123456789", 10);
    EXPECT_EQ(file.GetLength(), 10);
    // Three bytes before the end of ten is offset 7, leaving "789" to read.
    EXPECT_EQ(file.Seek(-3, CFile::end), 7);
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 8), 3u) << "a short read at the end";
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(file.Read(buffer, 8), 0u);
    file.SeekToBegin();
    file.Seek(2, CFile::current);
    EXPECT_EQ(file.GetPosition(), 2);
    // The position was 2 and the length becomes 4, so the end moves to 4 and only "0123" remains
    // in the file.
    file.SetLength(4);
    EXPECT_EQ(file.SeekToEnd(), 4);
    EXPECT_EQ(file.GetFileName(), CString("data.bin"));
    file.Close();
    EXPECT_EQ(get("sub/data.bin"), QByteArray("0123"));

    CFile reader(path("sub\\data.bin"), CFile::modeRead);
    EXPECT_THROW(reader.Write("x", 1), CFileException);
}

TEST_F(CFileTest, RemoveRenameAndStatus)
{
    put("a.txt", "12345");
    put("b.txt", "b");
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(path("a.txt"), status));
    EXPECT_EQ(status.m_size, 5);
    EXPECT_EQ(status.m_attribute & CFileStatus::directory, 0);
    // The full name comes back with "/" although the path was given with "\".
    EXPECT_TRUE(status.m_szFullName.Right(6) == "/a.txt");
    ASSERT_TRUE(CFile::GetStatus(CString(m_dir.path()), status));
    EXPECT_NE(status.m_attribute & CFileStatus::directory, 0);
    EXPECT_FALSE(CFile::GetStatus(path("none.txt"), status));

    // Both files must survive the refused rename: b.txt is compared at once, and a.txt is still
    // there for the next rename.
    EXPECT_THROW(CFile::Rename(path("a.txt"), path("b.txt")), CFileException) << "never replaces a file";
    EXPECT_EQ(get("b.txt"), QByteArray("b"));
    CFile::Rename(path("a.txt"), path("c.txt"));
    EXPECT_EQ(get("c.txt"), QByteArray("12345"));

    CFile::Remove(path("c.txt"));
    EXPECT_FALSE(CFile::GetStatus(path("c.txt"), status));
    // Caught by hand rather than with EXPECT_THROW, because the cause inside the exception is
    // checked too.
    try {
        CFile::Remove(path("c.txt"));
        ADD_FAILURE() << "removing a missing file must throw";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    }
}

}  // namespace c_file_test

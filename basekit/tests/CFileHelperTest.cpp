/*
 * Checks the CFileHelper functions that encipher bytes and files, read and write GBK text files,
 * and look up the key setting. The same transformation enciphers and deciphers, so many tests run
 * it twice and expect the original back. The CipherTest cases work mostly on strings in memory and
 * pin down how the key and the piece length act. The FileHelperTest cases use files in a temporary
 * folder.
 */
#include "basekit/CFileHelper.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace c_file_helper_test {

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so tests that must tell a missing file from an
    // empty one ask QFile::exists.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failure here leaves this helper but not the calling test, which goes on without the file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Every byte value but 0, repeated: the system's files hold no 0 bytes.
CStringA SampleBytes(int length)
{
    std::string bytes;
    // Since 7 and 255 share no factor, the values 1 to 255 each come once before the sequence
    // repeats: it starts 1, 8, 15, and i = 37 gives 1 + 259 % 255 = 5.
    for (int i = 0; i < length; ++i)
        bytes += static_cast<char>(1 + (i * 7) % 255);
    return CStringA(bytes);
}

// ConverterKeyContent changes the bytes in place; taking them by value keeps the caller's text for
// comparison.
CStringA Transformed(const CString& key, CStringA bytes, int pieceLength)
{
    CFileHelper::ConverterKeyContent(key, bytes, pieceLength);
    return bytes;
}

CString FixturePath(const char* name)
{
    return CString(std::string(ESTATE_SOURCE_DIR "/basekit/tests/data/") + name);
}

class FileHelperTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST(CipherTest, TransformingTwiceGivesTheBytesBackWithoutZeroBytes)
{
    const CString keys[] = {CString(CFileHelper::kDefaultKey), "abc", "", FromGbk("\xB7\xBF\xB2\xFA\xC3\xDC\xD4\xBF")};
    // For 2500 bytes, 1000 leaves a last piece of 500 and 7 a last piece of one byte. Zero and
    // negative lengths must also survive the round trip.
    const int pieceLengths[] = {-1, 1000, 7, 0, -5};
    const CStringA original = SampleBytes(2500);
    for (const CString& key : keys) {
        for (int pieceLength : pieceLengths) {
            SCOPED_TRACE(key.toStdString() + " / " + std::to_string(pieceLength));
            const CStringA once = Transformed(key, original, pieceLength);
            EXPECT_EQ(once.GetLength(), original.GetLength());
            EXPECT_EQ(once.toStdString().find('\0'), std::string::npos);
            EXPECT_NE(once, original);
            // The second run needs the same key and piece length as the first.
            EXPECT_EQ(Transformed(key, once, pieceLength), original);
        }
    }
}

TEST(CipherTest, OnlyTheFirstTwelveSeedBytesCount)
{
    const CStringA text = SampleBytes(300);
    // A short key is repeated to twelve bytes; a longer one is cut.
    EXPECT_EQ(Transformed("abc", text, -1), Transformed("abcabcabcabc", text, -1));
    EXPECT_EQ(Transformed("abcdefghijkl", text, -1), Transformed("abcdefghijklXYZ", text, -1));
    // The twelfth byte still counts: changing l to X changes the result, while the XYZ after it
    // above did not.
    EXPECT_NE(Transformed("abcdefghijkl", text, -1), Transformed("abcdefghijkX", text, -1));
    // Key bytes are widened as signed bytes: a byte of 0x80 or more at the end
    // of a register's four bytes sets every bit above it, hiding the three
    // bytes before it. Both keys are "???" + one GBK character + "fghijkl".
    const CString highKey1 = FromGbk("abc\xC1\x65"
                                     "fghijkl");
    // The literals are split after \x65 because a hex escape takes in each hex digit that follows,
    // and f is one.
    const CString highKey2 = FromGbk("xyz\xC1\x65"
                                     "fghijkl");
    EXPECT_EQ(Transformed(highKey1, text, -1), Transformed(highKey2, text, -1));
    // The counterpart: 0x41 is positive as a signed byte and leaves the bits above it alone, so
    // abc and xyz now give different results. 0xC1 widens to 0xFFFFFFC1 and covers them.
    EXPECT_NE(Transformed("abc\x41"
                          "efghijkl",
                          text, -1),
              Transformed("xyz\x41"
                          "efghijkl",
                          text, -1));
}

TEST(CipherTest, PiecesRestartTheKeystream)
{
    const CString key = CFileHelper::GetKey();
    const CStringA text = SampleBytes(2500);
    const CStringA whole = Transformed(key, text, -1);
    const CStringA pieces = Transformed(key, text, 1000);
    EXPECT_EQ(whole.Left(1000), pieces.Left(1000));
    EXPECT_NE(whole.Mid(1000), pieces.Mid(1000));
    // A piece equals the same bytes enciphered alone, so it depends on neither its position nor
    // the pieces before it. It also means that a reader must cut at the same places as the writer.
    EXPECT_EQ(pieces.Mid(1000, 1000), Transformed(key, text.Mid(1000, 1000), -1));
    EXPECT_EQ(pieces.Mid(2000), Transformed(key, text.Mid(2000), -1));
}

TEST(CipherTest, RequestFilesMatchTheKeptReferences)
{
    // The references were enciphered with the default key; a change of the
    // cipher or its constants makes every reader's files unreadable.
    ASSERT_EQ(CFileHelper::GetKey(), CString(CFileHelper::kDefaultKey));
    // request.sql is the plain text enciphered in one run, request.req the same text as
    // CopyAndConverter writes it, so the two references cover both forms. The length above 2000
    // makes sure that the second spans more than two pieces of 1000 bytes.
    const CStringA plain = ReadBytes(FixturePath("request.txt").toQString());
    ASSERT_GT(plain.GetLength(), 2000);
    EXPECT_EQ(Transformed(CFileHelper::GetKey(), plain, -1),
              CStringA(ReadBytes(FixturePath("request.sql").toQString())));

    QTemporaryDir dir;
    const QString copy = dir.filePath("request.req");
    CFileHelper::CopyAndConverter(FixturePath("request.txt"), CString(copy), 4097);
    EXPECT_EQ(ReadBytes(copy), ReadBytes(FixturePath("request.req").toQString()));
}

TEST_F(FileHelperTest, PieceBoundaryUsesTheFirstKeystreamByteAgain)
{
    WriteBytes(Path("a1000"), QByteArray(1000, 'x'));
    WriteBytes(Path("a1001"), QByteArray(1001, 'x'));
    CFileHelper::CopyAndConverter(CString(Path("a1000")), CString(Path("e1000")), 4097);
    CFileHelper::CopyAndConverter(CString(Path("a1001")), CString(Path("e1001")), 4097);
    const QByteArray e1000 = ReadBytes(Path("e1000"));
    const QByteArray e1001 = ReadBytes(Path("e1001"));
    ASSERT_EQ(e1001.size(), 1001);
    EXPECT_EQ(e1001.left(1000), e1000);
    // The input is one repeated letter, so equal output bytes mean equal keystream bytes: byte
    // 1000 starts a new piece and meets the first keystream byte again. The 4097 passed to
    // CopyAndConverter does not move that boundary.
    EXPECT_EQ(e1001[1000], e1001[0]);

    CFileHelper::CopyAndConverter(CString(Path("e1001")), CString(Path("d1001")), 4097);
    EXPECT_EQ(ReadBytes(Path("d1001")), QByteArray(1001, 'x'));
}

TEST_F(FileHelperTest, CopiesFolderTreesWithoutEmptyFolders)
{
    QDir(dir.path()).mkpath("src/empty");
    QDir(dir.path()).mkpath("src/sub");
    WriteBytes(Path("src/a.xml"), "<request url=\"x\"/>");
    WriteBytes(Path("src/sub/b.txt"), QByteArray(1500, 'b'));
    // Paths may be written with backslashes.
    CString source = CString(Path("src"));
    CString target = CString(Path("out"));
    source.Replace(u'/', u'\\');
    target.Replace(u'/', u'\\');
    CFileHelper::CopyAndConverter(source, target, 4097);

    EXPECT_TRUE(QFile::exists(Path("out/a.xml")));
    EXPECT_TRUE(QFile::exists(Path("out/sub/b.txt")));
    // Folders appear in the target for the files they hold, so the empty one is not created.
    EXPECT_FALSE(QFile::exists(Path("out/empty")));
    EXPECT_NE(ReadBytes(Path("out/a.xml")), ReadBytes(Path("src/a.xml")));

    CFileHelper::CopyAndConverter(CString(Path("out")), CString(Path("back")), 4097);
    EXPECT_EQ(ReadBytes(Path("back/a.xml")), ReadBytes(Path("src/a.xml")));
    EXPECT_EQ(ReadBytes(Path("back/sub/b.txt")), ReadBytes(Path("src/sub/b.txt")));

    // A source that does not exist is passed over and leaves no target behind.
    CFileHelper::CopyAndConverter(CString(Path("missing")), CString(Path("nothing")), 4097);
    EXPECT_FALSE(QFile::exists(Path("nothing")));
}

TEST_F(FileHelperTest, ReadsAndWritesWholeTextFiles)
{
    // A missing file reads as empty and is left behind, empty.
    EXPECT_EQ(CFileHelper::ReadString(CString(Path("missing.txt"))), CString());
    EXPECT_TRUE(QFile::exists(Path("missing.txt")));
    EXPECT_EQ(QFileInfo(Path("missing.txt")).size(), 0);

    QByteArray twoPieces(2000, 'z');
    // The line end straddles byte 1000, with \r closing the first thousand and \n opening the
    // next, and the file is exactly two thousands long. Neither the split pair nor the exact
    // multiple may lose or add a byte.
    twoPieces[999] = '\r';
    twoPieces[1000] = '\n';
    WriteBytes(Path("2000.txt"), twoPieces);
    EXPECT_EQ(CFileHelper::ReadString(CString(Path("2000.txt"))), CString(twoPieces.toStdString()));

    // Text is stored as GBK and read back as the same text, line ends as they are.
    const CString text = "物业费\r\n第二行";
    // TRUE appends and creates the file if needed; FALSE further down replaces what is there.
    EXPECT_TRUE(CFileHelper::WriteString(CString(Path("log.txt")), text, TRUE));
    EXPECT_EQ(ReadBytes(Path("log.txt")), ToGbk(text).toByteArray());
    EXPECT_TRUE(CFileHelper::WriteString(CString(Path("log.txt")), CString("+"), TRUE));
    EXPECT_EQ(CFileHelper::ReadString(CString(Path("log.txt"))), text + CString("+"));
    EXPECT_TRUE(CFileHelper::WriteString(CString(Path("log.txt")), CString("new"), FALSE));
    EXPECT_EQ(CFileHelper::ReadString(CString(Path("log.txt"))), CString("new"));

    // Neither mode makes missing folders; the failure comes back as the result.
    EXPECT_FALSE(CFileHelper::WriteString(CString(Path("no/such/folder/x.txt")), CString("x"), FALSE));
    EXPECT_FALSE(CFileHelper::WriteString(CString(Path("no/such/folder/x.txt")), CString("x"), TRUE));
}

TEST_F(FileHelperTest, KeySettingFallsBackToTheDefault)
{
    // The setting stands on the second line with its name in lower case. The value must come back
    // without the space before it and the line end after it.
    WriteBytes(Path("set.txt"), "Skin = blue\r\nrequestkey = mysecretkey\r\n");
    WriteBytes(Path("blank.txt"), "RequestKey = \r\n");
    WriteBytes(Path("other.txt"), "Skin = blue\r\n");
    EXPECT_EQ(CFileHelper::ReadKeySetting(CString(Path("set.txt"))), CString("mysecretkey"));
    // A blank value counts as no setting, just like a file without the name or no file.
    EXPECT_EQ(CFileHelper::ReadKeySetting(CString(Path("blank.txt"))), CString(CFileHelper::kDefaultKey));
    EXPECT_EQ(CFileHelper::ReadKeySetting(CString(Path("other.txt"))), CString(CFileHelper::kDefaultKey));
    EXPECT_EQ(CFileHelper::ReadKeySetting(CString(Path("missing.txt"))), CString(CFileHelper::kDefaultKey));
}

}  // namespace c_file_helper_test

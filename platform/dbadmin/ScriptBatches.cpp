/*
 * Splits a script at its GO lines and runs each batch that is not blank in a transaction of its
 * own on a SQLite file. Batches committed before a failing one stay in the database.
 */
#include "platform/dbadmin/ScriptBatches.h"

#include "platform/dbadmin/DbAdminError.h"
#include "platform/dbadmin/SqliteFile.h"

#include <QRegularExpression>
#include <QStringList>

namespace dbadmin {

namespace {

QStringList SplitAtGo(const QString& script)
{
    static const QRegularExpression goLine(QStringLiteral("^\\s*GO\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList batches;
    QString batch;
    for (const QString& line : script.split(QLatin1Char('\n'))) {
        if (goLine.match(line).hasMatch()) {
            batches.append(batch);
            batch.clear();
        } else {
            batch += line + QLatin1Char('\n');
        }
    }
    // The text after the last GO is a batch too, with or without a closing GO.
    batches.append(batch);
    return batches;
}

} // namespace

void RunScriptBatches(const QString& databaseFile, const QString& script)
{
    SqliteFile database(databaseFile, SqliteFile::Mode::ReadWrite);
    for (const QString& batch : SplitAtGo(script)) {
        if (batch.trimmed().isEmpty())
            continue;
        // IMMEDIATE asks for the write lock at once, so a competing writer is met here and not
        // halfway through the batch.
        database.Execute(QStringLiteral("BEGIN IMMEDIATE"));
        try {
            database.Execute(batch);
            database.Execute(QStringLiteral("COMMIT"));
        } catch (const DbAdminError&) {
            database.RollbackIfOpen();
            throw;
        }
    }
}

} // namespace dbadmin

#pragma once
// A stand-in for the desktop's opener: an xdg-open script with the given body,
// first on the search path while the object lives; or, made with kNoOpener, a
// search path that holds no opener.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class StandInOpener {
public:
    enum NoOpener { kNoOpener };

    explicit StandInOpener(NoOpener) : m_path(qgetenv("PATH")) { qputenv("PATH", QFile::encodeName(m_folder.path())); }
    explicit StandInOpener(const QByteArray& body) : m_path(qgetenv("PATH"))
    {
        QFile script(m_folder.filePath(QStringLiteral("xdg-open")));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n" + body + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(m_folder.path()) + ":" + m_path);
    }
    ~StandInOpener() { qputenv("PATH", m_path); }
    StandInOpener(const StandInOpener&) = delete;
    StandInOpener& operator=(const StandInOpener&) = delete;

    QString Folder() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    QByteArray m_path;
};

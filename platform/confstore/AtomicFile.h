#pragma once
// Replaces a file's content in one step: the bytes go to a new file in the
// same folder, which is flushed to the disk and then renamed over the old
// one. A failure or a crash at any point leaves the old file whole.

#include <QByteArray>
#include <QString>

bool WriteFileAtomically(const QString& path, const QByteArray& bytes);

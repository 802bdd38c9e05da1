#pragma once
// The process under a locale whose decimal point is a comma, as a desktop may
// set it, for the life of the object: a German locale, built into a temporary
// folder when the system has none. The locale before comes back afterwards.

#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>
#include <string>

class CommaLocale {
public:
    CommaLocale() : m_previous(std::setlocale(LC_ALL, nullptr))
    {
        if (std::setlocale(LC_ALL, "de_DE.UTF-8"))
            return;
        // localedef answers 1 when it built the locale with warnings.
        const QString built = m_folder.filePath(QStringLiteral("de_DE.UTF-8"));
        if (m_folder.isValid() && QProcess::execute("localedef", {"-i", "de_DE", "-f", "UTF-8", built}) >= 0) {
            setenv("LOCPATH", m_folder.path().toLocal8Bit().constData(), 1);
            std::setlocale(LC_ALL, "de_DE.UTF-8");
        }
    }
    ~CommaLocale()
    {
        unsetenv("LOCPATH");
        std::setlocale(LC_ALL, m_previous.c_str());
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // Whether the C library now writes numbers with a decimal comma.
    static bool IsActive() { return std::localeconv()->decimal_point == std::string(","); }

private:
    std::string m_previous;
    QTemporaryDir m_folder;
};

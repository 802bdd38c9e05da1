#pragma once
// The process under another time zone (a TZ text) for the life of the object;
// the zone before, or none, comes back afterwards.

#include <cstdlib>
#include <ctime>
#include <string>

class LocalZone {
public:
    explicit LocalZone(const char* zone)
    {
        const char* previous = std::getenv("TZ");
        m_hadZone = previous != nullptr;
        m_previous = previous ? previous : "";
        setenv("TZ", zone, 1);
        tzset();
    }
    ~LocalZone()
    {
        if (m_hadZone)
            setenv("TZ", m_previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    std::string m_previous;
    bool m_hadZone = false;
};

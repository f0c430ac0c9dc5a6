#pragma once
// Sets or removes environment variables for the life of a test and puts
// back what was there before, in reverse order.

#include <QByteArray>

#include <utility>
#include <vector>

class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment()
    {
        for (auto saved = m_saved.crbegin(); saved != m_saved.crend(); ++saved) {
            if (saved->had)
                qputenv(saved->name.constData(), saved->value);
            else
                qunsetenv(saved->name.constData());
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void set(const char* name, const QByteArray& value)
    {
        save(name);
        qputenv(name, value);
    }
    void unset(const char* name)
    {
        save(name);
        qunsetenv(name);
    }

private:
    struct Saved {
        QByteArray name;
        bool had;
        QByteArray value;
    };

    void save(const char* name) { m_saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)}); }

    std::vector<Saved> m_saved;
};

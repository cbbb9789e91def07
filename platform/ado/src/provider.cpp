/*
 * Maps provider names to factories and opens sessions through them. openSession registers the
 * built-in providers on first use, then hands the connection properties to the factory found under
 * their provider name.
 */
#include "ado/provider.h"

#include <QHash>
#include <mutex>

namespace ado::provider {

namespace {
struct Registry {
    std::mutex mutex;
    QHash<QString, Factory> factories;
};
Registry& registry()
{
    static Registry r;
    return r;
}
} // namespace

void registerProvider(const QString& name, Factory factory)
{
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // Lookup trims the requested name but this does not, so register names without outer spaces. A
    // repeated name replaces the earlier factory.
    r.factories.insert(name.toCaseFolded(), std::move(factory));
}

void registerBuiltInProviders(); // the embedded engine (sqlite_session.cpp)
void registerServerProvider();   // the database server (postgres/pg_session.cpp)

std::unique_ptr<Session> openSession(const ConnectionProperties& props)
{
    static std::once_flag once;
    // Runs before the mutex is taken below, since registerProvider locks it too.
    std::call_once(once, [] {
        registerBuiltInProviders();
        registerServerProvider();
    });
    Factory f;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        f = r.factories.value(props.provider.trimmed().toCaseFolded());
    }
    if (!f)
        throw Error(hr::Fail, QStringLiteral("Provider cannot be found. It may not be properly installed."));
    return f(props);
}

QString connectionStringValue(const QString& connectionString, const QString& key)
{
    // Each semicolon ends a part, quoted or not, so a value cannot contain one. It may contain
    // equals signs, and the first matching key wins.
    const auto parts = connectionString.split(u';');
    for (const QString& part : parts) {
        const int eq = part.indexOf(u'=');
        if (eq < 0)
            continue;
        if (part.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return part.mid(eq + 1).trimmed();
    }
    return {};
}

} // namespace ado::provider

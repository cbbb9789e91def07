#pragma once
// A database script cut into its statements, and the form PostgreSQL runs of a script written
// for both engines.

#include <QString>
#include <QHash>
#include <QStringList>
#include <vector>

namespace db::detail {

struct ScriptStatement {
    QString text;        // as written, with the comments before it and its ';'
    QStringList words;   // the words outside quotes, comments and $$ bodies, in capitals
    bool triggerBody = false; // a CREATE TRIGGER ... BEGIN ... END of the embedded engine
    // The relation it makes (CREATE TABLE / VIEW / INDEX ...), in small letters; else empty.
    QString defines;
    bool definesView = false;
    // The view a DROP VIEW drops, in small letters; else empty.
    QString dropsView;
};

// Cuts a script at the semicolons that end its statements: not those inside quotes,
// comments, $$ bodies or a trigger's BEGIN ... END. Text after the last ';' that is only
// blanks and comments is no statement.
std::vector<ScriptStatement> splitScript(const QString& script);

// True for what only the embedded engine has: its triggers, pragmas, and a DROP TRIGGER that
// names no table.
bool embeddedEngineOnly(const ScriptStatement& s);

// The script as PostgreSQL runs it, before the type mapping: the shared script without what
// only the embedded engine has, where each relation the counterpart makes stands in place of
// the shared statement making the same-named one, followed by the counterpart's other
// statements in order. A counterpart whose first line is "-- replaces the shared script"
// is run alone.
QString postgresScript(const QString& shared, const char* counterpart);

// The views the scripts applied so far have made, for the scripts that follow: a view a
// script drops takes along every view that reads it (the server refuses to drop it alone),
// and they are made again from their own statements as soon as what they read is there
// again, so that they read the new view as the embedded engine's would (a SELECT * takes its
// new columns).
class ViewHistory {
public:
    // The next script's PostgreSQL form, as postgresScript() above, after the views so far.
    QString postgresScript(const QString& shared, const char* counterpart);

private:
    struct Made {
        int order = 0;
        ScriptStatement view;
    };
    void made(const ScriptStatement& view);
    QHash<QString, Made> views_;
    int order_ = 0;
};

} // namespace db::detail

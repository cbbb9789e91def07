/*
 * Scans SQL text once, character by character, into statements with word lists, then uses those
 * words to rewrite a shared script for PostgreSQL. The rewriting walks the shared statements in
 * order, leaves out the embedded engine's own, swaps in the counterpart's relations and appends
 * what is left of the counterpart. Views are followed by name through all of this, since a dropped
 * view takes its readers with it and they must be written out again. That record lives in the
 * ViewHistory object, so scripts have to be passed to the same object in the order they are
 * applied.
 */
#include "script_forms.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace db::detail {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The relation a CREATE statement makes: CREATE [TEMP|TEMPORARY|UNIQUE|VIRTUAL|OR REPLACE]
// (TABLE|VIEW|INDEX) [IF NOT EXISTS] name.
QString definedRelation(const QStringList& w, const QStringList& names, bool* view)
{
    if (w.isEmpty() || w[0] != u"CREATE")
        return {};
    // For CREATE UNIQUE INDEX IF NOT EXISTS ix, i goes from 1 to 2 at INDEX, to 3 at IF, then to
    // 6, which is the name. Both lists must stay in step for that index to fit.
    qsizetype i = 1;
    while (i < w.size() && (w[i] == u"TEMP" || w[i] == u"TEMPORARY" || w[i] == u"UNIQUE" || w[i] == u"VIRTUAL" ||
                            w[i] == u"OR" || w[i] == u"REPLACE" || w[i] == u"MATERIALIZED"))
        ++i;
    if (i >= w.size() || (w[i] != u"TABLE" && w[i] != u"VIEW" && w[i] != u"INDEX"))
        return {};
    *view = w[i] == u"VIEW";
    ++i;
    if (i + 2 < w.size() && w[i] == u"IF" && w[i + 1] == u"NOT" && w[i + 2] == u"EXISTS")
        i += 3;
    return i < names.size() ? names[i] : QString();
}

} // namespace

std::vector<ScriptStatement> splitScript(const QString& script)
{
    std::vector<ScriptStatement> out;
    const qsizetype n = script.size();
    qsizetype start = 0;
    ScriptStatement cur;
    QStringList names; // the words as written, small letters, quotes taken off
    bool inTrigger = false, inBody = false, bodyDone = false;
    int caseDepth = 0;

    // Set just after a dot, so that the next word overwrites the one before it: main.tblUsers
    // fills one place in both lists, and the fixed positions read later still hold.
    bool afterDot = false;
    auto addWord = [&](const QString& word, const QString& name) {
        if (afterDot) {
            cur.words.last() = word;
            names.last() = name;
            return;
        }
        cur.words << word;
        names << name;
        // Only the first three words are looked at, which covers CREATE TRIGGER and CREATE TEMP
        // TRIGGER.
        if (cur.words.size() <= 3 && word == u"TRIGGER" && cur.words.first() == u"CREATE")
            inTrigger = true;
        if (!inTrigger || bodyDone)
            return;
        if (!inBody) {
            if (word == u"BEGIN")
                inBody = true, cur.triggerBody = true;
        } else if (word == u"CASE") {
            // A CASE inside the body has an END of its own; counting them keeps that END from
            // closing the trigger early.
            ++caseDepth;
        } else if (word == u"END") {
            if (caseDepth > 0)
                --caseDepth;
            else
                bodyDone = true;
        }
    };
    // The start moves on even when the piece has no words, so an empty statement or a closing
    // comment is dropped and not joined to the next statement.
    auto finish = [&](qsizetype end) {
        cur.text = script.mid(start, end - start);
        if (!cur.words.isEmpty()) {
            cur.defines = definedRelation(cur.words, names, &cur.definesView);
            const QStringList& w = cur.words;
            // The name is the fifth word in DROP VIEW IF EXISTS v and the third in DROP VIEW v.
            if (w.size() >= 3 && w[0] == u"DROP" && w[1] == u"VIEW")
                cur.dropsView = w.size() >= 5 && w[2] == u"IF" && w[3] == u"EXISTS" ? names[4] : names[2];
            out.push_back(std::move(cur));
        }
        cur = ScriptStatement();
        names.clear();
        inTrigger = inBody = bodyDone = false;
        caseDepth = 0;
        start = end;
    };

    qsizetype i = 0;
    while (i < n) {
        const QChar c = script[i];
        if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            while (i < n && script[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            const qsizetype e = script.indexOf(QStringLiteral("*/"), i + 2);
            i = e < 0 ? n : e + 2;
        } else if (c == u'\'') {
            for (++i; i < n; ++i)
                if (script[i] == u'\'') {
                    // A doubled quote is a quote within the text: 'it''s' is one string.
                    if (i + 1 < n && script[i + 1] == u'\'')
                        ++i;
                    else
                        break;
                }
            ++i;
        } else if (c == u'"' || c == u'[' || c == u'`') {
            const QChar close = c == u'[' ? u']' : c;
            const qsizetype e = script.indexOf(close, i + 1);
            const QString name = script.mid(i + 1, (e < 0 ? n : e) - i - 1);
            addWord(name.toUpper(), name.toLower());
            i = e < 0 ? n : e + 1;
        } else if (c == u'$') {
            // A dollar-quoted body: $$ ... $$ or $tag$ ... $tag$.
            qsizetype e = i + 1;
            while (e < n && isWordChar(script[e]))
                ++e;
            if (e < n && script[e] == u'$') {
                const QString tag = script.mid(i, e - i + 1);
                const qsizetype close = script.indexOf(tag, e + 1);
                i = close < 0 ? n : close + tag.size();
            } else {
                // No second dollar sign, as in $1: this is skipped and gives no word.
                i = e;
            }
        } else if (isWordChar(c)) {
            qsizetype e = i;
            while (e < n && isWordChar(script[e]))
                ++e;
            const QString word = script.mid(i, e - i);
            addWord(word.toUpper(), word.toLower());
            i = e;
        } else if (c == u';') {
            ++i;
            // i is already past the semicolon, so the statement's text keeps it. Inside a
            // trigger's body the semicolon ends only an inner statement.
            if (!inBody || bodyDone)
                finish(i);
        } else {
            // schema.name: the name is what follows the dot.
            afterDot = c == u'.' && i > 0 && !cur.words.isEmpty() &&
                       (isWordChar(script[i - 1]) || script[i - 1] == u'"' || script[i - 1] == u']');
            // Skips the reset at the foot of the loop, which would clear the flag before the name
            // is read.
            ++i;
            continue;
        }
        afterDot = false;
    }
    finish(n);
    return out;
}

bool embeddedEngineOnly(const ScriptStatement& s)
{
    // The words must not be empty; splitScript() gives out no statement without one.
    const QStringList& w = s.words;
    if (s.triggerBody || w.first() == u"PRAGMA")
        return true;
    if (w.size() >= 2 && w[0] == u"DROP" && w[1] == u"TRIGGER")
        return !w.contains(QStringLiteral("ON"));
    return false;
}

void ViewHistory::made(const ScriptStatement& view)
{
    // A view made again gets a new, higher number, so the order stays that of the latest making.
    views_[view.defines] = Made{++order_, view};
}

QString ViewHistory::postgresScript(const QString& shared, const char* counterpart)
{
    const QString own = counterpart ? QString::fromUtf8(counterpart) : QString();
    if (own.trimmed().startsWith(QStringLiteral("-- replaces the shared script"), Qt::CaseInsensitive))
        return own;

    const std::vector<ScriptStatement> theirs = splitScript(own);
    QHash<QString, const ScriptStatement*> replacing;
    for (const ScriptStatement& s : theirs)
        if (!s.defines.isEmpty())
            replacing.insert(s.defines, &s);

    QString out;
    // A script's last statement may go without its ';'.
    auto add = [&out](const QString& statement) {
        out += statement;
        // The semicolon goes on a line of its own because the statement may end in a -- comment,
        // which would swallow it.
        if (!statement.trimmed().endsWith(u';'))
            out += QStringLiteral("\n;");
    };
    const std::vector<ScriptStatement> statements = splitScript(shared);
    // A view the script makes itself is left to it.
    QSet<QString> ownViews;
    for (const auto* list : {&statements, &theirs})
        for (const ScriptStatement& s : *list)
            if (s.definesView)
                ownViews.insert(s.defines);
    // The views a dropped view took along, oldest first, and the names not there meanwhile.
    std::vector<Made> pending;
    QSet<QString> missing;
    auto readsMissing = [&missing](const Made& m) {
        // A view's words include its own name, which is itself missing while the view waits, so
        // that one is passed over.
        for (const QString& w : m.view.words)
            if (w.toLower() != m.view.defines && missing.contains(w.toLower()))
                return true;
        return false;
    };
    // Each view taken along comes back as soon as every view it reads is there again, as the
    // embedded engine's view would read it then (a SELECT * takes the columns of the new one).
    auto bringBack = [&](bool all) {
        // The search starts afresh after each view, since erasing ends the iterator's use and the
        // view just made may be what an earlier one waited for.
        for (bool progress = true; progress;) {
            progress = false;
            for (auto it = pending.begin(); it != pending.end(); ++it) {
                if (!all && (readsMissing(*it) || ownViews.contains(it->view.defines)))
                    continue;
                const ScriptStatement view = it->view;
                pending.erase(it);
                add(QStringLiteral("\n") + view.text);
                made(view);
                missing.remove(view.defines);
                progress = true;
                break;
            }
        }
    };
    auto run = [&](const ScriptStatement& s) {
        add(s.text);
        if (s.definesView) {
            made(s);
            missing.remove(s.defines);
            // The script has given this view a new definition, so the old one must not come back
            // over it.
            pending.erase(std::remove_if(pending.begin(), pending.end(),
                                         [&](const Made& m) { return m.view.defines == s.defines; }),
                          pending.end());
        }
        if (!s.defines.isEmpty())
            bringBack(false);
    };

    QSet<QString> placed;
    for (const ScriptStatement& s : statements) {
        if (embeddedEngineOnly(s))
            continue;
        if (!s.dropsView.isEmpty()) {
            // The server refuses to drop a view that others read: they go with it, and every
            // view that reads one of them.
            QSet<QString> gone{s.dropsView};
            // Repeats until a pass adds nothing, as the hash has no order: if c reads b and b
            // reads a, dropping a may find b only after c was looked at.
            for (bool grew = true; grew;) {
                grew = false;
                for (auto it = views_.begin(); it != views_.end(); ++it)
                    if (!gone.contains(it.key()))
                        for (const QString& w : it->view.words)
                            if (gone.contains(w.toLower())) {
                                gone.insert(it.key());
                                grew = true;
                                break;
                            }
            }
            for (const QString& name : gone) {
                // The dropped view itself is not queued, only its readers: its return is up to the
                // script. With b reading a, DROP VIEW a then CREATE VIEW a gives the drop, the new
                // a, then b from its stored text.
                if (name != s.dropsView && views_.contains(name))
                    pending.push_back(views_[name]);
                views_.remove(name);
                missing.insert(name);
            }
            std::sort(pending.begin(), pending.end(), [](const Made& a, const Made& b) { return a.order < b.order; });
            out += QStringLiteral("\nDROP VIEW IF EXISTS %1 CASCADE;").arg(s.dropsView);
            continue;
        }
        const auto it = s.defines.isEmpty() ? replacing.end() : replacing.find(s.defines);
        if (it == replacing.end()) {
            run(s);
        } else {
            run(**it);
            placed.insert(it.key());
        }
    }
    for (const ScriptStatement& s : theirs)
        if (s.defines.isEmpty() || !placed.contains(s.defines))
            run(s);
    // Whatever still waits is written now, oldest first and without the checks. This includes a
    // view the script made itself before dropping one it reads, which was held back until here.
    bringBack(true);
    return out;
}

QString postgresScript(const QString& shared, const char* counterpart)
{
    // With an empty history, only views made earlier in this same script are known as readers of a
    // dropped one.
    ViewHistory none;
    return none.postgresScript(shared, counterpart);
}

} // namespace db::detail

#!/usr/bin/env python3
"""The documents' triggers (running sums, stock rules, destinations, item guards, links) on
both engines, by hand: the cases of tests/ledger_trigger_cases.sql (which the data layer's
test db_ledger_triggers_test runs through the program's own sessions) made with sqlite3 and
psql, to look at a difference statement by statement.

    db_postgres_script > schema.sql
    pg_ledger_triggers_check.py --sqlite FILE --psql="-h DIR -p PORT -U postgres" --pg-schema schema.sql

FILE is a database the program made (its whole schema, nothing else in it). With --pg-schema a
database is made anew from that schema; --pg-database names one that already holds it. Only
these scripts' triggers stay on (the other rules are dropped inside each case's transaction),
so that a difference points at them. Each case is rolled back afterwards; every statement's
refusal (or its success) is compared, then the rows of the readings. Exits 1 on a difference.
"""

import argparse
import decimal
import os
import re
import sqlite3
import subprocess
import sys

DB = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The scripts whose triggers the cases try.
SCRIPTS = [
    "ledger/documents.sql",
    "ledger/document_links.sql",
    "ledger/document_references.sql",
    "stores/issue_destinations.sql",
    "stores/store_destination_guards.sql",
    "inkind/items.sql",
    "inkind/item_guards.sql",
    "stores/stores.sql",
    "indexes/voucher_numbers.sql",
    "stores/store_reports.sql",
    "stores/stock_guards.sql",
    "indexes/voucher_numbers_lead.sql",
    "ledger/money_sums.sql",
    "ledger/money_sums_triggers.sql",
    "stores/store_stock.sql",
]


def read_cases():
    """The fixture, the cases and the readings of tests/ledger_trigger_cases.sql (the table the
    data layer's test runs on both engines)."""
    fixture, cases, readings = [], [], []
    part, statement, reading = None, "", None
    for raw in open(os.path.join(DB, "tests", "ledger_trigger_cases.sql"), encoding="utf-8"):
        line = raw.strip()
        if not statement and line.startswith("--"):
            note = line[2:].strip()
            if note == "fixture":
                part = "fixture"
            elif note.startswith("case:"):
                part = "case"
                cases.append((note[5:].strip(), []))
            elif note.startswith("reading:"):
                part, reading = "reading", note[8:].strip()
            continue
        if part is None or (not statement and not line):
            continue
        statement += raw
        if not line.endswith(";"):
            continue
        sql, statement = statement.strip()[:-1], ""
        if part == "fixture":
            fixture.append(sql)
        elif part == "case":
            cases[-1][1].append(sql)
        else:
            readings.append((reading, sql))
    return fixture, cases, readings


FIXTURE, CASES, READINGS = read_cases()


# The server session moves every key sequence past the largest key stored after a script;
# the fixture writes keys by hand, so the same is done after it.
SEQUENCES_PAST_KEYS = "".join(
    "SELECT setval(pg_get_serial_sequence('%s', '%s'), COALESCE((SELECT MAX(%s) FROM %s), 0) + 1, false);\n" % (t, c, c, t)
    for t, c in [("tbltransheaders", "trans_head_id"), ("tbltransdetailsmoney", "trans_details_id"),
                 ("tbltransdetailsitems", "trans_details_id"), ("tbldetailsdest", "details_dest_id"),
                 ("tbldetailsdep", "details_dep_id"), ("tblitemsbranched", "item_branched_id")])


def own_triggers():
    """The names of the triggers these scripts make (the others' triggers are left out of the
    comparison: their rules have their own checks)."""
    names = set()
    for name in SCRIPTS:
        for path in (name, name[:-4] + ".pg.sql"):
            full = os.path.join(DB, path)
            if os.path.exists(full):
                names |= {n.lower() for n in re.findall(r"CREATE TRIGGER (?:IF NOT EXISTS )?(\w+)", open(full, encoding="utf-8").read())}
    return names


def normal(value):
    """One written form of a value on both engines (4 decimals of money compare as numbers)."""
    if value is None or value == "":
        return "null"
    text = str(value)
    if text in ("t", "True"):
        return "1"
    if text in ("f", "False"):
        return "0"
    try:
        d = decimal.Decimal(text)
        return format(d.normalize(), "f")
    except decimal.InvalidOperation:
        return text


def arabic_ci(a, b):
    a, b = a.rstrip().casefold(), b.rstrip().casefold()
    return (a > b) - (a < b)


def run_sqlite(path):
    con = sqlite3.connect(path, isolation_level=None)
    con.create_collation("ARABIC_CI", arabic_ci)
    con.execute("PRAGMA foreign_keys = ON")
    results = []
    for name, case in CASES:
        con.execute("BEGIN")
        mine = own_triggers()
        for (t,) in con.execute("SELECT name FROM sqlite_master WHERE type = 'trigger'").fetchall():
            if t.lower() not in mine:
                con.execute("DROP TRIGGER " + t)
        for s in FIXTURE:
            con.execute(s)
        outcome = []
        for s in case:
            try:
                con.execute(s)
                outcome.append("ok")
            except sqlite3.Error as e:
                outcome.append(refusal(str(e)))
        rows = {}
        for label, q in READINGS:
            rows[label] = sorted([normal(v) for v in r] for r in con.execute(q).fetchall())
        con.execute("ROLLBACK")
        results.append((name, outcome, rows))
    return results


def own_refusals():
    texts = set()
    for name in SCRIPTS:
        for path in (name, name[:-4] + ".pg.sql"):
            full = os.path.join(DB, path)
            if os.path.exists(full):
                for t in re.findall(r"(?:RAISE\(ABORT, |RAISE EXCEPTION )'((?:[^']|'')*)'", open(full, encoding="utf-8").read()):
                    texts.add(t.replace("''", "'"))
    return texts


def refusal(message):
    """The kind of a refusal: a trigger's own text, or the constraint that refused."""
    if message.strip() in own_refusals():
        return message.strip()
    m = message.lower()
    if "foreign key" in m:
        return "foreign key"
    if "unique" in m or "duplicate key" in m:
        return "unique"
    if "check" in m:
        return "check"
    return message.strip()


def psql(args, sql, database=None):
    cmd = ["psql", "-X", "-q", "-At", "-F", "\x1f", "-v", "ON_ERROR_STOP=0"] + args.split()
    if database:
        cmd += ["-d", database]
    return subprocess.run(cmd, input=sql, capture_output=True, text=True)


def run_postgres(args, schema, database):
    if schema is not None:
        made = psql(args, "DROP DATABASE IF EXISTS %s; CREATE DATABASE %s;" % (database, database), "postgres")
        if made.returncode:
            sys.exit(made.stderr)
        applied = subprocess.run(["psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-1"] + args.split() + ["-d", database],
                                 input=schema, capture_output=True, text=True,
                                 env=dict(os.environ, PGOPTIONS="-c client_min_messages=warning"))
        if applied.returncode:
            sys.exit("the PostgreSQL schema failed:\n" + applied.stderr)
    results = []
    for name, case in CASES:
        others = ("DO $$ DECLARE t record; BEGIN FOR t IN SELECT tgname, tgrelid::regclass AS tab FROM pg_trigger "
                  "WHERE NOT tgisinternal AND lower(tgname) <> ALL (ARRAY[%s]) LOOP "
                  "EXECUTE format('DROP TRIGGER %%I ON %%s', t.tgname, t.tab); END LOOP; END $$;"
                  % ", ".join("'%s'" % n for n in sorted(own_triggers())))
        script = ["\\set ON_ERROR_ROLLBACK on", "BEGIN;", others] + [f + ";" for f in FIXTURE] + [SEQUENCES_PAST_KEYS]
        for s in case:
            script += [s + ";", "\\if :ERROR", "\\echo @@ :LAST_ERROR_MESSAGE", "\\else", "\\echo @@ ok", "\\endif"]
        for label, q in READINGS:
            script += ["\\echo @@@ " + label, q + ";"]
        script += ["ROLLBACK;"]
        got = psql(args, "\n".join(script), database)
        outcome, rows, label = [], {}, None
        for line in got.stdout.splitlines():
            if line.startswith("@@@ "):
                label = line[4:]
                rows[label] = []
            elif line.startswith("@@ "):
                outcome.append("ok" if line[3:] == "ok" else refusal(line[3:]))
            elif label is not None:
                rows[label].append([normal(v) for v in line.split("\x1f")])
        rows = {k: sorted(v) for k, v in rows.items()}
        if len(outcome) != len(case):
            sys.exit("case '%s' did not run on PostgreSQL:\n%s" % (name, got.stderr))
        results.append((name, outcome, rows))
    return results


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--sqlite", required=True)
    p.add_argument("--psql", required=True)
    p.add_argument("--pg-schema")
    p.add_argument("--pg-database", help="a database that already holds the schema (else one is made anew)")
    a = p.parse_args()
    if not a.pg_schema and not a.pg_database:
        p.error("--pg-schema or --pg-database is needed")
    schema = None if a.pg_database else open(a.pg_schema, encoding="utf-8").read()
    lite = run_sqlite(a.sqlite)
    pg = run_postgres(a.psql, schema, a.pg_database or "fenvaro_trigger_check")
    bad = 0
    for (name, lo, lr), (_, po, pr) in zip(lite, pg):
        same = lo == po and lr == pr
        print(("same     " if same else "DIFFERENT ") + name)
        if not same:
            bad += 1
            for i, (x, y) in enumerate(zip(lo, po)):
                if x != y:
                    print("   statement %d: embedded %r, server %r" % (i + 1, x, y))
            for label in lr:
                if lr[label] != pr.get(label):
                    print("   %s:\n     embedded %s\n     server   %s" % (label, lr[label], pr.get(label)))
        elif os.environ.get("VERBOSE"):
            print("   ", lo)
            for label in lr:
                print("    %s %s" % (label, lr[label]))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The documents' triggers (running sums, stock rules, destinations, item guards, links) on
both engines: the same writes, made on a database of the embedded engine made by the program
and on a PostgreSQL database, leave the same rows and meet the same refusals.

    pg_ledger_triggers_check.py --sqlite FILE --psql "-h DIR -p PORT -U postgres" [--pg-schema FILE]

FILE is a database the program made (its whole schema, nothing else in it). The PostgreSQL
database named by --psql (psql's connection options; -d names the database) is made anew:
with --pg-schema, from that schema (the program's whole schema for PostgreSQL), or
--pg-database names a database that already holds it; without either,
from the tables the documents' triggers touch and the PostgreSQL forms of the ledger, store
and in-kind scripts, which is enough to try the triggers before the whole schema is at hand.

Each case starts from the same few rows on both engines and is rolled back afterwards; every
statement's refusal (or its success) is compared, then the rows of the documents, the money
sums and the stock sums the case can reach. Exits 1 on a difference.
"""

import argparse
import decimal
import os
import re
import sqlite3
import subprocess
import sys

DB = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The tables the documents refer to, as their scripts first make them.
REFERENCED_TABLES = [
    ("masterdata/masterdata.sql", "tblDepartment"),
    ("masterdata/masterdata.sql", "tblEmpPosition"),
    ("masterdata/masterdata.sql", "tblEmployees"),
    ("masterdata/masterdata.sql", "tblDonations"),
    ("masterdata/masterdata.sql", "tblMsroofatType"),
    ("masterdata/masterdata.sql", "tblCurrencies"),
    ("core/users.sql", "tblUsers"),
    ("ledger/accounts.sql", "tblAccounts"),
]

# The scripts of the documents, in the order the program applies them, that the triggers need.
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


def statements(text):
    """Cuts a script at the ';' that end statements (not in quotes, comments, $$ bodies or
    an embedded-engine trigger's BEGIN ... END)."""
    out, start, i, n = [], 0, 0, len(text)
    words = []
    in_trigger = in_body = False
    depth = 0
    while i < n:
        c = text[i]
        if text.startswith("--", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif c == "'":
            i += 1
            while i < n:
                if text[i] == "'" and text[i + 1:i + 2] == "'":
                    i += 2
                    continue
                if text[i] == "'":
                    break
                i += 1
            i += 1
        elif text.startswith("$$", i):
            e = text.find("$$", i + 2)
            i = n if e < 0 else e + 2
        elif c.isalnum() or c == "_":
            e = i
            while e < n and (text[e].isalnum() or text[e] == "_"):
                e += 1
            w = text[i:e].upper()
            words.append(w)
            if len(words) <= 3 and w == "TRIGGER" and words[0] == "CREATE":
                in_trigger = True
            if in_trigger and not in_body and w == "BEGIN":
                in_body = True
            elif in_body and w == "CASE":
                depth += 1
            elif in_body and w == "END":
                if depth:
                    depth -= 1
                else:
                    in_body = in_trigger = False
            i = e
        elif c == ";" and not in_body:
            i += 1
            if words:
                out.append((text[start:i], words))
            start, words, in_trigger = i, [], False
        else:
            i += 1
    if words:
        out.append((text[start:], words))
    return out


def defines(words):
    i = 1
    while i < len(words) and words[i] in ("UNIQUE", "OR", "REPLACE", "TEMP", "TEMPORARY"):
        i += 1
    if len(words) > i + 1 and words[0] == "CREATE" and words[i] in ("TABLE", "VIEW", "INDEX"):
        i += 1
        if words[i:i + 3] == ["IF", "NOT", "EXISTS"]:
            i += 3
        return words[i] if i < len(words) else None
    return None


def embedded_only(text, words):
    return (words[0] == "PRAGMA" or (words[:2] == ["CREATE", "TRIGGER"] and "BEGIN" in words)
            or (words[:2] == ["DROP", "TRIGGER"] and "ON" not in words))


def postgres_form(name):
    """The script as the server engine runs it: the shared script without the embedded
    engine's own statements, the counterpart's relations in place of the same-named ones,
    then the counterpart's other statements; or the counterpart alone when it says so."""
    shared = open(os.path.join(DB, name), encoding="utf-8").read()
    own_path = os.path.join(DB, name[:-4] + ".pg.sql")
    own = open(own_path, encoding="utf-8").read() if os.path.exists(own_path) else ""
    if own.lstrip().lower().startswith("-- replaces the shared script"):
        return own
    theirs = statements(own)
    replacing = {defines(w): t for t, w in theirs if defines(w)}
    out, placed = [], set()
    for t, w in statements(shared):
        if embedded_only(t, w):
            continue
        d = defines(w)
        if d in replacing:
            out.append(replacing[d])
            placed.add(d)
        else:
            out.append(t)
    out += [t for t, w in theirs if not defines(w) or defines(w) not in placed]
    return "\n".join(out)


def types_for_postgres(sql):
    """The type mapping the server session makes of a script, as far as these tables need."""
    sql = re.sub(r"INTEGER PRIMARY KEY AUTOINCREMENT", "INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY", sql)
    sql = re.sub(r"\bN?(VAR)?CHAR\((\d+)\)", r"VARCHAR(\2)", sql)
    sql = re.sub(r"\bMONEY\b", "NUMERIC(19,4)", sql)
    sql = re.sub(r"\bDATETIME\b", "VARCHAR(23)", sql)
    sql = re.sub(r"\bBIT\b", "SMALLINT", sql)
    sql = re.sub(r"COLLATE ARABIC_CI", "COLLATE arabic_ci", sql)
    sql = re.sub(r"COLLATE NOCASE", "", sql)
    return sql


def interim_schema():
    parts = ["CREATE COLLATION arabic_ci (provider = icu, locale = 'ar-u-ks-level2', deterministic = false);"]
    for script, table in REFERENCED_TABLES:
        for t, w in statements(open(os.path.join(DB, script), encoding="utf-8").read()):
            if w[:2] == ["CREATE", "TABLE"] and w[2].lower() == table.lower():
                parts.append(t)
                break
    for name in SCRIPTS:
        parts.append(postgres_form(name))
    return types_for_postgres("\n".join(parts))


# The rows every case starts from (keys far above the program's own rows).
FIXTURE = """
INSERT INTO tblCurrencies (Cur_ID, Cur_Name) VALUES (901, 'عملة التجربة');
INSERT INTO tblAccounts (Acc_ID, Acc_Code, Acc_Name) VALUES (901, '9901', 'حساب أ'), (902, '9902', 'حساب ب');
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (901, '901', 'مخزن التجربة أ', 1), (902, '902', 'مخزن التجربة ب', 2);
INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name) VALUES (901, '901', 'مستفيد التجربة');
INSERT INTO tblItems (Item_ID, Item_Code, Item_Name) VALUES (901, '99', 'صنف رئيسي');
INSERT INTO tblItemsBranched (Item_Branched_ID, Item_Branched_Code, Item_Branched_Name, Item_Main_ID) VALUES (901, '99001', 'صنف أ', 901), (902, '99002', 'صنف ب', 901);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, TreatType) VALUES (9001, '1', '2031-01-05', 7, 901, 0);
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9001, 901, 901, 10);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, MoneyType) VALUES (9002, '1', '2031-01-06', 13, 0);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID) VALUES (9002, 901, 1, 1000.10, 901), (9002, 902, 0, 1000.10, 901);
"""

# The server session moves every key sequence past the largest key stored after a script;
# the fixture writes keys by hand, so the same is done after it.
SEQUENCES_PAST_KEYS = """
""" + "".join(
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


# Each case: its name and its statements, in order.
CASES = [
    ("journal lines in and out of the sums", [
        "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID) VALUES (9002, 901, 0, 999.90, 901)",
        "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID) VALUES (9002, 902, 1, NULL, 901)",
        "UPDATE tblTransDetailsMoney SET Donation_Money = 0.0001 WHERE Trans_Header_ID = 9002 AND Donation_Money = 999.90",
        "UPDATE tblTransDetailsMoney SET Acc_ID = 902 WHERE Trans_Header_ID = 9002 AND Acc_ID = 901",
        "DELETE FROM tblTransDetailsMoney WHERE Trans_Header_ID = 9002 AND Donation_Money IS NULL",
    ]),
    ("a header moved to another month and kind, then deleted", [
        "UPDATE tblTransHeaders SET Trans_Date = '2031-02-01' WHERE Trans_Head_ID = 9002",
        "UPDATE tblTransHeaders SET MoneyType = 2 WHERE Trans_Head_ID = 9002",
        "UPDATE tblTransHeaders SET HeadNotes = 'لا يغير المجاميع' WHERE Trans_Head_ID = 9002",
        "UPDATE tblTransHeaders SET Trans_Type = 16 WHERE Trans_Head_ID = 9002",
        "DELETE FROM tblTransHeaders WHERE Trans_Head_ID = 9002",
    ]),
    ("bank, spending and transfer kinds keyed by their own columns", [
        "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID, Place_ID) VALUES (9010, '5', '2031-03-01', 14, 901, 902, 7)",
        "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money) VALUES (9010, 250.5)",
        "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID, Place_ID) VALUES (9011, '6', '2031-03-02', 10, 902, 7)",
        "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money) VALUES (9011, 12.3456)",
        "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9012, '7', '2031-03-03', 15)",
        "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID, ExchangeType) VALUES (9012, 100, 901, 44, 2), (9012, 350, 901, 44, 1)",
        "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9013, '8', NULL, 2)",
        "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID) VALUES (9013, 70, 901, 44)",
        "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9014, '9', '2031-03-04', 0)",
        "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Notes) VALUES (9014, 70, 'ملاحظة المبلغ')",
        "UPDATE tblTransHeaders SET Dep_ID = 902 WHERE Trans_Head_ID = 9010",
        "UPDATE tblTransDetailsMoney SET Trans_Header_ID = 9011 WHERE Trans_Header_ID = 9010",
    ]),
    ("stock in and out of a store", [
        "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID, TreatType) VALUES (9020, '2', '2031-01-07', 6, 901, 901, 0)",
        "INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9020, 901, 901, 4)",
        "INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9020, 901, 901, 6.5)",
        # Each line alone fits in what is left (6), the two together do not.
        "INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9020, 901, 901, 4), (9020, 901, 901, 4)",
        "INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9020, 901, 901, 3), (9020, 901, 901, 3)",
        "INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9020, 901, 901, 6)",
        "INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9020, 901, 902, 1)",
        "INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9020, 901, NULL, 1)",
        "UPDATE tblTransDetailsItems SET Item_Quantity = 7 WHERE Trans_Header_ID = 9020 AND Item_Quantity = 4",
        "UPDATE tblTransDetailsItems SET Item_Quantity = 3 WHERE Trans_Header_ID = 9001",
        "DELETE FROM tblTransDetailsItems WHERE Trans_Header_ID = 9001",
        "DELETE FROM tblTransHeaders WHERE Trans_Head_ID = 9001",
        "UPDATE tblTransHeaders SET Dep_ID = 902 WHERE Trans_Head_ID = 9020",
        "UPDATE tblTransHeaders SET Dest_ID = 902 WHERE Trans_Head_ID = 9001",
        "DELETE FROM tblTransHeaders WHERE Trans_Head_ID = 9020",
        "DELETE FROM tblTransHeaders WHERE Trans_Head_ID = 9001",
    ]),
    ("a permit's negative line and a line moved between documents", [
        "INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9001, 901, 901, -11)",
        "INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9001, 901, 901, -2)",
        "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID) VALUES (9021, '3', '2031-01-08', 6, 902)",
        "UPDATE tblTransDetailsItems SET Trans_Header_ID = 9021 WHERE Trans_Header_ID = 9001 AND Item_Quantity = 10",
        "UPDATE tblTransHeaders SET Trans_Type = 6, Dep_ID = 901 WHERE Trans_Head_ID = 9001",
        "DELETE FROM tblTransDetailsItems WHERE Trans_Header_ID = 9001 AND Item_Quantity = -2",
    ]),
    ("destinations by kind", [
        "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID, TreatType) VALUES (9030, '4', '2031-01-09', 6, 901, 901, 0)",
        "DELETE FROM tblSuppClientDonator WHERE Person_ID = 901",
        "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, TreatType) VALUES (9031, '4', '2031-01-09', 6, 999, 0)",
        "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, TreatType) VALUES (9032, '4', '2031-01-09', 6, 902, 1)",
        "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID) VALUES (9033, '4', '2031-01-09', 9, 999)",
        "UPDATE tblTransHeaders SET TreatType = 1 WHERE Trans_Head_ID = 9030",
        "UPDATE tblTransHeaders SET TreatType = 0 WHERE Trans_Head_ID = 9032",
        "DELETE FROM tblSuppClientDonator WHERE Person_ID = 901",
        "DELETE FROM tblDepartment WHERE Dep_ID = 902",
        "DELETE FROM tblTransHeaders WHERE Trans_Head_ID IN (9030, 9032)",
        "DELETE FROM tblSuppClientDonator WHERE Person_ID = 901",
    ]),
    ("items named by item lines", [
        "DELETE FROM tblItemsBranched WHERE Item_Branched_ID = 901",
        "DELETE FROM tblItems WHERE Item_ID = 901",
        "DELETE FROM tblItemsBranched WHERE Item_Branched_ID = 902",
        "INSERT INTO tblItemsBranched (Item_Branched_ID, Item_Branched_Code, Item_Branched_Name, Item_Main_ID) VALUES (903, '099001', 'صنف مكرر', 901)",
        "INSERT INTO tblItemsBranched (Item_Branched_ID, Item_Branched_Code, Item_Branched_Name, Item_Main_ID) VALUES (904, '99003', 'صنف ج', 901)",
    ]),
    ("detail rows that arrive without their header's key", [
        "INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type) VALUES ('10', '2031-04-01', 1)",
        "INSERT INTO tblTransDetailsMoney (Donation_Money, Notes) VALUES (15, 'تربط بالسند الأخير')",
        "INSERT INTO tblDetailsDest (Dest_Employee_ID) VALUES (NULL)",
        "INSERT INTO tblDetailsDep (Dep_Employee_ID) VALUES (NULL)",
    ]),
]

# What a case is judged by: the rows it can reach. Keys the program's own rows do not have.
READINGS = [
    ("tblMoneySums", "SELECT Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, "
     "ExchangeType, Lines, Counted, Sided, DebitTerms, CreditTerms, DebitUnits, CreditUnits, AmountUnits FROM tblMoneySums "
     "WHERE YearMonth LIKE '2031%' OR (YearMonth = '' AND Bank_Account_ID = 44) ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10"),
    ("tblStockSums", "SELECT Store_ID, Item_ID, Lines, Counted, QuantityUnits FROM tblStockSums WHERE Store_ID > 900 ORDER BY 1, 2"),
    ("VWStoreItems", "SELECT Dest_ID, Item_ID, Item_Total FROM VWStoreItems WHERE Dest_ID > 900 ORDER BY 1, 2"),
    ("headers", "SELECT Trans_Type, Trans_Date, Dep_ID, Dest_ID, TreatType, MoneyType, Notes_Money FROM tblTransHeaders "
     "WHERE Trans_Date LIKE '2031%' OR Trans_Head_ID > 9000 ORDER BY Trans_Code, Trans_Type"),
    ("money lines", "SELECT m.Trans_Header_ID IS NOT NULL AND m.Trans_Header_ID = (SELECT MAX(Trans_Head_ID) FROM tblTransHeaders), "
     "h.Trans_Code, m.Acc_ID, m.Acc_Type, m.Donation_Money FROM tblTransDetailsMoney m LEFT JOIN tblTransHeaders h "
     "ON h.Trans_Head_ID = m.Trans_Header_ID WHERE h.Trans_Date LIKE '2031%' ORDER BY 2, 3, 4, 5"),
    ("item lines", "SELECT h.Trans_Code, h.Trans_Type, l.Item_ID, l.Item_Quantity FROM tblTransDetailsItems l "
     "JOIN tblTransHeaders h ON h.Trans_Head_ID = l.Trans_Header_ID WHERE h.Trans_Date LIKE '2031%' ORDER BY 1, 2, 3, 4"),
    ("staff rows", "SELECT (SELECT COUNT(*) FROM tblDetailsDest d JOIN tblTransHeaders h ON h.Trans_Head_ID = d.Trans_Header_ID "
     "WHERE h.Trans_Date LIKE '2031%'), (SELECT COUNT(*) FROM tblDetailsDep d JOIN tblTransHeaders h "
     "ON h.Trans_Head_ID = d.Trans_Header_ID WHERE h.Trans_Date LIKE '2031%')"),
    ("catalogue", "SELECT Item_Branched_ID FROM tblItemsBranched WHERE Item_Branched_ID > 900 ORDER BY 1"),
    ("masters", "SELECT (SELECT COUNT(*) FROM tblDepartment WHERE Dep_ID > 900), (SELECT COUNT(*) FROM tblSuppClientDonator WHERE Person_ID > 900)"),
]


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
        for s in statements(FIXTURE):
            con.execute(s[0])
        outcome = []
        for s in case:
            try:
                con.execute(s)
                outcome.append("ok")
            except sqlite3.Error as e:
                outcome.append(refusal(str(e)))
        rows = {}
        for label, q in READINGS:
            rows[label] = [[normal(v) for v in r] for r in con.execute(q).fetchall()]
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
                                 input=schema, capture_output=True, text=True)
        if applied.returncode:
            sys.exit("the PostgreSQL schema failed:\n" + applied.stderr)
    results = []
    for name, case in CASES:
        others = ("DO $$ DECLARE t record; BEGIN FOR t IN SELECT tgname, tgrelid::regclass AS tab FROM pg_trigger "
                  "WHERE NOT tgisinternal AND lower(tgname) <> ALL (ARRAY[%s]) LOOP "
                  "EXECUTE format('DROP TRIGGER %%I ON %%s', t.tgname, t.tab); END LOOP; END $$;"
                  % ", ".join("'%s'" % n for n in sorted(own_triggers())))
        script = ["\\set ON_ERROR_ROLLBACK on", "BEGIN;", others, FIXTURE, SEQUENCES_PAST_KEYS]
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
    p.add_argument("--print-schema", action="store_true")
    a = p.parse_args()
    if a.pg_database:
        schema = None
    else:
        schema = open(a.pg_schema, encoding="utf-8").read() if a.pg_schema else interim_schema()
    if a.print_schema:
        print(schema)
        return 0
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

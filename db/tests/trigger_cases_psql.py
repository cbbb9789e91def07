#!/usr/bin/env python3
"""Runs the trigger cases (trigger_cases.sql) through psql on a PostgreSQL database that holds
the program's schema (db_postgres_script's output applied), each case in a transaction rolled
back after it, and says which steps answer otherwise than the case says.

    trigger_cases_psql.py db/tests/trigger_cases.sql -h /tmp/pg -p 55436 -U postgres -d fenvaro

The same cases run on both engines through the data layer in db_trigger_cases_test; this is
the check by hand with the server's own client (statements go to the server as written, not
through the data layer's dialect).
"""
import subprocess
import sys


def read_cases(path):
    cases, step, statement = [], {"expect": "passes", "answer": ""}, []
    for number, raw in enumerate(open(path, encoding="utf-8"), 1):
        line = raw.strip()
        if not statement and line.startswith("--"):
            note = line[2:].strip()
            if note.startswith("case:"):
                cases.append({"title": note[5:].strip(), "steps": []})
            elif note.startswith("refused") and cases:
                step = {"expect": "refused", "answer": note[7:].lstrip(":").strip()}
            elif note.startswith("rows:") and cases:
                step = {"expect": "rows", "answer": note[5:].strip()}
            continue
        if not cases or (not statement and not line):
            continue
        if not statement:
            step["line"] = number
        statement.append(raw.rstrip("\n"))
        if line.endswith(";"):
            step["sql"] = "\n".join(statement).strip()[:-1]
            cases[-1]["steps"].append(step)
            step, statement = {"expect": "passes", "answer": ""}, []
    return cases


def main():
    cases = read_cases(sys.argv[1])
    psql = ["psql", "-X", "-q", "-v", "ON_ERROR_ROLLBACK=on"] + sys.argv[2:]
    script = ["\\pset format unaligned", "\\pset tuples_only on", "\\pset null '-'", "\\pset fieldsep '|'"]
    for c, case in enumerate(cases):
        script.append("BEGIN;")
        for s, step in enumerate(case["steps"]):
            script.append("\\echo @@step %d %d" % (c, s))
            script.append(step["sql"] + ";")
            script.append("\\echo @@done :ERROR :'LAST_ERROR_MESSAGE'")
        script.append("ROLLBACK;")
    run = subprocess.run(psql, input="\n".join(script) + "\n", capture_output=True, text=True)
    out = run.stdout
    failures, answered = 0, 0
    current, rows = None, []
    for line in out.split("\n"):
        if line.startswith("@@step "):
            current, rows = tuple(int(x) for x in line.split()[1:3]), []
        elif line.startswith("@@done ") and current is not None:
            refused = line.split()[1] == "true"
            message = line.split(" ", 2)[2].strip("'") if len(line.split(" ", 2)) > 2 else ""
            case, step = cases[current[0]], cases[current[0]]["steps"][current[1]]
            got = " / ".join(rows)
            wrong = None
            if step["expect"] == "refused" and not refused:
                wrong = "passed"
            elif step["expect"] == "refused" and step["answer"] not in message:
                wrong = "refused with: " + message
            elif step["expect"] != "refused" and refused:
                wrong = "refused with: " + message
            elif step["expect"] == "rows" and got != step["answer"]:
                wrong = "rows: " + got
            if wrong:
                failures += 1
                print("%s:%d: %s\n  %s\n  %s" % (sys.argv[1], step["line"], case["title"], step["sql"], wrong))
            current = None
            answered += 1
        elif current is not None:
            rows.append(line)
    steps = sum(len(c["steps"]) for c in cases)
    if answered < steps:
        print(run.stderr.strip()[-2000:])
    print("%d cases, %d steps, %d answered otherwise, %d not run" % (len(cases), steps, failures, steps - answered))
    return 1 if failures or answered < steps else 0


if __name__ == "__main__":
    sys.exit(main())

// What a server database needs before the program's statements and the shared scripts run on
// it: the domains of the portable types, the Arabic collation and the functions that give the
// translated statements SQL Server's results and failures. A failure carries the message
// SQL Server gives and the server's code of its kind (22P02 a text that is no number, 22003 an
// overflow, 22007/22008 a date), so that the provider reports it as SQL Server's.

#include "tsql.h"

namespace ado::tsql {
namespace {

// Raise the version when the text below changes: a database that has an older one gets it again.
constexpr int kPreludeVersion = 4;

// The order of the statements matters: PostgreSQL checks the body of an SQL function as it is
// created, so a helper comes before its callers (tsql_is_number and tsql_whole before tsql_int,
// tsql_date_text before tsql_datetime, tsql_datetime before tsql_year). The text can run again
// over an older one: functions are replaced, while a domain or collation that exists is left as it
// is, so editing its definition here does not alter it in such a database. Replacing an IMMUTABLE
// function does not rebuild an index over it, which keeps the values the former body gave. A
// function's result type cannot change by CREATE OR REPLACE.
const char* const kPrelude = R"sql(
DO $prelude$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_type WHERE typname = 'datetime' AND typnamespace = 'public'::regnamespace) THEN
    -- Dates are the ISO text, "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss[.zzz]": compared byte by
    -- byte they sort as the dates do.
    CREATE DOMAIN public.datetime AS VARCHAR(23) COLLATE "C";
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_type WHERE typname = 'flag' AND typnamespace = 'public'::regnamespace) THEN
    CREATE DOMAIN public.flag AS SMALLINT;
  END IF;
END
$prelude$;

-- Letter case ignored, Arabic alphabet order. Not deterministic: LIKE is written over a
-- deterministic collation by the translator.
CREATE COLLATION IF NOT EXISTS public.arabic_ci (provider = icu, locale = 'ar-u-ks-level2', deterministic = false);

-- ---- What the shared scripts call ------------------------------------------------------------

CREATE OR REPLACE FUNCTION public.ifnull(a anycompatible, b anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT coalesce(a, b)';

-- The parts of a stored date: %Y %m %d %H %M %S over the ISO text.
CREATE OR REPLACE FUNCTION public.strftime(fmt text, d text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN d IS NULL OR fmt IS NULL THEN NULL ELSE
  replace(replace(replace(replace(replace(replace(replace(fmt COLLATE "C",
    '%Y', substr(d, 1, 4)), '%m', substr(d, 6, 2)), '%d', substr(d, 9, 2)),
    '%H', coalesce(nullif(substr(d, 12, 2), ''), '00')),
    '%M', coalesce(nullif(substr(d, 15, 2), ''), '00')),
    '%S', coalesce(nullif(substr(d, 18, 2), ''), '00')),
    '%%', '%') END
$$;

CREATE OR REPLACE FUNCTION public.round(x double precision, digits integer) RETURNS double precision
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT round(CAST(x AS numeric), digits)::double precision';

-- printf with %s, %d and %[0][width]d, %%: the forms the scripts use.
CREATE OR REPLACE FUNCTION public.tsql_printf(fmt text, args text[]) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  f text COLLATE "C" := fmt;
  out text COLLATE "C" := '';
  i integer := 1;
  k integer := 1;
  spec text[];
  v text COLLATE "C";
BEGIN
  IF f IS NULL THEN RETURN NULL; END IF;
  WHILE i <= length(f) LOOP
    IF substr(f, i, 1) <> '%' THEN
      out := out || substr(f, i, 1);
      i := i + 1;
      CONTINUE;
    END IF;
    spec := regexp_match(substr(f, i), '^%(0?)([0-9]*)([sd%])');
    IF spec IS NULL THEN
      out := out || '%';
      i := i + 1;
      CONTINUE;
    END IF;
    i := i + length(spec[1]) + length(spec[2]) + 2;
    IF spec[3] = '%' THEN
      out := out || '%';
      CONTINUE;
    END IF;
    v := coalesce(args[k], CASE spec[3] WHEN 'd' THEN '0' ELSE '' END);
    k := k + 1;
    IF spec[3] = 'd' THEN
      v := trunc(CAST(v AS numeric))::text;
    END IF;
    IF spec[2] <> '' AND length(v) < CAST(spec[2] AS integer) THEN
      IF spec[1] = '0' AND spec[3] = 'd' THEN
        v := CASE WHEN v LIKE '-%' THEN '-' || lpad(substr(v, 2), CAST(spec[2] AS integer) - 1, '0')
                  ELSE lpad(v, CAST(spec[2] AS integer), '0') END;
      ELSE
        v := lpad(v, CAST(spec[2] AS integer), ' ');
      END IF;
    END IF;
    out := out || v;
  END LOOP;
  RETURN out;
END
$$;

CREATE OR REPLACE FUNCTION public.printf(fmt text, a anycompatible) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT public.tsql_printf(fmt, ARRAY[CAST(a AS text)])';
CREATE OR REPLACE FUNCTION public.printf(fmt text, a anycompatible, b anyelement) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT public.tsql_printf(fmt, ARRAY[CAST(a AS text), CAST(b AS text)])';

-- ---- What the translated statements call -----------------------------------------------------

-- True for the types that hold numbers.
CREATE OR REPLACE FUNCTION public.tsql_is_number(t regtype) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT t IN ('integer'::regtype, 'bigint'::regtype, 'smallint'::regtype, 'numeric'::regtype,
             'double precision'::regtype, 'real'::regtype)
$$;

-- CONVERT(int / bigint, x): a text that is no whole number fails the statement, a number
-- loses its fraction, a value out of range fails.
CREATE OR REPLACE FUNCTION public.tsql_whole(v text, numeric_value numeric, type_name text) RETURNS bigint
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  t text COLLATE "C";
  r numeric;
  low numeric := CASE type_name WHEN 'int' THEN -2147483648 ELSE -9223372036854775808 END;
  high numeric := CASE type_name WHEN 'int' THEN 2147483647 ELSE 9223372036854775807 END;
BEGIN
  IF numeric_value IS NOT NULL THEN
    r := trunc(numeric_value);
    IF r < low OR r > high THEN
      RAISE EXCEPTION 'Arithmetic overflow error converting expression to data type %.', type_name
        USING ERRCODE = '22003';
    END IF;
    RETURN r;
  END IF;
  IF v IS NULL THEN RETURN NULL; END IF;
  t := btrim(v, E' \t\r\n');
  IF t = '' THEN RETURN 0; END IF;
  IF t !~ '^[-+]?[0-9]+$' THEN
    RAISE EXCEPTION 'Conversion failed when converting the varchar value ''%'' to data type %.', v, type_name
      USING ERRCODE = '22P02';
  END IF;
  r := CAST(t AS numeric);
  IF r < low OR r > high THEN
    RAISE EXCEPTION 'The conversion of the varchar value ''%'' overflowed an % column.', v, type_name
      USING ERRCODE = '22003';
  END IF;
  RETURN r;
END
$$;

CREATE OR REPLACE FUNCTION public.tsql_int(v anycompatible) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CAST(public.tsql_whole(CAST(v AS text),
  CASE WHEN public.tsql_is_number(pg_typeof(v)) THEN CAST(CAST(v AS text) AS numeric) END, 'int') AS integer)
$$;

CREATE OR REPLACE FUNCTION public.tsql_bigint(v anycompatible) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT public.tsql_whole(CAST(v AS text),
  CASE WHEN public.tsql_is_number(pg_typeof(v)) THEN CAST(CAST(v AS text) AS numeric) END, 'bigint')
$$;

-- Text, the usual argument (a code column): plain digits convert at once, in the statement
-- itself; anything else is read as above.
CREATE OR REPLACE FUNCTION public.tsql_int(v text) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN octet_length(v) BETWEEN 1 AND 9 AND octet_length(btrim(v COLLATE "C", '0123456789')) = 0
            THEN CAST(v AS integer)
            ELSE CAST(public.tsql_whole(v, NULL, 'int') AS integer) END
$$;
CREATE OR REPLACE FUNCTION public.tsql_bigint(v text) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN octet_length(v) BETWEEN 1 AND 18 AND octet_length(btrim(v COLLATE "C", '0123456789')) = 0
            THEN CAST(v AS bigint)
            ELSE public.tsql_whole(v, NULL, 'bigint') END
$$;

-- True for a text that CONVERT(int, v) refuses (tsql_int fails on it): after blanks around
-- it, not a sign and digits, or a number outside int's range. NULL and a blank text are read
-- (as NULL and 0), so they are not refused. Never fails, whatever the text: a partial index
-- over it holds the few rows whose number has no strict reading, and a statement that must
-- fail as the strict conversion does finds them with one probe instead of converting every row.
CREATE OR REPLACE FUNCTION public.tsql_int_refused(v text) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN v IS NULL OR btrim(v COLLATE "C", E' \t\r\n') = '' THEN false
            WHEN btrim(v COLLATE "C", E' \t\r\n') !~ '^[-+]?[0-9]+$' THEN true
            -- The digits without sign and leading zeros, beside the largest of their sign.
            ELSE length(ltrim(ltrim(btrim(v COLLATE "C", E' \t\r\n'), '+-'), '0')) > 10
                 OR (length(ltrim(ltrim(btrim(v COLLATE "C", E' \t\r\n'), '+-'), '0')) = 10
                     AND ltrim(ltrim(btrim(v COLLATE "C", E' \t\r\n'), '+-'), '0')
                         > CASE WHEN left(btrim(v COLLATE "C", E' \t\r\n'), 1) = '-' THEN '2147483648'
                                ELSE '2147483647' END) END
$$;

-- CAST(x AS INT / INTEGER / BIGINT): the statements are written for the embedded engine,
-- which reads a text as its leading whole number (after blanks and a sign) and as 0 when it
-- has none ("12a" 12, "abc" 0), cuts a number's fraction and holds a number too large at the
-- largest whole number; it never fails. A plain SQL expression, so that an index over
-- tsql_cast_int(column) serves a statement ordering or comparing by the CAST.
CREATE OR REPLACE FUNCTION public.tsql_cast_int(v text) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN v IS NOT NULL
            THEN CAST(least(greatest(coalesce(CAST(substring(v COLLATE "C" FROM '^[[:space:]]*[-+]?[0-9]+') AS numeric), 0),
                                     -9223372036854775808), 9223372036854775807) AS bigint) END
$$;
CREATE OR REPLACE FUNCTION public.tsql_cast_int(v anycompatible) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN v IS NULL THEN NULL
            WHEN public.tsql_is_number(pg_typeof(v))
            THEN CAST(least(greatest(trunc(CAST(CAST(v AS text) AS numeric)), -9223372036854775808),
                            9223372036854775807) AS bigint)
            ELSE public.tsql_cast_int(CAST(v AS text)) END
$$;

-- CONVERT(decimal / money / float, x).
CREATE OR REPLACE FUNCTION public.tsql_numeric(v anycompatible) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  t text COLLATE "C" := btrim(CAST(v AS text), E' \t\r\n');
BEGIN
  IF v IS NULL THEN RETURN NULL; END IF;
  IF public.tsql_is_number(pg_typeof(v)) THEN RETURN CAST(t AS numeric); END IF;
  IF t !~ '^[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$' THEN
    RAISE EXCEPTION 'Error converting data type varchar to numeric.' USING ERRCODE = '22P02';
  END IF;
  RETURN CAST(t AS numeric);
END
$$;

CREATE OR REPLACE FUNCTION public.tsql_bit(v anycompatible) RETURNS smallint
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  t text COLLATE "C" := btrim(CAST(v AS text), E' \t\r\n');
BEGIN
  IF v IS NULL THEN RETURN NULL; END IF;
  IF lower(t) = 'true' THEN RETURN 1; END IF;
  IF lower(t) = 'false' THEN RETURN 0; END IF;
  IF t !~ '^[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$' THEN
    RAISE EXCEPTION 'Conversion failed when converting the varchar value ''%'' to data type bit.', t
      USING ERRCODE = '22P02';
  END IF;
  RETURN CASE WHEN CAST(t AS numeric) <> 0 THEN 1 ELSE 0 END;
END
$$;

-- A date text as SQL Server reads it, in the stored ISO form. `style` names the layout
-- (103, 3, 104, 4, 105, 5: day first); without one, yyyy-mm-dd, yyyy/mm/dd, yyyymmdd and
-- m/d/yyyy (month first) are read. A time of day may follow; a time alone is on 1900-01-01.
-- Empty text is 1900-01-01. A number counts days since 1900-01-01.
CREATE OR REPLACE FUNCTION public.tsql_date_text(v text, style integer, days numeric) RETURNS varchar
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  time_re constant text := '([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2})(?:[.:]([0-9]+))?)?\s*([aApP][mM])?';
  t text COLLATE "C";
  m text[];
  tm text[];
  y integer; mo integer; d integer;
  h integer := 0; mi integer := 0; s integer := 0; ms integer := 0;
  bad_range boolean := false;
  ts timestamp;
BEGIN
  IF days IS NOT NULL THEN
    IF NOT (days >= -53690 AND days < 2958464) THEN
      RAISE EXCEPTION 'Arithmetic overflow error converting expression to data type datetime.'
        USING ERRCODE = '22003';
    END IF;
    ts := timestamp '1900-01-01' + make_interval(days => CAST(floor(days) AS integer))
          + make_interval(secs => round((days - floor(days)) * 86400000) / 1000.0);
    y := extract(year FROM ts); mo := extract(month FROM ts); d := extract(day FROM ts);
    h := extract(hour FROM ts); mi := extract(minute FROM ts);
    s := floor(extract(second FROM ts)); ms := round((extract(second FROM ts) - s) * 1000);
  ELSE
    IF v IS NULL THEN RETURN NULL; END IF;
    t := btrim(v, E' \t');
    IF t = '' THEN RETURN '1900-01-01'; END IF;
    IF t ~ ('^' || time_re || '$') THEN
      y := 1900; mo := 1; d := 1;
      tm := regexp_match(t, '^' || time_re || '$');
    ELSE
      m := regexp_match(t, '^([0-9]{8})(?:(?:\s*[tT]|\s+)' || time_re || ')?\s*[zZ]?$');
      IF m IS NOT NULL THEN
        y := CAST(substr(m[1], 1, 4) AS integer);
        mo := CAST(substr(m[1], 5, 2) AS integer);
        d := CAST(substr(m[1], 7, 2) AS integer);
        tm := m[2:6];
      ELSE
        m := regexp_match(t, '^([0-9]+)([-/.])([0-9]{1,2})\2([0-9]{1,4})(?:(?:\s*[tT]|\s*)' || time_re || ')?\s*[zZ]?$');
        IF m IS NULL THEN
          RAISE EXCEPTION 'Conversion failed when converting date and/or time from character string.'
            USING ERRCODE = '22007';
        END IF;
        IF length(m[1]) = 4 THEN
          IF length(m[4]) > 2 THEN
            RAISE EXCEPTION 'Conversion failed when converting date and/or time from character string.'
              USING ERRCODE = '22007';
          END IF;
          y := CAST(m[1] AS integer); mo := CAST(m[3] AS integer); d := CAST(m[4] AS integer);
        ELSE
          IF length(m[1]) > 2 OR length(m[4]) NOT IN (2, 4) THEN
            RAISE EXCEPTION 'Conversion failed when converting date and/or time from character string.'
              USING ERRCODE = '22007';
          END IF;
          y := CAST(m[4] AS integer);
          IF length(m[4]) = 2 THEN
            y := CASE WHEN y < 50 THEN 2000 + y ELSE 1900 + y END;
          END IF;
          IF coalesce(style, 0) IN (3, 103, 4, 104, 5, 105) THEN
            d := CAST(m[1] AS integer); mo := CAST(m[3] AS integer);
          ELSE
            mo := CAST(m[1] AS integer); d := CAST(m[3] AS integer);
          END IF;
        END IF;
        tm := m[5:9];
      END IF;
    END IF;
    IF tm IS NOT NULL AND tm[1] IS NOT NULL THEN
      h := CAST(tm[1] AS integer); mi := CAST(tm[2] AS integer);
      s := coalesce(CAST(tm[3] AS integer), 0);
      ms := coalesce(CAST(rpad(substr(tm[4], 1, 3), 3, '0') AS integer), 0);
      IF tm[5] IS NOT NULL THEN
        IF h < 1 OR h > 12 THEN bad_range := true; END IF;
        h := h % 12 + CASE WHEN lower(tm[5]) = 'pm' THEN 12 ELSE 0 END;
      END IF;
      IF h > 23 OR mi > 59 OR s > 59 THEN bad_range := true; END IF;
    END IF;
    IF bad_range OR y < 1753 OR y > 9999 OR mo < 1 OR mo > 12 OR d < 1
       OR d > extract(day FROM make_date(y, mo, 1) + interval '1 month' - interval '1 day') THEN
      RAISE EXCEPTION 'The conversion of a varchar data type to a datetime data type resulted in an out-of-range value.'
        USING ERRCODE = '22008';
    END IF;
  END IF;
  IF h = 0 AND mi = 0 AND s = 0 AND ms = 0 THEN
    RETURN to_char(make_date(y, mo, d), 'YYYY-MM-DD');
  ELSIF ms = 0 THEN
    RETURN to_char(make_timestamp(y, mo, d, h, mi, s), 'YYYY-MM-DD HH24:MI:SS');
  END IF;
  RETURN to_char(make_timestamp(y, mo, d, h, mi, s + ms / 1000.0), 'YYYY-MM-DD HH24:MI:SS.MS');
END
$$;

CREATE OR REPLACE FUNCTION public.tsql_datetime(v anycompatible, style integer DEFAULT 0) RETURNS varchar
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT public.tsql_date_text(CAST(v AS text), style,
  CASE WHEN public.tsql_is_number(pg_typeof(v)) THEN CAST(CAST(v AS text) AS numeric) END)
$$;

-- Text already in the stored form (a date column) is answered as it is, in the statement
-- itself; any other text is read as above.
CREATE OR REPLACE FUNCTION public.tsql_datetime(v text, style integer DEFAULT 0) RETURNS varchar
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN v COLLATE "C" ~ '^(1[89]|[2-9][0-9])[0-9]{2}-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])( ([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9])?$'
             AND substr(v, 12) COLLATE "C" <> '00:00:00'
            THEN CAST(v AS varchar)
            ELSE public.tsql_date_text(v, style, NULL) END
$$;

CREATE OR REPLACE FUNCTION public.tsql_getdate() RETURNS varchar
LANGUAGE sql STABLE PARALLEL SAFE AS $$
SELECT CASE WHEN localtimestamp(0) = date_trunc('day', localtimestamp(0))
            THEN to_char(localtimestamp(0), 'YYYY-MM-DD')
            ELSE to_char(localtimestamp(0), 'YYYY-MM-DD HH24:MI:SS') END
$$;

CREATE OR REPLACE FUNCTION public.tsql_year(v anycompatible) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT CAST(substr(public.tsql_datetime(v), 1, 4) AS integer)';
CREATE OR REPLACE FUNCTION public.tsql_month(v anycompatible) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT CAST(substr(public.tsql_datetime(v), 6, 2) AS integer)';
CREATE OR REPLACE FUNCTION public.tsql_day(v anycompatible) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT CAST(substr(public.tsql_datetime(v), 9, 2) AS integer)';
CREATE OR REPLACE FUNCTION public.tsql_year(v text) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT CAST(substr(public.tsql_datetime(v), 1, 4) AS integer)';
CREATE OR REPLACE FUNCTION public.tsql_month(v text) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT CAST(substr(public.tsql_datetime(v), 6, 2) AS integer)';
CREATE OR REPLACE FUNCTION public.tsql_day(v text) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT CAST(substr(public.tsql_datetime(v), 9, 2) AS integer)';

-- CONVERT(varchar(n), x[, style]): a date (held as ISO text) in the style's layout, any other
-- value as its text; cut to n characters.
CREATE OR REPLACE FUNCTION public.tsql_varchar(n integer, v anycompatible, style integer DEFAULT NULL) RETURNS varchar
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  t text COLLATE "C" := CAST(v AS text);
  iso text;
  ts timestamp;
BEGIN
  IF v IS NULL THEN RETURN NULL; END IF;
  IF style IS NOT NULL AND NOT public.tsql_is_number(pg_typeof(v)) AND t ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}' THEN
    BEGIN
      iso := public.tsql_date_text(t, 0, NULL);
    EXCEPTION WHEN data_exception THEN
      iso := NULL;
    END;
    IF iso IS NOT NULL THEN
      ts := CAST(iso AS timestamp);
      t := CASE style
        WHEN 1 THEN to_char(ts, 'MM/DD/YY')     WHEN 101 THEN to_char(ts, 'MM/DD/YYYY')
        WHEN 2 THEN to_char(ts, 'YY.MM.DD')     WHEN 102 THEN to_char(ts, 'YYYY.MM.DD')
        WHEN 3 THEN to_char(ts, 'DD/MM/YY')     WHEN 103 THEN to_char(ts, 'DD/MM/YYYY')
        WHEN 4 THEN to_char(ts, 'DD.MM.YY')     WHEN 104 THEN to_char(ts, 'DD.MM.YYYY')
        WHEN 5 THEN to_char(ts, 'DD-MM-YY')     WHEN 105 THEN to_char(ts, 'DD-MM-YYYY')
        WHEN 10 THEN to_char(ts, 'MM-DD-YY')    WHEN 110 THEN to_char(ts, 'MM-DD-YYYY')
        WHEN 11 THEN to_char(ts, 'YY/MM/DD')    WHEN 111 THEN to_char(ts, 'YYYY/MM/DD')
        WHEN 12 THEN to_char(ts, 'YYMMDD')      WHEN 112 THEN to_char(ts, 'YYYYMMDD')
        WHEN 8 THEN to_char(ts, 'HH24:MI:SS')   WHEN 108 THEN to_char(ts, 'HH24:MI:SS')
        WHEN 20 THEN to_char(ts, 'YYYY-MM-DD HH24:MI:SS') WHEN 120 THEN to_char(ts, 'YYYY-MM-DD HH24:MI:SS')
        WHEN 21 THEN to_char(ts, 'YYYY-MM-DD HH24:MI:SS.MS') WHEN 121 THEN to_char(ts, 'YYYY-MM-DD HH24:MI:SS.MS')
        WHEN 23 THEN to_char(ts, 'YYYY-MM-DD')
        WHEN 126 THEN to_char(ts, 'YYYY-MM-DD"T"HH24:MI:SS.MS')
        END;
      IF t IS NULL THEN
        RAISE EXCEPTION '% is not a valid style number when converting from datetime to a character string.', style
          USING ERRCODE = '22007';
      END IF;
    END IF;
  END IF;
  RETURN left(t, n);
END
$$;

-- len(x): characters without the trailing blanks.
CREATE OR REPLACE FUNCTION public.tsql_len(v anycompatible) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$SELECT length(rtrim(CAST(v AS text), ' '))$$;

-- left(x, n) / right(x, n): a negative length fails the statement.
CREATE OR REPLACE FUNCTION public.tsql_side(v text, n bigint, from_left boolean) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
  IF n < 0 THEN
    RAISE EXCEPTION 'Invalid length parameter passed to the % function.', CASE WHEN from_left THEN 'left' ELSE 'right' END
      USING ERRCODE = '22023';
  END IF;
  IF from_left THEN
    RETURN left(v, CAST(least(n, 2147483647) AS integer));
  END IF;
  RETURN right(v, CAST(least(n, 2147483647) AS integer));
END
$$;
CREATE OR REPLACE FUNCTION public.tsql_left(v anycompatible, n bigint) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT public.tsql_side(CAST(v AS text), n, true)';
CREATE OR REPLACE FUNCTION public.tsql_right(v anycompatible, n bigint) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT public.tsql_side(CAST(v AS text), n, false)';

-- replace(x, what, by): every match of `what`, letter case ignored, as SQL Server's collation
-- finds it.
CREATE OR REPLACE FUNCTION public.tsql_replace(v anycompatible, what text, replacement text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN v IS NULL OR what IS NULL OR replacement IS NULL THEN NULL
            WHEN what = '' THEN CAST(v AS text)
            ELSE regexp_replace(CAST(v AS text) COLLATE "und-x-icu",
                                regexp_replace(what COLLATE "und-x-icu", '([\\.^$|()*+?{}\[\]])', '\\\1', 'g'),
                                replace(replacement COLLATE "und-x-icu", '\', '\\'), 'gi') END
$$;

-- charindex(what, where[, from]): the place of the first match, letter case ignored; 0 when none.
CREATE OR REPLACE FUNCTION public.tsql_charindex(what text, within text, start bigint DEFAULT 1) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN what IS NULL OR within IS NULL THEN NULL
            WHEN what = '' THEN 0
            ELSE coalesce(nullif(strpos(lower(substr(within, CAST(greatest(start, 1) AS integer)) COLLATE "und-x-icu"),
                                        lower(what COLLATE "und-x-icu")), 0)
                          + CAST(greatest(start, 1) AS integer) - 1, 0) END
$$;
)sql";

} // namespace

// Gives the whole text to run on a database, with the function that records its version as the
// last statement. That place matters: when the run stops at an earlier statement, the new number
// has not been recorded, so postgresPreludeVersionQuery() still answers the former one (0 on a
// database that had none) and the text is seen to be due again. A statement added to the prelude
// belongs in kPrelude, before this last one, for the same reason.
QString postgresPrelude()
{
    // The call to arg() binds tighter than '+', so it fills %1 in the last literal alone and does
    // not scan kPrelude, whose format strings and messages are full of percent signs that must
    // reach the server unchanged. With kPreludeVersion at 4 the body of the function becomes
    // 'SELECT 4'. kPrelude ends with a semicolon and a line break, so the appended CREATE starts a
    // statement of its own; a last statement left without its semicolon would run into it.
    return QString::fromUtf8(kPrelude) +
           QStringLiteral("CREATE OR REPLACE FUNCTION public.tsql_prelude_version() RETURNS integer "
                          "LANGUAGE sql IMMUTABLE AS 'SELECT %1';\n")
               .arg(kPreludeVersion);
}

// The number to hold against the answer of postgresPreludeVersionQuery(): a database that answers
// less has an older text, or none, and needs postgresPrelude() run on it. With the constant at 4,
// an answer of 3 or 0 means that the text is due and an answer of 4 that it is in place. It comes
// from the program alone and asks no database.
int postgresPreludeVersion()
{
    // The same constant goes into the SQL that postgresPrelude() builds, so the number the program
    // expects and the one it records cannot drift apart. It has to stay above 0, which is what the
    // query answers for a database without the prelude; at 0 a new database would look up to date.
    // It should only grow, since a lower number would make a database with the former text look
    // newer than the program.
    return kPreludeVersion;
}

// Gives the query that tells which prelude a database holds, as one row with one integer. It reads
// the source of tsql_prelude_version() in the catalog and does not call the function: on a
// database that has never had the prelude, a call would fail as an unknown function, and inside a
// transaction that failure would abort the transaction too. Read this way, a new database gives
// the plain answer 0.
QString postgresPreludeVersionQuery()
{
    // For a function whose body is 'SELECT 4', prosrc holds that text, the pattern takes its first
    // run of digits, '4', and the cast makes it 4. The version must therefore stay the first
    // number in the body that postgresPrelude() writes, and the body must stay a quoted string,
    // because PostgreSQL leaves prosrc empty for a body written as RETURN or BEGIN ATOMIC. max()
    // yields a row even when no function matches, with NULL that coalesce turns into 0. The schema
    // condition keeps a function of the same name in another schema from being counted.
    return QStringLiteral("SELECT coalesce(max(CAST(substring(p.prosrc FROM '[0-9]+') AS integer)), 0) "
                          "FROM pg_proc p WHERE p.proname = 'tsql_prelude_version' "
                          "AND p.pronamespace = 'public'::regnamespace");
}

} // namespace ado::tsql

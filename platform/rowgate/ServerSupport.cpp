/*
 * Builds the SQL support layer that rewritten statements rely on in a PostgreSQL database:
 * functions, aggregates, operators and a small catalog, part of it fixed text and part generated
 * for pairs of types. PrepareServerDatabase runs these scripts in the order their parts depend on
 * one another, in one transaction under an advisory lock, and records a version number so that
 * later calls can return early. CreateServerSessionTables is separate work for a single session:
 * it gives the session temporary tables shaped like the listed public ones. Both reach the server
 * through the ServerRun they are given, which must stay on one connection and accept several
 * statements in one text.
 */
#include "platform/rowgate/ServerSupport.h"

#include "platform/rowgate/SqlDriver.h"

#include <string>

namespace rowgate {

namespace {

// Raised when the objects below change, so that databases made before renew them.
constexpr int kSupportVersion = 16;

// Every writer of a database takes this transaction lock first (the
// driver's "BEGIN IMMEDIATE"); preparing a database takes it too, in a
// transaction that sees, once the lock is granted, what the preparer before
// it committed, whatever isolation the login defaults to.
constexpr const char* kPrepareBegin = "BEGIN ISOLATION LEVEL READ COMMITTED";
// Held until COMMIT or ROLLBACK, so there is no unlock statement. The key must be the one the
// driver's writers lock, or preparing and writing would no longer exclude each other.
constexpr const char* kPrepareLock = "SELECT pg_advisory_xact_lock(7460001)";

// Case and width ignored, accents kept; digits, Latin letters, then Chinese.
constexpr const char* kCollation = "CREATE COLLATION IF NOT EXISTS chinese_prc_ci_as "
                                   "(provider = icu, locale = 'zh-u-kr-latn-hani-ks-level2', deterministic = false)";

// The character tables of rg_fold: full-width forms and the ideographic
// space as their narrow forms.
std::string WidthFold()
{
    // Two parallel lists for translate, which replaces the character at position i of the first by
    // the one at position i of the second. Whatever is added to one must be added to the other at
    // the same place, or every later pair shifts.
    std::string wide, narrow;
    for (char32_t c = 0xFF01; c <= 0xFF5E; ++c) {
        // The code point written as UTF-8 by hand. The whole range lies between U+0800 and U+FFFF,
        // so each character takes exactly three bytes: U+FF01 gives EF BC 81.
        wide += char(0xE0 | (c >> 12));
        wide += char(0x80 | ((c >> 6) & 0x3F));
        wide += char(0x80 | (c & 0x3F));
        // The full-width forms lie in ASCII order at a fixed distance: 0xFF01 - 0xFEE0 = 0x21,
        // '!', and the last, 0xFF5E, gives 0x7E, '~'.
        const char n = char(c - 0xFEE0);
        // The list ends up inside a quoted SQL literal, where an apostrophe has to be doubled. The
        // server reads the pair as one character, so the two lists keep the same length.
        narrow += n == '\'' ? std::string("''") : std::string(1, n);
    }
    // Gives two literals with a comma between them, the second and third arguments of translate in
    // rg_fold. The bytes E3 80 80 are the ideographic space U+3000, paired with the blank that
    // ends the narrow list.
    return "'" + wide + "\xE3\x80\x80', '" + narrow + " '";
}

// Text functions. Inside them texts carry the collation "C": the server
// refuses pattern and substring functions under the nondeterministic one.
std::string TextFunctions()
{
    // The server checks the body of an SQL-language function when it is created, so a function
    // stands after those it calls: rg_fail and rg_fold first, rg_slice before rg_left. rg_like
    // folds both sides and matches by regular expression: 'a[b-d]%' becomes '^a[b-d].*$', and a
    // '[' without a later ']' is an ordinary character. rg_slice clips a range instead of failing:
    // from 0 for 3 in 'abcde' covers positions 0 to 2, of which 1 and 2 exist, and gives 'ab'.
    // rg_replace goes on behind each match, so inserted text is not searched again.
    return R"SQL(
-- Volatile, so that the planner never runs it ahead of the branch that calls it.
CREATE OR REPLACE FUNCTION rg_fail(message text) RETURNS text LANGUAGE plpgsql VOLATILE AS $$
BEGIN RAISE EXCEPTION USING MESSAGE = message; END $$;

CREATE OR REPLACE FUNCTION rg_fold(v text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT lower(translate(v COLLATE "C", )SQL" +
           WidthFold() + R"SQL() COLLATE "und-x-icu") COLLATE "C" $$;

CREATE OR REPLACE FUNCTION rg_regex_char(c text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
SELECT CASE WHEN strpos('.^$*+?()[]{}|\-', c COLLATE "C") > 0 THEN '\' || c ELSE c END $$;

-- A LIKE pattern (folded) as an anchored regular expression.
CREATE OR REPLACE FUNCTION rg_like_regex(p text, e text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    r text COLLATE "C" := '^';
    i int := 1;
    n int := length(p);
    c text COLLATE "C";
    k int;
    last int;
    class text COLLATE "C";
BEGIN
    WHILE i <= n LOOP
        c := substr(p COLLATE "C", i, 1);
        IF e IS NOT NULL AND c = e COLLATE "C" AND i < n THEN
            r := r || rg_regex_char(substr(p COLLATE "C", i + 1, 1));
            i := i + 2;
            CONTINUE;
        END IF;
        IF c = '%' THEN
            r := r || '.*';
        ELSIF c = '_' THEN
            r := r || '.';
        ELSIF c = '[' AND strpos(substr(p COLLATE "C", i + 2), ']') > 0 THEN
            last := i + 1 + strpos(substr(p COLLATE "C", i + 2), ']');
            class := '[';
            k := i + 1;
            IF substr(p COLLATE "C", k, 1) = '^' AND k < last THEN
                class := class || '^';
                k := k + 1;
            END IF;
            WHILE k < last LOOP
                IF k + 2 < last AND substr(p COLLATE "C", k + 1, 1) = '-' THEN
                    class := class || rg_regex_char(substr(p COLLATE "C", k, 1)) || '-' ||
                             rg_regex_char(substr(p COLLATE "C", k + 2, 1));
                    k := k + 3;
                ELSE
                    class := class || rg_regex_char(substr(p COLLATE "C", k, 1));
                    k := k + 1;
                END IF;
            END LOOP;
            r := r || class || ']';
            i := last;
        ELSE
            r := r || rg_regex_char(c);
        END IF;
        i := i + 1;
    END LOOP;
    RETURN r || '$';
END $$;

CREATE OR REPLACE FUNCTION rg_like(v text, p text) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$
SELECT rg_fold(v) COLLATE "C" ~ rg_like_regex(rg_fold(p) COLLATE "C", NULL) $$;

CREATE OR REPLACE FUNCTION rg_like(v text, p text, e text) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$
SELECT CASE WHEN length(e) <> 1
    THEN rg_fail('The invalid escape character was specified in a LIKE predicate.')::boolean
    ELSE rg_fold(v) COLLATE "C" ~ rg_like_regex(rg_fold(p) COLLATE "C", rg_fold(e) COLLATE "C") END $$;

-- rtrim reads a text character by character before it trims: a text that
-- does not end in a blank is measured as it stands.
CREATE OR REPLACE FUNCTION rg_len(v anyelement) RETURNS bigint LANGUAGE sql IMMUTABLE AS $$
SELECT CASE WHEN v::text COLLATE "C" LIKE '% ' THEN length(rtrim(v::text COLLATE "C", ' '))
    ELSE length(v::text) END::bigint $$;

CREATE OR REPLACE FUNCTION rg_length_check(n bigint, function text) RETURNS bigint LANGUAGE sql IMMUTABLE AS $$
SELECT CASE WHEN n < 0
    THEN rg_fail('Invalid length parameter passed to the ' || function || ' function.')::bigint ELSE n END $$;

-- Characters [first, first + count) of v, counted from 1 and clipped to the text.
CREATE OR REPLACE FUNCTION rg_slice(v text, first bigint, count bigint) RETURNS text LANGUAGE sql IMMUTABLE AS $$
SELECT CASE WHEN least(first::numeric + count, length(v) + 1) <= greatest(first, 1) THEN ''
    ELSE substr(v COLLATE "C", greatest(first, 1)::int,
                (least(first::numeric + count, length(v) + 1) - greatest(first, 1))::int) END $$;

CREATE OR REPLACE FUNCTION rg_substring(v anyelement, first bigint, count bigint) RETURNS text LANGUAGE sql
IMMUTABLE AS $$ SELECT rg_slice(v::text, first, rg_length_check(count, 'substring')) $$;

CREATE OR REPLACE FUNCTION rg_substr(v anyelement, first bigint, count bigint DEFAULT NULL) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT substr(v::text COLLATE "C", first::int, coalesce(count, 2147483647)::int) $$;

CREATE OR REPLACE FUNCTION rg_left(v anyelement, count bigint) RETURNS text LANGUAGE sql IMMUTABLE AS $$
SELECT rg_slice(v::text, 1, rg_length_check(count, 'left')) $$;

CREATE OR REPLACE FUNCTION rg_right(v anyelement, count bigint) RETURNS text LANGUAGE sql IMMUTABLE AS $$
SELECT rg_slice(v::text, greatest(length(v::text) - rg_length_check(count, 'right') + 1, 1), count) $$;

CREATE OR REPLACE FUNCTION rg_charindex(needle anycompatible, haystack anycompatible, start bigint DEFAULT 1)
RETURNS bigint LANGUAGE sql IMMUTABLE AS $$
SELECT CASE WHEN needle IS NULL OR haystack IS NULL THEN NULL
    WHEN length(needle::text) = 0 OR greatest(start, 1) > length(haystack::text) THEN 0
    ELSE (SELECT CASE WHEN p = 0 THEN 0 ELSE p + greatest(start, 1) - 1 END
          FROM (SELECT strpos(rg_fold(substr(haystack::text COLLATE "C", greatest(start, 1)::int)) COLLATE "C",
                              rg_fold(needle::text) COLLATE "C") AS p) found) END $$;

CREATE OR REPLACE FUNCTION rg_instr(haystack anycompatible, needle anycompatible) RETURNS bigint LANGUAGE sql
IMMUTABLE AS $$ SELECT strpos(haystack::text COLLATE "C", needle::text COLLATE "C")::bigint $$;

CREATE OR REPLACE FUNCTION rg_replace(v anyelement, pattern text, replacement text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    t text COLLATE "C" := v::text;
    folded text COLLATE "C";
    p text COLLATE "C" := rg_fold(pattern);
    result text COLLATE "C" := '';
    at int;
BEGIN
    IF v IS NULL OR pattern IS NULL OR replacement IS NULL THEN RETURN NULL; END IF;
    IF length(p) = 0 THEN RETURN t; END IF;
    LOOP
        folded := rg_fold(t);
        at := strpos(folded, p);
        EXIT WHEN at = 0;
        result := result || substr(t, 1, at - 1) || replacement;
        t := substr(t, at + length(p));
    END LOOP;
    RETURN result || t;
END $$;

CREATE OR REPLACE FUNCTION rg_upper(v anyelement) RETURNS text LANGUAGE sql IMMUTABLE AS $$
SELECT upper(v::text COLLATE "und-x-icu") $$;

CREATE OR REPLACE FUNCTION rg_lower(v anyelement) RETURNS text LANGUAGE sql IMMUTABLE AS $$
SELECT lower(v::text COLLATE "und-x-icu") $$;

CREATE OR REPLACE FUNCTION rg_hex(v bytea) RETURNS text LANGUAGE sql IMMUTABLE AS $$
SELECT upper(encode(v, 'hex')) $$;

CREATE OR REPLACE FUNCTION rg_randomblob(n bigint) RETURNS bytea LANGUAGE sql VOLATILE AS $$
SELECT substring(uuid_send(gen_random_uuid()) || uuid_send(gen_random_uuid()) FROM 1 FOR n::int) $$;

CREATE OR REPLACE FUNCTION rg_newid() RETURNS text LANGUAGE sql VOLATILE AS $$
SELECT upper(gen_random_uuid()::text) $$;

CREATE OR REPLACE FUNCTION rg_getdate() RETURNS text LANGUAGE sql VOLATILE AS $$
SELECT to_char(localtimestamp, 'YYYY-MM-DD HH24:MI:SS') $$;
)SQL";
}

// Numbers in texts, conversions and rounding, as the dialect reads them.
constexpr const char* kNumberFunctions = R"SQL(
-- Digits with an optional sign, blanks around; '' is 0. NULL when not a whole number.
CREATE OR REPLACE FUNCTION rg_whole(v text) RETURNS bigint LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE t text COLLATE "C" := btrim(v, E' \t');
BEGIN
    IF t = '' THEN RETURN 0; END IF;
    IF t !~ '^[+-]?[0-9]+$' THEN RETURN NULL; END IF;
    -- Checked rather than caught: a handler would make each call a subtransaction.
    IF length(ltrim(t, '+-0')) > 18 AND NOT t::numeric BETWEEN -9223372036854775808 AND 9223372036854775807 THEN
        RETURN NULL;
    END IF;
    RETURN t::bigint;
END $$;

-- A decimal number (with an exponent when allowed); NULL when it is none.
CREATE OR REPLACE FUNCTION rg_decimal(v text, empty_is_zero boolean, exponent boolean) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE t text COLLATE "C" := btrim(v, E' \t');
BEGIN
    IF t = '' THEN RETURN CASE WHEN empty_is_zero THEN 0 END; END IF;
    IF t !~ ('^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)' || CASE WHEN exponent THEN '([eE][+-]?[0-9]+)?$' ELSE '$' END) THEN
        RETURN NULL;
    END IF;
    RETURN t::float8::numeric;
END $$;

CREATE OR REPLACE FUNCTION rg_int_of(v text) RETURNS bigint LANGUAGE sql IMMUTABLE AS $$
SELECT coalesce(rg_whole(v), rg_fail('Conversion failed when converting the nvarchar value ''...'' to data type int.')::bigint) $$;

CREATE OR REPLACE FUNCTION rg_float_of(v text) RETURNS float8 LANGUAGE sql IMMUTABLE AS $$
SELECT coalesce(rg_decimal(v, true, true)::float8, rg_fail('Error converting data type nvarchar to float.')::float8) $$;

CREATE OR REPLACE FUNCTION rg_isnumeric(v anyelement) RETURNS int LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE t text COLLATE "C";
BEGIN
    IF v IS NULL THEN RETURN 0; END IF;
    IF pg_typeof(v) IN ('smallint'::regtype, 'integer'::regtype, 'bigint'::regtype, 'numeric'::regtype,
                        'real'::regtype, 'double precision'::regtype) THEN RETURN 1; END IF;
    t := btrim(v::text, E' \t');
    IF t = '' THEN RETURN 0; END IF;
    IF left(t, 1) IN ('$', '+', '-') THEN t := substr(t, 2); END IF;
    t := replace(t, ',', '');
    IF t = '' THEN RETURN 1; END IF;
    RETURN (rg_decimal(t, false, true) IS NOT NULL)::int;
END $$;

CREATE OR REPLACE FUNCTION rg_str(v anyelement, size int DEFAULT 10, decimals int DEFAULT 0) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    n numeric := rg_decimal(v::text, false, true);
    t text;
BEGIN
    IF v IS NULL THEN RETURN NULL; END IF;
    IF n IS NULL THEN PERFORM rg_fail('Error converting data type nvarchar to float.'); END IF;
    IF size <= 0 OR size > 8000 THEN RETURN NULL; END IF;
    t := round(n, least(greatest(decimals, 0), 16))::text;
    IF length(t) > size THEN RETURN repeat('*', size); END IF;
    RETURN lpad(t, size);
END $$;

CREATE OR REPLACE FUNCTION rg_round(v bigint, digits int, truncate int DEFAULT 0) RETURNS bigint
LANGUAGE sql IMMUTABLE AS $$
SELECT CASE WHEN digits >= 0 THEN v WHEN truncate <> 0 THEN trunc(v::numeric, digits)::bigint
    ELSE round(v::numeric, digits)::bigint END $$;

CREATE OR REPLACE FUNCTION rg_round(v int, digits int, truncate int DEFAULT 0) RETURNS bigint
LANGUAGE sql IMMUTABLE AS $$ SELECT rg_round(v::bigint, digits, truncate) $$;

CREATE OR REPLACE FUNCTION rg_round(v float8, digits int, truncate int DEFAULT 0) RETURNS float8
LANGUAGE sql IMMUTABLE AS $$
SELECT CASE WHEN truncate <> 0 THEN trunc(v::numeric, digits) ELSE round(v::numeric, digits) END::float8 $$;

CREATE OR REPLACE FUNCTION rg_round(v numeric, digits int, truncate int DEFAULT 0) RETURNS float8
LANGUAGE sql IMMUTABLE AS $$ SELECT rg_round(v::float8, digits, truncate) $$;

CREATE OR REPLACE FUNCTION rg_round(v text, digits int, truncate int DEFAULT 0) RETURNS float8
LANGUAGE sql IMMUTABLE AS $$
SELECT rg_round(coalesce(rg_decimal(v, false, true)::float8,
                         rg_fail('Error converting data type nvarchar to float.')::float8), digits, truncate) $$;

-- "yyyy-mm-dd", "yyyy/mm/dd", "yyyy.mm.dd" or "yyyymmdd", then an optional
-- time "hh:mi[:ss[.fff]]"; NULL when the text is none of them.
CREATE OR REPLACE FUNCTION rg_datetime(v text) RETURNS timestamp(3) LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    m text[];
    t text COLLATE "C" := btrim(v, E' \t');
BEGIN
    m := regexp_match(t, '^([0-9]{4})(?:([-/.])([0-9]{1,2})\2([0-9]{1,2})|([0-9]{2})([0-9]{2}))'
                         '(?:[ T]+([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2}))?(?:\.([0-9]+))?)?$');
    IF m IS NULL THEN RETURN NULL; END IF;
    RETURN make_timestamp(m[1]::int, coalesce(m[3], m[5])::int, coalesce(m[4], m[6])::int,
                          coalesce(m[7], '0')::int, coalesce(m[8], '0')::int,
                          coalesce(m[9], '0')::int + coalesce(('0.' || left(m[10], 3))::numeric, 0)::float8);
EXCEPTION WHEN others THEN RETURN NULL;
END $$;

CREATE OR REPLACE FUNCTION rg_datetime_text(t timestamp(3), style int) RETURNS text LANGUAGE sql IMMUTABLE AS $$
SELECT to_char(t, CASE style WHEN 23 THEN 'YYYY-MM-DD' WHEN 112 THEN 'YYYYMMDD' WHEN 111 THEN 'YYYY/MM/DD'
    WHEN 102 THEN 'YYYY.MM.DD' WHEN 8 THEN 'HH24:MI:SS' WHEN 108 THEN 'HH24:MI:SS'
    WHEN 21 THEN 'YYYY-MM-DD HH24:MI:SS.MS' WHEN 121 THEN 'YYYY-MM-DD HH24:MI:SS.MS'
    ELSE 'YYYY-MM-DD HH24:MI:SS' END) $$;

-- rg_convert(type, value[, style]): the dialect's CONVERT and CAST, as a text.
CREATE OR REPLACE FUNCTION rg_convert(type text, v anyelement, style int DEFAULT 0) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    written text COLLATE "C" := lower(btrim(type));
    base text COLLATE "C" := btrim(split_part(written, '(', 1));
    sizes text[] := CASE WHEN strpos(written, '(') = 0 THEN ARRAY[''] ELSE
        regexp_split_to_array(btrim(substr(written, length(split_part(written, '(', 1)) + 2), ' )'), ' *, *') END;
    numeric_value boolean := pg_typeof(v) IN ('numeric'::regtype, 'real'::regtype, 'double precision'::regtype);
    whole_value boolean := pg_typeof(v) IN ('smallint'::regtype, 'integer'::regtype, 'bigint'::regtype);
    t text COLLATE "C";
    n bigint;
    d numeric;
    lo bigint;
    hi bigint;
    scale int;
    digits int;
    size int;
    moment timestamp(3);
BEGIN
    IF base IN ('int', 'integer', 'bigint', 'smallint', 'tinyint', 'bit') THEN
        IF v IS NULL THEN RETURN NULL; END IF;
        lo := CASE base WHEN 'bigint' THEN -9223372036854775808 WHEN 'smallint' THEN -32768
                        WHEN 'tinyint' THEN 0 WHEN 'bit' THEN 0 ELSE -2147483648 END;
        hi := CASE base WHEN 'bigint' THEN 9223372036854775807 WHEN 'smallint' THEN 32767
                        WHEN 'tinyint' THEN 255 WHEN 'bit' THEN 1 ELSE 2147483647 END;
        IF whole_value THEN
            n := v::bigint;
        ELSIF numeric_value THEN
            BEGIN
                n := trunc(v::numeric)::bigint;
            EXCEPTION WHEN numeric_value_out_of_range THEN
                RAISE EXCEPTION 'Arithmetic overflow error converting expression to data type %.', base;
            END;
        ELSE
            n := rg_whole(v::text);
            IF n IS NULL THEN
                RAISE EXCEPTION 'Conversion failed when converting the nvarchar value ''...'' to data type %.', base;
            END IF;
        END IF;
        IF base = 'bit' THEN n := (n <> 0)::int; END IF;
        IF n < lo OR n > hi THEN
            RAISE EXCEPTION 'Arithmetic overflow error converting expression to data type %.', base;
        END IF;
        RETURN n::text;
    ELSIF base IN ('float', 'real') THEN
        IF v IS NULL THEN RETURN NULL; END IF;
        d := CASE WHEN numeric_value OR whole_value THEN v::numeric ELSE rg_decimal(v::text, true, true) END;
        IF d IS NULL THEN RAISE EXCEPTION 'Error converting data type nvarchar to %.', base; END IF;
        RETURN d::float8::text;
    ELSIF base IN ('decimal', 'numeric', 'money', 'smallmoney') THEN
        IF v IS NULL THEN RETURN NULL; END IF;
        scale := CASE WHEN base LIKE '%money' THEN 4 WHEN array_length(sizes, 1) > 1 THEN sizes[2]::int ELSE 0 END;
        digits := CASE WHEN base LIKE '%money' THEN 19 WHEN sizes[1] <> '' THEN sizes[1]::int ELSE 18 END;
        d := CASE WHEN numeric_value OR whole_value THEN v::float8::numeric ELSE rg_decimal(v::text, false, false) END;
        IF d IS NULL THEN RAISE EXCEPTION 'Error converting data type nvarchar to numeric.'; END IF;
        d := round(d, scale);
        IF abs(d) >= power(10::numeric, digits - scale) THEN
            RAISE EXCEPTION 'Arithmetic overflow error converting expression to data type numeric.';
        END IF;
        RETURN d::float8::text;
    ELSIF base IN ('char', 'varchar', 'nchar', 'nvarchar', 'text', 'ntext') THEN
        IF v IS NULL THEN RETURN NULL; END IF;
        size := CASE WHEN base LIKE '%text' OR sizes[1] = 'max' THEN 0 WHEN sizes[1] <> '' THEN sizes[1]::int ELSE 30 END;
        IF numeric_value OR whole_value THEN
            t := CASE WHEN whole_value THEN v::text ELSE v::float8::text END;
            IF size > 0 AND length(t) > size THEN
                IF whole_value AND left(base, 1) <> 'n' THEN RETURN '*'; END IF;
                RAISE EXCEPTION 'Arithmetic overflow error converting expression to data type %.', base;
            END IF;
        ELSE
            t := v::text;
            IF style IN (8, 20, 21, 23, 102, 108, 111, 112, 120, 121) THEN
                moment := rg_datetime(t);
                IF moment IS NOT NULL THEN t := rg_datetime_text(moment, style); END IF;
            END IF;
        END IF;
        RETURN CASE WHEN size > 0 THEN left(t, size) ELSE t END;
    ELSIF base IN ('date', 'datetime', 'smalldatetime', 'datetime2') THEN
        IF v IS NULL THEN RETURN NULL; END IF;
        moment := rg_datetime(v::text);
        IF moment IS NULL THEN
            RAISE EXCEPTION 'Conversion failed when converting date and/or time from character string.';
        END IF;
        RETURN rg_datetime_text(moment, CASE base WHEN 'date' THEN 23 ELSE 120 END);
    END IF;
    RAISE EXCEPTION 'Type % is not a defined system type.', type;
END $$;

-- rg_convert to a whole type whose range holds every nine-digit number, whose
-- text the statement always reads back as a whole number: a text of at most
-- nine digits (the common case: a month or a year in a text column) is given
-- as it stands, to be read once; inlined, so no call per row. Removing the
-- digits finds such a text in a third of a regular expression's time.
CREATE OR REPLACE FUNCTION rg_convert_whole(type text, v text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
SELECT CASE WHEN octet_length(v) BETWEEN 1 AND 9 AND octet_length(translate(v, '0123456789', '')) = 0
    THEN v ELSE rg_convert(type, v) END $$;
CREATE OR REPLACE FUNCTION rg_convert_whole(type text, v anyelement) RETURNS text LANGUAGE sql IMMUTABLE AS $$
SELECT rg_convert(type, v) $$;

-- rg_convert to float or real, whose text the statement always reads back as a
-- float: a text of at most fifteen digits, which a float holds exactly, is
-- given as it stands, to be read once. Such a text is 1 to 15 digits, or
-- digits with one point after the first, in at most 16 characters; removing
-- the digits finds it in under half a regular expression's time.
CREATE OR REPLACE FUNCTION rg_convert_real(type text, v text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
SELECT CASE WHEN octet_length(v) <= 16 AND CASE octet_length(translate(v, '0123456789', ''))
        WHEN 0 THEN octet_length(v) BETWEEN 1 AND 15 WHEN 1 THEN strpos(v COLLATE "C", '.') > 1 ELSE false END
    THEN v ELSE rg_convert(type, v) END $$;
CREATE OR REPLACE FUNCTION rg_convert_real(type text, v anyelement) RETURNS text LANGUAGE sql IMMUTABLE AS $$
SELECT rg_convert(type, v) $$;

-- The one value of a scalar subquery; a second row fails.
CREATE OR REPLACE FUNCTION rg_single_step(state anycompatiblearray, v anycompatible) RETURNS anycompatiblearray
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    IF state IS NOT NULL THEN
        RAISE EXCEPTION 'Subquery returned more than 1 value. This is not permitted when the subquery follows =, !=, <, <= , >, >= or when the subquery is used as an expression.';
    END IF;
    RETURN ARRAY[v];
END $$;

CREATE OR REPLACE FUNCTION rg_single_final(state anycompatiblearray) RETURNS anycompatible LANGUAGE sql
IMMUTABLE AS $$ SELECT state[1] $$;

DROP AGGREGATE IF EXISTS rg_single(anycompatible);
CREATE AGGREGATE rg_single(anycompatible) (SFUNC = rg_single_step, STYPE = anycompatiblearray,
                                            FINALFUNC = rg_single_final);

DROP AGGREGATE IF EXISTS rg_group_concat(text);
CREATE OR REPLACE FUNCTION rg_concat_step(state text, v text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
SELECT CASE WHEN v IS NULL THEN state WHEN state IS NULL THEN v ELSE state || ',' || v END $$;

CREATE AGGREGATE rg_group_concat(text) (SFUNC = rg_concat_step, STYPE = text);

-- A sum of texts reads each as a number, as the embedded engine does.
CREATE OR REPLACE FUNCTION rg_sum_text(state numeric, v text) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
SELECT CASE WHEN v IS NULL THEN state ELSE coalesce(state, 0) + coalesce(rg_decimal(v, true, true), 0) END $$;

DROP AGGREGATE IF EXISTS sum(text);
CREATE AGGREGATE sum(text) (SFUNC = rg_sum_text, STYPE = numeric);

CREATE OR REPLACE FUNCTION rg_concat_step(state text, v text, separator text) RETURNS text LANGUAGE sql
IMMUTABLE AS $$ SELECT CASE WHEN v IS NULL THEN state WHEN state IS NULL THEN v ELSE state || separator || v END $$;

DROP AGGREGATE IF EXISTS rg_group_concat(text, text);
CREATE AGGREGATE rg_group_concat(text, text) (SFUNC = rg_concat_step, STYPE = text);

DROP AGGREGATE IF EXISTS rg_total(float8);
CREATE AGGREGATE rg_total(float8) (SFUNC = float8pl, STYPE = float8, INITCOND = '0');
)SQL";

// A condition joined to a text reads 1 or 0, as on the embedded engine.
constexpr const char* kConditionTexts = R"SQL(
CREATE OR REPLACE FUNCTION rg_text_condition(t text, b boolean) RETURNS text LANGUAGE sql IMMUTABLE AS $$
SELECT t || b::int::text $$;
CREATE OR REPLACE FUNCTION rg_condition_text(b boolean, t text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
SELECT b::int::text || t $$;
DO $d$ BEGIN
    CREATE OPERATOR || (LEFTARG = text, RIGHTARG = boolean, FUNCTION = rg_text_condition);
    CREATE OPERATOR || (LEFTARG = boolean, RIGHTARG = text, FUNCTION = rg_condition_text);
EXCEPTION WHEN duplicate_function THEN NULL; END $d$;
)SQL";

// The catalog the programs query, and the table of stored procedures.
constexpr const char* kCatalog = R"SQL(
CREATE TABLE IF NOT EXISTS rowgate_procedures (
    name text COLLATE chinese_prc_ci_as PRIMARY KEY, definition text NOT NULL, id serial);

CREATE OR REPLACE VIEW sysobjects AS
SELECT c.relname::text COLLATE chinese_prc_ci_as AS name, c.oid::int AS id,
       CASE c.relkind WHEN 'v' THEN 'V' ELSE 'U' END AS xtype
FROM pg_class c
WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'v')
  AND c.relname NOT IN ('rowgate_procedures', 'rowgate_engine', 'sysobjects')
UNION ALL SELECT t.tgname::text, t.oid::int, 'TR' FROM pg_trigger t WHERE NOT t.tgisinternal
UNION ALL SELECT p.name, -p.id, 'P' FROM rowgate_procedures p;

CREATE OR REPLACE FUNCTION object_id(v text) RETURNS int LANGUAGE sql STABLE AS $$
SELECT id FROM sysobjects WHERE name = regexp_replace(regexp_replace(v COLLATE "C", '^(\[dbo\]\.|dbo\.)', '', 'i'),
                                                      '^\[(.*)\]$', '\1') LIMIT 1 $$;

CREATE OR REPLACE FUNCTION objectproperty(object int, property text) RETURNS int LANGUAGE sql STABLE AS $$
SELECT (xtype = CASE lower(property COLLATE "C") WHEN 'isusertable' THEN 'U' WHEN 'isview' THEN 'V'
                                                 WHEN 'isprocedure' THEN 'P' END)::int
FROM sysobjects WHERE id = object $$;
)SQL";

// Index 0 to 4, unchecked; the loops in ArithmeticFunctions run over exactly this range. Despite
// the name, the last entry is text, so a type added here needs the loop bounds raised and a case
// in Computed.
std::string NumberTypes(int k)
{
    static const char* const types[] = {"int", "bigint", "numeric", "float8", "text"};
    return types[k];
}

// The type a number of that type computes in: whole numbers as they are, others as float8.
std::string Computed(const std::string& type, const std::string& other)
{
    // One numeric or float8 operand takes both sides to float8, so an int beside a numeric is
    // computed as float8 as well.
    if (type == "numeric" || type == "float8" || other == "numeric" || other == "float8")
        return "float8";
    // A text takes the type of the number beside it: with an int it is read as a whole number, so
    // '1.5' beside an int fails to convert rather than being rounded. Two texts would give bigint,
    // but ArithmeticFunctions handles that pair before it calls this.
    return type == "text" ? other == "text" ? "bigint" : other : type;
}

// rg_plus and the other operators for every pair of the types the server
// gives: + joins two texts; a number with a text converts the text.
std::string ArithmeticFunctions()
{
    // One arithmetic operator: the server function to create, the sign its body uses, and the word
    // for it in the error message.
    struct Operator {
        const char* function;
        const char* sign;
        const char* name;
    };
    static const Operator operators[] = {{"rg_plus", "+", "add"},
                                         {"rg_minus", "-", "subtract"},
                                         {"rg_times", "*", "multiply"},
                                         {"rg_divide", "/", "divide"},
                                         {"rg_modulo", "%", "modulo"}};
    std::string sql;
    // Five operators over 5 x 5 type pairs make 125 functions, overloads of five names. With one
    // for each exact pair, the server finds a match without having to cast an argument.
    for (const Operator& op : operators)
        for (int a = 0; a < 5; ++a)
            for (int b = 0; b < 5; ++b) {
                const std::string x = NumberTypes(a), y = NumberTypes(b);
                std::string type, body;
                if (x == "text" && y == "text") {
                    type = "text";
                    // Only + has a meaning for two texts. The other four still get a function, so
                    // that the statement fails with the dialect's message when it runs and not
                    // with the server's complaint about an unknown function. The joins behind
                    // rg_fail are never reached, since it raises first.
                    body = std::string(op.sign) == "+"
                               ? "$1 || $2"
                               : std::string("rg_fail('Operand data type nvarchar is invalid for ") + op.name +
                                     " operator.') || $1 || $2";
                } else {
                    // Computed is asked once from each side. For int and text both answers are
                    // int; for bigint and int they stay bigint and int, and the result type is
                    // settled below.
                    const std::string tx = Computed(x, y), ty = Computed(y, x);
                    auto operand = [](const std::string& from, const std::string& to, const char* arg) {
                        // A text goes through the converting functions, which raise the dialect's
                        // error for a text that is not a number and read an empty text as 0. A
                        // plain cast would raise the server's own error and refuse the empty text.
                        if (from == "text")
                            return std::string(to == "float8" ? "rg_float_of(" : "rg_int_of(") + arg + ")";
                        return std::string(arg) + "::" + to;
                    };
                    const std::string l = operand(x, tx, "$1"), r = operand(y, ty, "$2");
                    // The wider of the two decides: float8 before bigint before int. Two ints
                    // therefore stay int, and dividing them drops the fraction: 7 / 2 is 3.
                    type = tx == "float8" || ty == "float8"     ? "float8"
                           : (tx == "bigint" || ty == "bigint") ? "bigint"
                                                                : "int";
                    // The server has no % for float8, so the remainder is worked out from the
                    // truncated quotient: 7.5 % 2 is 7.5 - trunc(3.75) * 2 = 1.5. Truncating
                    // toward zero gives the result the sign of the left operand: -7.5 % 2 is -1.5.
                    if (std::string(op.sign) == "%" && type == "float8")
                        body = "(" + l + ") - trunc((" + l + ") / (" + r + ")) * (" + r + ")";
                    else
                        body = l + " " + op.sign + " " + r;
                    // Tests the converted divisor, so a text '0' or an empty text is caught as
                    // well as a number 0. rg_fail returns text, and the cast gives both branches
                    // of the CASE one type. A null number as divisor is not equal to 0 and takes
                    // the ELSE branch, where the operator gives null.
                    if (std::string(op.sign) == "/" || std::string(op.sign) == "%")
                        body = "CASE WHEN " + r + " = 0 THEN rg_fail('Divide by zero error encountered.')::" + type +
                               " ELSE " + body + " END";
                }
                // OR REPLACE swaps the body but cannot change the return type of an existing
                // function. If a change makes a pair compute in another type, the old function has
                // to be dropped first.
                sql += "CREATE OR REPLACE FUNCTION " + std::string(op.function) + "(" + x + ", " + y + ") RETURNS " +
                       type + " LANGUAGE sql IMMUTABLE AS $$ SELECT " + body + " $$;\n";
            }
    return sql;
}

// A number compared with a text compares as numbers when the text holds
// one; a text that holds none sorts after every number, as on the embedded
// engine, which compares a whole-number column with a text that way. A null
// on either side gives null, as every comparison with a null does.
std::string MixedComparisons()
{
    // Each operator sign with the short word used for it in the function's name, since a sign
    // cannot stand in an unquoted name.
    static const char* const signs[][2] = {{"=", "eq"}, {"<>", "ne"}, {"<", "lt"},
                                           {">", "gt"}, {"<=", "le"}, {">=", "ge"}};
    // rg_compare gives the sign of number minus text: 1, 0 or -1. 7 against '007' gives 0; 5
    // against 'abc' gives -1, because rg_decimal finds no number there and coalesce puts the text
    // last. An empty text is no number here either and also sorts last, whereas in arithmetic it
    // counts as 0. The equal-text shortcut agrees with the longer way for digits of that length,
    // as rg_decimal reads through float8, which keeps 15 digits.
    std::string sql =
        "CREATE OR REPLACE FUNCTION rg_compare(n numeric, t text) RETURNS int LANGUAGE sql IMMUTABLE AS $$ "
        "SELECT CASE WHEN n IS NULL OR t IS NULL THEN NULL "
        // A short text that is the number's own text is equal to it, without reading it.
        "WHEN length(t) <= 15 AND t COLLATE \"C\" = n::text THEN 0 "
        "ELSE coalesce(sign(n - rg_decimal(t, false, true))::int, -1) END $$;\n";
    for (const char* number : {"int", "bigint", "numeric", "float8"})
        for (const auto& sign : signs)
            for (const bool textFirst : {true, false}) {
                // Four number types, six signs and both orders of the operands make 48 functions,
                // each with its operator. The server picks an operator by the types on its left
                // and right, so each order needs its own.
                const std::string left = textFirst ? "text" : number, right = textFirst ? number : "text";
                const std::string function = std::string("rg_") + sign[1] + "_" + left + "_" + right;
                // rg_compare takes the number first whatever the order was, so with the text on
                // the left the zero moves to the left too. '3' < 5 becomes 0 < rg_compare(5, '3'),
                // that is 0 < 1, true; 5 < '3' becomes 1 < 0, false.
                const std::string comparison = textFirst ? std::string("0 ") + sign[0] + " rg_compare($2::numeric, $1)"
                                                         : std::string("rg_compare($1::numeric, $2) ") + sign[0] + " 0";
                sql += "CREATE OR REPLACE FUNCTION " + function + "(" + left + ", " + right +
                       ") RETURNS boolean LANGUAGE sql IMMUTABLE AS $$ SELECT " + comparison + " $$;\n";
                // CREATE OPERATOR has neither OR REPLACE nor IF NOT EXISTS, so an operator already
                // there is recognised by its error. The block's handler confines that error to a
                // subtransaction; outside one it would abort the whole preparation. An operator
                // kept this way still runs the new body, since the function above was replaced in
                // place.
                sql += "DO $d$ BEGIN CREATE OPERATOR " + std::string(sign[0]) + " (LEFTARG = " + left +
                       ", RIGHTARG = " + right + ", FUNCTION = " + function +
                       "); EXCEPTION WHEN duplicate_function THEN NULL; END $d$;\n";
            }
    return sql;
}

// Call this only when rowgate_engine is known to exist. The server looks up the table in FROM
// before it evaluates the WHERE, so a missing table is an error here and not an empty result, and
// within a transaction that error would abort it.
bool Prepared(const ServerRun& run)
{
    const ResultSet found = run(
        "SELECT version FROM rowgate_engine WHERE EXISTS (SELECT 1 FROM pg_tables WHERE tablename = 'rowgate_engine')");
    // Any difference counts, not just a lower number: a database that carries a higher version is
    // installed over as well. A table without a row also counts as not prepared.
    return !found.rows.empty() && found.rows[0][0].toInteger() == kSupportVersion;
}

}  // namespace

// Checks twice: first without a lock, so that the usual call on a prepared database costs two
// short queries and waits for no writer, then again under the lock, because another session may
// have done the work while this one waited. All calls of run must reach the same session, which
// owns the transaction and the lock.
void PrepareServerDatabase(const ServerRun& run)
{
    const ResultSet exists = run("SELECT 1 FROM pg_tables WHERE tablename = 'rowgate_engine'");
    if (!exists.rows.empty() && Prepared(run))
        return;
    run(kPrepareBegin);
    try {
        run(kPrepareLock);
        // The first result is reused on purpose of order: when the table was missing before the
        // lock, Prepared is not asked and the scripts run, even if another session has just
        // finished them. That does no more than repeat work, as they replace, skip or drop what
        // they find.
        if (exists.rows.empty() || !Prepared(run)) {
            // Has to come before the catalog, whose table and view name this collation for their
            // name columns.
            run(kCollation);
            // Before the number functions, because SQL-language functions there, such as
            // rg_int_of, call rg_fail and are checked as they are created.
            run(TextFunctions());
            // Two readers carry this script: rg_whole for whole numbers and rg_decimal for the
            // rest; both give NULL for a text they cannot read, and their callers turn that into
            // an error or another result. rg_convert returns a text whatever the target type. For
            // 'decimal(5,2)' it rounds '123.456' to 123.46, which is below 10^(5-2) = 1000 and
            // passes; '1234.5' is not and raises the overflow error.
            run(kNumberFunctions);
            // The generated bodies call rg_int_of, rg_float_of and rg_fail, so both scripts above
            // must have run.
            run(ArithmeticFunctions());
            run(MixedComparisons());
            // The operators match text and boolean exactly and so win over the server's general
            // join of a text with any type, which would write true or false. A text 'a' joined to
            // a true condition gives 'a1', and a null condition gives null.
            run(kConditionTexts);
            // The procedures table is created only if absent, so stored procedures outlive a
            // renewal. The view over it lists tables, views, triggers and procedures together and
            // leaves out the support layer's own objects. Procedures appear under the negative of
            // their serial number, 3 as -3, to set them apart from ids taken from the server's
            // oids. object_id strips a dbo prefix and then brackets before it searches:
            // 'dbo.[orders]' is looked up as 'orders'.
            run(kCatalog);
            run("CREATE TABLE IF NOT EXISTS rowgate_engine (version int NOT NULL)");
            // Emptied before the insert so that the table holds one row; Prepared reads just the
            // first row it gets and could otherwise see an old version.
            run("DELETE FROM rowgate_engine");
            run("INSERT INTO rowgate_engine (version) VALUES (" + std::to_string(kSupportVersion) + ")");
        }
        // Makes the objects and the version row visible together and releases the lock. Since the
        // server's DDL is transactional, no other session sees the new version without the
        // functions that belong to it.
        run("COMMIT");
    } catch (const SqlError&) {
        // After an error the server refuses every statement in the transaction until it is ended,
        // so this is needed before the connection can be used again. It also undoes the scripts
        // already run and frees the lock; the caller then gets the original error.
        run("ROLLBACK");
        throw;
    }
}

// Gives the session an empty temporary table for each listed name that is also a public table. The
// server searches temporary tables before the other schemas, so a plain name then means the
// session's own rows, while public.name still reaches the shared table. Call it once per session:
// a second call would find the temporary tables there and fail on CREATE.
void CreateServerSessionTables(const ServerRun& run)
{
    // A database without the list has no such tables, and the query below would fail on the
    // missing name.
    if (run("SELECT 1 FROM pg_tables WHERE schemaname = 'public' AND tablename = 'sessiontables'").rows.empty())
        return;
    // The names are folded to lower case because that is how the rewritten statements write them,
    // and under "C" so that only ASCII letters change. A listed name without a public table is
    // left out, as LIKE would have nothing to copy. The names must still differ once folded, or
    // the second CREATE would meet the first one's table.
    const ResultSet tables =
        run("SELECT lower(s.name COLLATE \"C\") FROM sessiontables s WHERE EXISTS (SELECT 1 FROM pg_tables "
            "WHERE schemaname = 'public' AND tablename = lower(s.name COLLATE \"C\"))");
    for (const auto& row : tables.rows) {
        std::string quoted;
        // A double quote inside a quoted name is written twice: a"b becomes "a""b". Without this
        // the name would end early and the rest would be read as SQL.
        for (const char c : row.at(0).text)
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        // LIKE takes over the columns, their types and NOT NULL, and INCLUDING DEFAULTS the
        // default values; rows and indexes are not copied. A default that draws from a sequence
        // goes on using the public table's sequence, so its numbers are shared between sessions.
        // The server drops the table when the session ends.
        run("CREATE TEMP TABLE \"" + quoted + "\" (LIKE public.\"" + quoted + "\" INCLUDING DEFAULTS)");
    }
}

}  // namespace rowgate

#!/usr/bin/env python3
"""Writes src/standard/AdifTablesData.cpp, the ADIF tables compiled into Tallyscope, from the
ADIF workgroup's JSON export of a release's tables (ADIF_316_all.json for 3.1.6).

    scripts/generate-adif-tables.py [EXPORT.json] [-o OUTPUT.cpp]

Without arguments it reads ../shared/adif-spec/ADIF_316_all.json beside the checkout and writes
src/standard/AdifTablesData.cpp. It takes names, data types, values, minimum and maximum, scopes,
the import-only, header and deleted flags, the band edges and the DXCC entity names; it leaves
out every description and comment. The one thing read out of a description is the name of the
field an import-only field points to ("use OPERATOR instead"), and only when that name is a
field of the same table.

The output depends only on the export, so running the script again on the same file changes
nothing. A data type, a scope or a table shape this script does not know stops it with a
message: a later release that adds one needs the program (AdifType, the validator) to learn it.
"""

import argparse
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(HERE)
DEFAULT_EXPORT = os.path.join(TOP, "..", "shared", "adif-spec", "ADIF_316_all.json")
DEFAULT_OUTPUT = os.path.join(TOP, "src", "standard", "AdifTablesData.cpp")

# The data types the program knows, as AdifType in src/standard/AdifTables.h names them.
KNOWN_TYPES = [
    "AwardList", "CreditList", "SponsoredAwardList", "Boolean", "Digit", "Integer", "Number",
    "PositiveInteger", "Character", "IntlCharacter", "Date", "Time", "IOTARefNo", "String",
    "IntlString", "MultilineString", "IntlMultilineString", "Enumeration", "GridSquare",
    "GridSquareExt", "GridSquareList", "Location", "POTARef", "POTARefList",
    "SecondarySubdivisionList", "SecondaryAdministrativeSubdivisionListAlt", "SOTARef", "WWFFRef",
]

# A field whose enumeration is scoped ("Submode[MODE]") names the field that scopes it; the
# scoped enumeration keeps that field's value in one of its columns.
SCOPE_COLUMNS = {"MODE": "Mode", "DXCC": "DXCC Entity Code", "MY_DXCC": "DXCC Entity Code"}


def fail(message):
    sys.exit("generate-adif-tables: " + message)


def flag(record, column):
    return record.get(column, "").strip().lower() == "true"


def cpp_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def cpp_number(text):
    value = float(text)
    return repr(value) if value != int(value) else "%d.0" % int(value)


def identifier(name):
    return re.sub(r"[^A-Za-z0-9]", "_", name)


def fold(text):
    """ASCII upper case, as the program compares values."""
    return "".join(c.upper() if "a" <= c <= "z" else c for c in text)


def key_column(name, enumeration):
    header = enumeration["Header"]
    if len(header) < 2 or header[0] != "Enumeration Name":
        fail("enumeration %s: unexpected columns %s" % (name, header))
    return header[1]


def enumeration_values(name, enumeration, scope_column):
    """(value, scope, deleted, import-only) of each record, in the table's order."""
    column = key_column(name, enumeration)
    values = []
    for record in enumeration["Records"].values():
        value = record.get(column, "")
        if not value or value != value.strip():
            fail("enumeration %s: a value %r" % (name, value))
        if not value.isascii():
            fail("enumeration %s: a value that is not ASCII: %r" % (name, value))
        scope = record.get(scope_column, "").strip() if scope_column else ""
        entry = (value, scope, flag(record, "Deleted"), flag(record, "Import-only"))
        # Rows that differ only in columns left out (Region's KO, once per period) are one value.
        if entry not in values:
            values.append(entry)
    return values


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("export", nargs="?", default=DEFAULT_EXPORT)
    parser.add_argument("-o", "--output", default=DEFAULT_OUTPUT)
    args = parser.parse_args()
    with open(args.export, encoding="utf-8") as f:
        adif = json.load(f)["Adif"]
    version = adif["Version"]
    released = adif["Date"][:10]

    # Data types.
    types = adif["DataTypes"]["Records"]
    for name in types:
        if name not in KNOWN_TYPES:
            fail("data type %s is new: teach AdifType and the validator about it" % name)
    type_rows = []
    for name in KNOWN_TYPES:
        record = types.get(name)
        if record is None:
            fail("data type %s is no longer in the tables" % name)
        indicator = record.get("Data Type Indicator", "")
        if len(indicator) > 1:
            fail("data type %s: indicator %r" % (name, indicator))
        type_rows.append((name, indicator, flag(record, "Import-only")))

    # Fields, and which enumerations they scope by which column.
    fields = adif["Fields"]["Records"]
    enumerations = adif["Enumerations"]
    scope_of = {}  # enumeration -> column holding its scope
    field_rows = []
    for name, record in fields.items():
        kinds = [t.strip() for t in record["Data Type"].split(",")]
        for kind in kinds:
            if kind not in KNOWN_TYPES:
                fail("field %s: unknown data type %s" % (name, kind))
        if len(kinds) > 2:
            fail("field %s: more than two data types" % name)
        enums = [e.strip() for e in record.get("Enumeration", "").split(",") if e.strip()]
        scope_field = ""
        resolved = []
        for enum in enums:
            match = re.fullmatch(r"([A-Za-z_]+)(?:\[([A-Z_]+)\])?", enum)
            if not match:
                fail("field %s: enumeration %r" % (name, enum))
            enum_name, scoped_by = match.groups()
            if scoped_by:
                if scoped_by not in SCOPE_COLUMNS:
                    fail("field %s: scope %s is new" % (name, scoped_by))
                column = SCOPE_COLUMNS[scoped_by]
                if enum_name in enumerations and column not in enumerations[enum_name]["Header"]:
                    fail("enumeration %s has no column %s" % (enum_name, column))
                if scope_of.setdefault(enum_name, column) != column:
                    fail("enumeration %s is scoped by two columns" % enum_name)
                scope_field = scoped_by
            # An enumeration the export does not hold (an external list) judges nothing.
            resolved.append(enum_name if enum_name in enumerations else None)
        while len(resolved) < len(kinds):
            resolved.append(None)
        replacement = ""
        if flag(record, "Import-only"):
            found = re.search(r"\buse ([A-Z][A-Z0-9_]*) instead\b", record.get("Description", ""))
            if found and found.group(1) in fields:
                replacement = found.group(1)
        field_rows.append({
            "name": name,
            "types": kinds,
            "enums": resolved,
            "scope": scope_field,
            "min": record.get("Minimum Value", "").strip(),
            "max": record.get("Maximum Value", "").strip(),
            "import_only": flag(record, "Import-only"),
            "header": flag(record, "Header Field"),
            "replacement": replacement,
        })
    field_rows.sort(key=lambda row: fold(row["name"]))

    # Enumerations.
    enum_rows = []
    for name in sorted(enumerations, key=fold):
        values = enumeration_values(name, enumerations[name], scope_of.get(name))
        if name == "Submode":
            mode_order = {fold(v[0]): i for i, v in enumerate(enumeration_values("Mode", enumerations["Mode"], None))}
            for value in values:
                if fold(value[1]) not in mode_order:
                    fail("submode %s: mode %s is not in the Mode table" % (value[0], value[1]))
            values.sort(key=lambda v: mode_order[fold(v[1])])  # stable: each mode's in table order
        order = sorted(range(len(values)), key=lambda i: (fold(values[i][0]), fold(values[i][1]), values[i][2], i))
        enum_rows.append((name, values, order))

    # Bands, in frequency order, and DXCC entities, in code order.
    band_records = enumerations["Band"]["Records"].values()
    bands = sorted(((r["Band"], r["Lower Freq (MHz)"], r["Upper Freq (MHz)"]) for r in band_records),
                   key=lambda b: float(b[1]))
    entities = sorted(((int(r["Entity Code"]), r["Entity Name"], flag(r, "Deleted"))
                       for r in enumerations["DXCC_Entity_Code"]["Records"].values()))

    # Every table is constexpr: constant-initialised, so no start-up code fills it and no other
    # file's initialiser can see it empty; as plain const, g++ made it dynamic initialisation
    # and took most of a minute over it at -O3.
    out = []
    w = out.append
    w("// Generated by scripts/generate-adif-tables.py from the ADIF %s tables (released %s, the" % (version, released))
    w("// ADIF workgroup's exported resources). Do not edit: run the script on a later release's")
    w("// export instead. Names, types, values, ranges, scopes and flags only; no descriptions.")
    w('#include "standard/AdifTablesData.h"')
    w("")
    w("namespace adif_tables {")
    w("")
    w("constexpr std::string_view kVersion = %s;" % cpp_string(version))
    w("constexpr std::string_view kReleased = %s;" % cpp_string(released))
    w("")
    w("constexpr AdifDataType kDataTypes[] = {")
    for name, indicator, import_only in type_rows:
        w("    {AdifType::%s, %s, %s, %s}," % (name, cpp_string(name),
                                            "'%s'" % indicator if indicator else "0",
                                            "true" if import_only else "false"))
    w("};")
    w("")
    for name, values, order in enum_rows:
        ident = identifier(name)
        w("constexpr AdifEnumValue kValues_%s[] = {" % ident)
        for value, scope, deleted, import_only in values:
            w("    {%s, %s, %s, %s}," % (cpp_string(value), cpp_string(scope),
                                        "true" if deleted else "false", "true" if import_only else "false"))
        w("};")
        w("constexpr std::uint16_t kOrder_%s[] = {%s};" % (ident, ", ".join(str(i) for i in order)))
        w("")
    w("constexpr AdifEnumeration kEnumerations[] = {")
    for name, values, order in enum_rows:
        ident = identifier(name)
        w("    {%s, {kValues_%s, %d}, {kOrder_%s, %d}}," % (cpp_string(name), ident, len(values), ident, len(order)))
    w("};")
    w("constexpr std::size_t kEnumerationCount = %d;" % len(enum_rows))
    w("")
    enum_index = {name: i for i, (name, _, _) in enumerate(enum_rows)}

    def enum_ref(name):
        return "&kEnumerations[%d]" % enum_index[name] if name else "nullptr"

    w("// By name.")
    w("constexpr AdifField kFields[] = {")
    for row in field_rows:
        types_ = row["types"] + ["None"] * (2 - len(row["types"]))
        enums = row["enums"] + [None] * (2 - len(row["enums"]))
        w("    {%s, AdifType::%s, AdifType::%s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s}," % (
            cpp_string(row["name"]), types_[0], types_[1], enum_ref(enums[0]), enum_ref(enums[1]),
            cpp_string(row["scope"]),
            "true" if row["min"] else "false", cpp_number(row["min"]) if row["min"] else "0.0",
            "true" if row["max"] else "false", cpp_number(row["max"]) if row["max"] else "0.0",
            "true" if row["import_only"] else "false", "true" if row["header"] else "false",
            cpp_string(row["replacement"])))
    w("};")
    w("constexpr std::size_t kFieldCount = %d;" % len(field_rows))
    w("")
    w("// In frequency order.")
    w("constexpr AdifBand kBands[] = {")
    for name, lower, upper in bands:
        w("    {%s, %s, %s}," % (cpp_string(name), cpp_number(lower), cpp_number(upper)))
    w("};")
    w("constexpr std::size_t kBandCount = %d;" % len(bands))
    w("")
    w("// In code order.")
    w("constexpr AdifEntity kEntities[] = {")
    for code, name, deleted in entities:
        w("    {%d, %s, %s}," % (code, cpp_string(name), "true" if deleted else "false"))
    w("};")
    w("constexpr std::size_t kEntityCount = %d;" % len(entities))
    w("")
    w("}  // namespace adif_tables")
    text = "\n".join(out) + "\n"
    with open(args.output, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


if __name__ == "__main__":
    main()

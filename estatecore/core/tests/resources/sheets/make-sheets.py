#!/usr/bin/python3
# Writes the workbooks the spreadsheet import tests read, in both formats the
# import takes; run it here once after changing the rows below.
import datetime
import zipfile

import xlsxwriter
import xlwt

D = datetime.date

OWNERS = [
    ["名称", "房间号", "性别", "籍贯", "身份证号", "电话", "工作单位", "出生日期", "入住日期", "领房日期", "房产证号", "备注", "多余"],
    ["张三", "101", "男", "北京", "110101198001011234", 13800138000, "甲公司", D(1980, 1, 2), D(2020, 5, 1), D(2020, 4, 20), "F-001", "一号", "x"],
    ["李四", 102, "女", "上海", "", 13900139000, "", D(1985, 6, 15), None, None, "", "", ""],
    ["王五", "101", "男", "", "", "", "", None, None, None, "", "晚到", ""],
    ["赵六", "999", "男", "", "", 5551234, "", None, None, None, "", "", ""],
]

COMPANIES = [
    ["名称", "房间号", "法人代表", "性质", "从事行业", "员工人数", "电话", "网址", "传真", "注册金", "合同开始日", "合同结束日", "备注"],
    ["乙公司", "102", "钱七", "私营", "软件", 25, 2188776655, "www.example.com", "021-1234", 500000, D(2021, 3, 1), D(2024, 2, 29), "租户"],
    ["丙公司", "103", "孙八", "国营", "贸易", 3, "", "", "", "", None, None, ""],
]

CLIENTS = [
    ["名称", "性质", "电话", "联系人", "地址", "邮编", "编号", "备注"],
    ["丁商行", "个体", 13700137000, "周九", "中山路1号", 200001, "K01", ""],
    ["戊维修", "公司", "021-5566", "吴十", "", "", "K02", "上门"],
]

AREAS = [
    ["房间号", "建筑面积", "套内面积"],
    ["101", 88.5, 70.25],
    [102, 100, 80],
    ["101", 1, 1],
]


def write_xls(path, rows, sheet="Sheet1"):
    book = xlwt.Workbook(encoding="utf-8")
    cells = book.add_sheet(sheet)
    date = xlwt.easyxf(num_format_str="YYYY-MM-DD")
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            if isinstance(value, datetime.date):
                cells.write(r, c, value, date)
            elif value is not None:
                cells.write(r, c, value)
    book.save(path)


def write_xlsx(path, rows, sheet="Sheet1"):
    book = xlsxwriter.Workbook(path)
    cells = book.add_worksheet(sheet)
    date = book.add_format({"num_format": "yyyy-mm-dd"})
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            if isinstance(value, datetime.date):
                cells.write_datetime(r, c, datetime.datetime.combine(value, datetime.time()), date)
            elif value is not None:
                cells.write(r, c, value)
    book.close()


def derive_xlsx(source, path, change, part="xl/worksheets/sheet1.xml"):
    """Copies the workbook with the XML of one part changed."""
    with zipfile.ZipFile(source) as book, zipfile.ZipFile(path, "w") as copy:
        for entry in book.infolist():
            data = book.read(entry)
            if entry.filename == part:
                data = change(data)
            copy.writestr(entry, data, zipfile.ZIP_DEFLATED, 9)


def after_third_row(xml):
    """The sheet cut off after its title row and two owners."""
    end = 0
    for _ in range(3):
        end = xml.index(b"</row>", end) + len(b"</row>")
    return xml[:end]


def padded(xml):
    """The sheet with 40 MiB of blanks before its end: 40 KiB deflated."""
    return xml.replace(b"</worksheet>", b" " * (40 << 20) + b"</worksheet>")


def with_last_row(row):
    """The sheet with one more row after the owners."""
    return lambda xml: xml.replace(b"</sheetData>", row + b"</sheetData>")


def entity_name(xml):
    """The shared strings with the first owner's name an external entity."""
    declared = xml.replace(b"?>", b'?><!DOCTYPE sst [<!ENTITY name SYSTEM "file:///etc/hostname">]>', 1)
    return declared.replace("<t>张三</t>".encode(), b"<t>&name;</t>")


def blank_rows(count, cells):
    """Rows of empty cells, as a sheet keeps cells that were formatted and left empty."""
    return (b"<row>" + b"<c/>" * cells + b'<c t="inlineStr"><is><t></t></is></c>' + b"</row>") * count


def only_titles(rows):
    """The sheet with the given rows in place of its owners."""
    return lambda xml: xml[: xml.index(b"</row>") + len(b"</row>")] + rows + xml[xml.index(b"</sheetData>") :]


def nested(xml):
    """The sheet with elements nested 100 deep after its rows."""
    return xml.replace(b"</sheetData>", b"</sheetData><extLst>" + b"<x>" * 100 + b"</x>" * 100 + b"</extLst>")


write_xls("owners.xls", OWNERS)
write_xlsx("owners.xlsx", OWNERS)
write_xls("companies.xls", COMPANIES)
write_xlsx("clients.xlsx", CLIENTS)
write_xls("areas.xls", AREAS)
write_xlsx("other-sheet.xlsx", AREAS, "Data")
derive_xlsx("owners.xlsx", "owners-cut.xlsx", after_third_row)
derive_xlsx("owners.xlsx", "owners-inflating.xlsx", padded)
derive_xlsx("owners.xlsx", "owners-row-beyond.xlsx", with_last_row(b'<row r="1048577"><c r="A1048577"><v>1</v></c></row>'))
derive_xlsx("owners.xlsx", "owners-column-beyond.xlsx", with_last_row(b'<row r="6"><c r="XFE6"><v>1</v></c></row>'))
derive_xlsx("owners.xlsx", "owners-rows-disordered.xlsx", with_last_row(b'<row r="3"><c r="A3"><v>1</v></c></row>'))
derive_xlsx("owners.xlsx", "owners-long-cell.xlsx",
            with_last_row(b'<row r="6"><c r="A6" t="inlineStr"><is><t>' + b"x" * 32768 + b"</t></is></c></row>"))
derive_xlsx("owners.xlsx", "owners-string-index.xlsx", with_last_row(b'<row r="6"><c r="A6" t="s"><v>29</v></c></row>'))
derive_xlsx("owners.xlsx", "owners-entity.xlsx", entity_name, "xl/sharedStrings.xml")
derive_xlsx("owners.xlsx", "owners-nested.xlsx", nested)
# 13 MB of empty cells after the owners, which take the import a while to read.
derive_xlsx("owners.xlsx", "owners-blank-cells.xlsx", with_last_row(blank_rows(30000, 100)))
# The titles, then only empty cells.
derive_xlsx("owners.xlsx", "blank-cells.xlsx", only_titles(blank_rows(20, 12)))

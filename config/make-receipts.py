#!/usr/bin/python3
# Writes the receipt templates the spreadsheet receipts fill: the labels and
# frame of each receipt; the program writes its values into the blank cells
# beside the labels. Run it here once after changing a layout below.
import xlwt

TITLE = xlwt.easyxf("font: height 320, bold on; align: horiz center")
LABEL = xlwt.easyxf("font: height 200; align: horiz right")
VALUE = xlwt.easyxf("font: height 200; align: horiz left")
NOTE = xlwt.easyxf("font: height 180")


def cell(address):
    column = ord(address[0].upper()) - ord("A")
    return int(address[1:]) - 1, column


def write(name, labels, values, footer):
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("Sheet1")
    sheet.portrait = False
    sheet.header_str = b""
    sheet.footer_str = b""
    for column in range(24):
        sheet.col(column).width = 1100
    row, column = cell("b2")
    sheet.write_merge(row, row, column, column + 19, "", TITLE)
    for address, text in labels:
        row, column = cell(address)
        sheet.write(row, column, text, LABEL)
    for address in values:
        row, column = cell(address)
        sheet.write(row, column, "", VALUE)
    for address, text in footer:
        row, column = cell(address)
        sheet.write(row, column, text, NOTE)
    book.save(name)


write("wyf.xls",
      [("j3", "日期："), ("e4", "交款人："), ("p4", "房号："), ("e5", "单价："), ("p5", "数量："),
       ("e6", "收费期间："), ("i7", "金额："), ("i8", "大写：")],
      ["l3", "f4", "q4", "f5", "q5", "f6", "j7", "j8"],
      [("c10", "收款单位（盖章）"), ("m10", "收款人：")])
write("qt.xls",
      [("j3", "日期："), ("e4", "交款人："), ("e5", "收费项目："), ("e6", "备注："), ("i7", "金额："),
       ("i8", "大写：")],
      ["l3", "f4", "f5", "f6", "j7", "j8", "m9"],
      [("l9", "收款人："), ("c10", "收款单位（盖章）")])
for name in ("sf.xls", "df.xls"):
    write(name,
          [("j3", "日期："), ("e4", "交款人："), ("n4", "房号："), ("e5", "期间："), ("r5", "单价："),
           ("e6", "起数："), ("m6", "止数："), ("t6", "用量："), ("e8", "公摊："), ("o7", "合计："),
           ("o8", "大写：")],
          ["l3", "f4", "o4", "f5", "s5", "f6", "n6", "u6", "f8", "p7", "p8"],
          [("c10", "收款单位（盖章）"), ("m10", "收款人：")])

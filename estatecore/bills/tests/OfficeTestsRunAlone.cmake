# Read by ctest after the discovered tests of Bills_tests (see ../CMakeLists.txt).
set_tests_properties(
  ReceiptSheetsTest.ABillFillsItsReceiptTemplatesInTheOffice
  ReceiptSheetsTest.AFailureEndsThePrintAndSaysWhy
  ReceiptSheetsTest.TheBillDialogPrintsItsBillsThroughTheTemplates
  PROPERTIES RUN_SERIAL TRUE)

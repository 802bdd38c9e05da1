# Converts the user manual's HTML source into the word-processor document the
# help command opens. Run with -P and SOFFICE, SOURCE, WORK, DOCUMENT, STAMP.
# A failed conversion is reported and ends the build of nothing: the help
# command then tells the operator that the manual is missing.

get_filename_component(name ${SOURCE} NAME_WE)
file(REMOVE_RECURSE ${WORK}/out)
# A profile of its own, so that an office suite the user has open is not disturbed.
execute_process(
  COMMAND ${SOFFICE} --headless --norestore -env:UserInstallation=file://${WORK}/profile
          "--infilter=HTML (StarWriter)" "--convert-to" "doc:MS Word 97" --outdir ${WORK}/out ${SOURCE}
  RESULT_VARIABLE result
  OUTPUT_QUIET ERROR_QUIET
  TIMEOUT 600)
if(result EQUAL 0 AND EXISTS ${WORK}/out/${name}.doc)
  file(COPY_FILE ${WORK}/out/${name}.doc ${DOCUMENT})
else()
  message(WARNING "The user manual could not be converted (${result}); the installation has none.")
endif()
file(TOUCH ${STAMP})

# The user manual of the help menu, made from manual/ by the office suite's word
# processor when the suite is installed. It is converted again only when its
# source changes; without the suite the build goes on without it.

function(estate_manual)
  find_program(ESTATE_SOFFICE soffice)
  if(NOT ESTATE_SOFFICE)
    message(STATUS "soffice not found: the installation gets no user manual")
    return()
  endif()
  set(source ${CMAKE_SOURCE_DIR}/manual/Estavo使用说明.html)
  set(work ${CMAKE_BINARY_DIR}/manual)
  set(stamp ${work}/converted.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ESTATE_HOME}/resources
    COMMAND ${CMAKE_COMMAND} -DSOFFICE=${ESTATE_SOFFICE} -DSOURCE=${source} -DWORK=${work}
            -DDOCUMENT=${ESTATE_HOME}/resources/Estavo使用说明.doc -DSTAMP=${stamp}
            -P ${CMAKE_SOURCE_DIR}/cmake/ConvertManual.cmake
    DEPENDS ${source} ${CMAKE_SOURCE_DIR}/cmake/ConvertManual.cmake
    COMMENT "Converting the user manual")
  add_custom_target(manual DEPENDS ${stamp})
  add_dependencies(installation manual)
endfunction()

# estate_check_alone()
#   For every library and program of the tree, a target NAME_alone (part of the
#   default build) that checks that each header of a shared library, and each
#   source compiled in a unity batch, stands alone:
#   - a header is read twice in a translation unit of its own: one that does not
#     include what it uses, or has no include guard, fails;
#   - a batched source is read in a translation unit of its own, so that one
#     that leans on what a neighbour in its batch includes or defines fails.
#   A source that includes its own header (X.cpp and X.h) is checked with it,
#   so that one unit checks both (see estate_header_units).
#   The compiler only reads and checks these units (-fsyntax-only): no code is
#   made, and cmake/syntax-check leaves an empty object for the build to see.
#   The units take the target's own settings, so a package target that a
#   library links is found GLOBAL (pkg_check_modules, find_package) for them.

function(estate_targets_under dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    estate_targets_under(${subdir} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The .cpp sources of TARGET by full path: those it compiles in unity batches
# into out_batched, those it compiles alone into out_alone.
function(estate_target_sources target out_batched out_alone)
  set(batched)
  set(alone)
  get_target_property(unity ${target} UNITY_BUILD)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE path)
    get_source_file_property(skipped ${path} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    if(NOT path MATCHES "\\.cpp$")
      continue()
    elseif(unity AND NOT skipped)
      list(APPEND batched ${path})
    else()
      list(APPEND alone ${path})
    endif()
  endforeach()
  set(${out_batched} ${batched} PARENT_SCOPE)
  set(${out_alone} ${alone} PARENT_SCOPE)
endfunction()

# The headers of TARGET, a shared library. A header whose source (X.cpp for X.h)
# includes it is checked with that source: the unit of a batched one reads the
# header twice and then the source; a source compiled alone reads the header
# twice before its own text (-include), which costs its compile nothing. Any
# other header gets a unit of its own. out_rest gets the batched sources left.
function(estate_header_units target out_units out_rest)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  estate_target_sources(${target} rest alone)
  set(units)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.h$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE header)
    cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE relative)
    string(REGEX REPLACE "\\.h$" ".cpp" partner ${header})
    set(own_include)
    if(partner IN_LIST rest OR partner IN_LIST alone)
      file(STRINGS ${partner} own_include REGEX "^#include \"${relative}\"" LIMIT_COUNT 1)
    endif()
    set(content "#include \"${relative}\"\n#include \"${relative}\"\n")
    if(own_include AND partner IN_LIST alone)
      set_property(SOURCE ${partner} TARGET_DIRECTORY ${target} APPEND PROPERTY
        COMPILE_OPTIONS -include ${header} -include ${header})
      continue()
    elseif(own_include)
      string(APPEND content "#include \"${partner}\"\n")
      list(REMOVE_ITEM rest ${partner})
    endif()
    set(unit ${CMAKE_BINARY_DIR}/alonecheck/${relative}.cpp)
    file(CONFIGURE OUTPUT ${unit} CONTENT "${content}")
    list(APPEND units ${unit})
  endforeach()
  set(${out_units} ${units} PARENT_SCOPE)
  set(${out_rest} ${rest} PARENT_SCOPE)
endfunction()

function(estate_check_alone)
  estate_targets_under(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      estate_header_units(${target} units rest)
    elseif(type MATCHES "^(STATIC_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
      set(units)
      estate_target_sources(${target} rest alone)
    else()
      continue()
    endif()
    if(NOT units AND NOT rest)
      continue()
    endif()
    set(check ${target}_alone)
    add_library(${check} OBJECT ${units} ${rest})
    # The target's own settings and those of what it links (the desktop
    # allocator's source, which joins a program's batch, comes along).
    get_target_property(links ${target} LINK_LIBRARIES)
    if(links)
      target_link_libraries(${check} PRIVATE ${links})
    endif()
    target_include_directories(${check} PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${check} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
    target_compile_options(${check} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_OPTIONS> -fsyntax-only)
    get_target_property(dependencies ${target} MANUALLY_ADDED_DEPENDENCIES)
    if(dependencies)
      add_dependencies(${check} ${dependencies})
    endif()
    set(launcher ${CMAKE_SOURCE_DIR}/cmake/syntax-check ${CMAKE_CXX_COMPILER_LAUNCHER})
    set_target_properties(${check} PROPERTIES AUTOMOC OFF UNITY_BUILD OFF CXX_COMPILER_LAUNCHER "${launcher}")
  endforeach()
endfunction()

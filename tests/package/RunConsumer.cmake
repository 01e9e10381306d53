# Installs the build tree into a prefix inside it, builds the consumer project
# against that prefix with find_package(PM) and runs it.
# Arguments: BUILD_DIR, PROJECT_DIR, SOURCE_DIR (the consumer), WORK_DIR, GENERATOR,
# CXX_COMPILER, SANITIZE_FLAGS.

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGN}\n${output}")
  endif()
endfunction()

set(prefix ${WORK_DIR}/prefix)
set(consumer_build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${prefix} ${consumer_build})

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
file(GLOB_RECURSE private_headers ${PROJECT_DIR}/platform/*.h ${PROJECT_DIR}/libpm/*.h ${PROJECT_DIR}/modules/*.h)
list(FILTER private_headers INCLUDE REGEX "/private/")
if(NOT private_headers)
  message(FATAL_ERROR "no private header found under ${PROJECT_DIR}")
endif()
foreach(header IN LISTS private_headers)
  get_filename_component(name ${header} NAME)
  if(EXISTS ${prefix}/include/PM/${name})
    message(FATAL_ERROR "a private header was installed: ${prefix}/include/PM/${name}")
  endif()
endforeach()
if(NOT EXISTS ${prefix}/include/PM/PMExport.h OR NOT EXISTS ${prefix}/lib/cmake/PM/PMConfig.cmake)
  message(FATAL_ERROR "the export header or the package file was not installed under ${prefix}")
endif()

# Only the installed tree may be found: no build-tree package registry, no source folders.
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${consumer_build} -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_BUILD_TYPE=Release
    "-DCMAKE_CXX_FLAGS=${SANITIZE_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${SANITIZE_FLAGS}")
run(${CMAKE_COMMAND} --build ${consumer_build})

execute_process(COMMAND ${consumer_build}/consumer RESULT_VARIABLE result OUTPUT_VARIABLE output
                ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT output STREQUAL "SQLite\n")
  message(FATAL_ERROR "the consumer answered ${result} with \"${output}\" (expected \"SQLite\")\n${errors}")
endif()

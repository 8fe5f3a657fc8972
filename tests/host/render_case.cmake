# Runs one end-to-end case of kinor_render_case (tests/host/CMakeLists.txt):
# kinor-render with the case's arguments in a fresh folder, then checks its
# exit status, that its output (standard output and error together) matches
# every expected pattern, and that every named file was written and is not
# empty. The lists come joined with "|" (arguments may hold spaces).
foreach(var program folder status)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "render_case.cmake needs -D${var}=...")
  endif()
endforeach()
string(REPLACE "|" ";" args "${args}")
string(REPLACE "|" ";" expect "${expect}")
string(REPLACE "|" ";" files "${files}")
file(REMOVE_RECURSE "${folder}")
file(MAKE_DIRECTORY "${folder}")
execute_process(COMMAND "${program}" ${args}
  WORKING_DIRECTORY "${folder}"
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(WRITE "${folder}/output.txt" "${out}")
if(NOT result STREQUAL status)
  message(FATAL_ERROR "kinor-render exited with ${result}, not ${status}:\n${out}")
endif()
foreach(pattern IN LISTS expect)
  if(NOT out MATCHES "${pattern}")
    message(FATAL_ERROR "the output does not match \"${pattern}\":\n${out}")
  endif()
endforeach()
foreach(name IN LISTS files)
  set(size 0)
  if(EXISTS "${folder}/${name}")
    file(SIZE "${folder}/${name}" size)
  endif()
  if(size EQUAL 0)
    message(FATAL_ERROR "${name} was not written in ${folder}:\n${out}")
  endif()
endforeach()
